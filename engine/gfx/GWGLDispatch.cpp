// The system GL dispatch (straight calls into the current context) and the null one.
#include "engine/gfx/GWGLDispatch.h"

namespace GlimmerwickGfx {
namespace {

// Passes each call straight to the global GL function of the same name, arguments unchanged, with
// no state or error checks of its own. The calls act on the context current on the calling thread,
// so one must be current before this dispatch is put in use.
class GWSystemGL final : public GWGLDispatch {
 public:
  void Enable(GLenum cap) override { glEnable(cap); }
  void Disable(GLenum cap) override { glDisable(cap); }
  void BlendFunc(GLenum s, GLenum d) override { glBlendFunc(s, d); }
  void AlphaFunc(GLenum f, GLfloat ref) override { glAlphaFunc(f, ref); }
  void DepthFunc(GLenum f) override { glDepthFunc(f); }
  void DepthMask(GLboolean on) override { glDepthMask(on); }
  void CullFace(GLenum face) override { glCullFace(face); }
  void FrontFace(GLenum winding) override { glFrontFace(winding); }
  void PolygonOffset(GLfloat factor, GLfloat units) override { glPolygonOffset(factor, units); }
  void ColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) override { glColorMask(r, g, b, a); }
  void ShadeModel(GLenum mode) override { glShadeModel(mode); }
  void Hint(GLenum target, GLenum mode) override { glHint(target, mode); }
  void ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) override { glClearColor(r, g, b, a); }
  void ClearDepth(GLdouble depth) override { glClearDepth(depth); }
  void Clear(GLbitfield mask) override { glClear(mask); }
  void Viewport(GLint x, GLint y, GLsizei w, GLsizei h) override { glViewport(x, y, w, h); }
  void Scissor(GLint x, GLint y, GLsizei w, GLsizei h) override { glScissor(x, y, w, h); }
  void MatrixMode(GLenum mode) override { glMatrixMode(mode); }
  void LoadIdentity() override { glLoadIdentity(); }
  void LoadMatrixf(const GLfloat* m) override { glLoadMatrixf(m); }
  void MultMatrixf(const GLfloat* m) override { glMultMatrixf(m); }
  void PushMatrix() override { glPushMatrix(); }
  void PopMatrix() override { glPopMatrix(); }
  void Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) override { glColor4f(r, g, b, a); }
  void Color4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a) override { glColor4ub(r, g, b, a); }
  void BindTexture(GLenum target, GLuint name) override { glBindTexture(target, name); }
  void TexParameteri(GLenum target, GLenum p, GLint v) override { glTexParameteri(target, p, v); }
  // GL skips the name 0 and names it doesn't know, and a deleted texture that is bound in the
  // current context falls back to binding 0.
  void DeleteTextures(GLsizei n, const GLuint* names) override { glDeleteTextures(n, names); }
  void EnableClientState(GLenum a) override { glEnableClientState(a); }
  void DisableClientState(GLenum a) override { glDisableClientState(a); }
  // With no buffer object bound, GL keeps only the address in these four pointer calls and reads
  // the array at DrawElements, so the memory must stay valid until the draw returns.
  void VertexPointer(GLint n, GLenum t, GLsizei s, const void* p) override { glVertexPointer(n, t, s, p); }
  void NormalPointer(GLenum t, GLsizei s, const void* p) override { glNormalPointer(t, s, p); }
  void ColorPointer(GLint n, GLenum t, GLsizei s, const void* p) override { glColorPointer(n, t, s, p); }
  void TexCoordPointer(GLint n, GLenum t, GLsizei s, const void* p) override { glTexCoordPointer(n, t, s, p); }
  void DrawElements(GLenum mode, GLsizei n, GLenum t, const void* i) override { glDrawElements(mode, n, t, i); }
  void PixelStorei(GLenum p, GLint v) override { glPixelStorei(p, v); }
  // The caller sizes `out` for the pack alignment set through PixelStorei: at GL's default of 4, a
  // row of 5 RGB byte pixels takes 16 bytes, not 15.
  void ReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, void* out) override {
    glReadPixels(x, y, w, h, f, t, out);
  }
  // GL returns unsigned bytes, so the cast changes only the pointer type. The string belongs to GL
  // and must not be freed.
  const char* GetString(GLenum name) override { return reinterpret_cast<const char*>(glGetString(name)); }
  void Finish() override { glFinish(); }
};

// Accepts every call and drops it, so drawing code can run with no context and needs no test for
// one. Only the two calls with results need care from callers.
class GWNullGL final : public GWGLDispatch {
 public:
  void Enable(GLenum) override {}
  void Disable(GLenum) override {}
  void BlendFunc(GLenum, GLenum) override {}
  void AlphaFunc(GLenum, GLfloat) override {}
  void DepthFunc(GLenum) override {}
  void DepthMask(GLboolean) override {}
  void CullFace(GLenum) override {}
  void FrontFace(GLenum) override {}
  void PolygonOffset(GLfloat, GLfloat) override {}
  void ColorMask(GLboolean, GLboolean, GLboolean, GLboolean) override {}
  void ShadeModel(GLenum) override {}
  void Hint(GLenum, GLenum) override {}
  void ClearColor(GLfloat, GLfloat, GLfloat, GLfloat) override {}
  void ClearDepth(GLdouble) override {}
  void Clear(GLbitfield) override {}
  void Viewport(GLint, GLint, GLsizei, GLsizei) override {}
  void Scissor(GLint, GLint, GLsizei, GLsizei) override {}
  void MatrixMode(GLenum) override {}
  void LoadIdentity() override {}
  void LoadMatrixf(const GLfloat*) override {}
  void MultMatrixf(const GLfloat*) override {}
  void PushMatrix() override {}
  void PopMatrix() override {}
  void Color4f(GLfloat, GLfloat, GLfloat, GLfloat) override {}
  void Color4ub(GLubyte, GLubyte, GLubyte, GLubyte) override {}
  void BindTexture(GLenum, GLuint) override {}
  void TexParameteri(GLenum, GLenum, GLint) override {}
  void DeleteTextures(GLsizei, const GLuint*) override {}
  void EnableClientState(GLenum) override {}
  void DisableClientState(GLenum) override {}
  void VertexPointer(GLint, GLenum, GLsizei, const void*) override {}
  void NormalPointer(GLenum, GLsizei, const void*) override {}
  void ColorPointer(GLint, GLenum, GLsizei, const void*) override {}
  void TexCoordPointer(GLint, GLenum, GLsizei, const void*) override {}
  void DrawElements(GLenum, GLsizei, GLenum, const void*) override {}
  void PixelStorei(GLenum, GLint) override {}
  // Leaves the caller's buffer as it was, so its contents mean something only if the caller filled
  // it beforehand.
  void ReadPixels(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*) override {}
  // Callers must test for null before using the result as a string.
  const char* GetString(GLenum) override { return nullptr; }
  void Finish() override {}
};

GWSystemGL g_SystemGL;
GWNullGL g_NullGL;
// Never null: it starts at the null dispatch and GWSetGLDispatch replaces a null argument. It is
// set at compile time, so GWGL() already works in constructors of other files' globals. No lock
// guards it.
GWGLDispatch* g_Current = &g_NullGL;

}  // namespace

// The reference names the dispatch in use at this moment; one that is kept goes on calling the old
// dispatch after a switch.
GWGLDispatch& GWGL() { return *g_Current; }

// Takes no ownership, so the dispatch must outlive its time in use. The result is never null and
// can be passed back to undo the switch: the first call returns the null dispatch, and handing
// that in later restores it.
GWGLDispatch* GWSetGLDispatch(GWGLDispatch* dispatch) {
  GWGLDispatch* previous = g_Current;
  g_Current = dispatch ? dispatch : &g_NullGL;
  return previous;
}

// Both getters return the same static object each time and install nothing; the pointers can be
// compared but must not be deleted.
GWGLDispatch* GWSystemGLDispatch() { return &g_SystemGL; }
GWGLDispatch* GWNullGLDispatch() { return &g_NullGL; }

}  // namespace GlimmerwickGfx
