// The one road from the engine to OpenGL: every GL call the renderer makes goes through
// the current dispatch. Until a context exists the dispatch is a null one that does
// nothing (so the frame loop runs without a window); the window installs the system GL;
// tests install a recording fake and check the calls the state cache lets through.
#pragma once
#include <GL/gl.h>

namespace GlimmerwickGfx {

class GWGLDispatch {
 public:
  virtual ~GWGLDispatch() = default;

  virtual void Enable(GLenum cap) = 0;
  virtual void Disable(GLenum cap) = 0;
  virtual void BlendFunc(GLenum source, GLenum destination) = 0;
  virtual void AlphaFunc(GLenum function, GLfloat reference) = 0;
  virtual void DepthFunc(GLenum function) = 0;
  virtual void DepthMask(GLboolean on) = 0;
  virtual void CullFace(GLenum face) = 0;
  virtual void FrontFace(GLenum winding) = 0;
  virtual void PolygonOffset(GLfloat factor, GLfloat units) = 0;
  virtual void ColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) = 0;
  virtual void ShadeModel(GLenum mode) = 0;
  virtual void Hint(GLenum target, GLenum mode) = 0;

  virtual void ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) = 0;
  virtual void ClearDepth(GLdouble depth) = 0;
  virtual void Clear(GLbitfield mask) = 0;
  virtual void Viewport(GLint x, GLint y, GLsizei width, GLsizei height) = 0;
  virtual void Scissor(GLint x, GLint y, GLsizei width, GLsizei height) = 0;

  virtual void MatrixMode(GLenum mode) = 0;
  virtual void LoadIdentity() = 0;
  virtual void LoadMatrixf(const GLfloat* m) = 0;
  virtual void MultMatrixf(const GLfloat* m) = 0;
  virtual void PushMatrix() = 0;
  virtual void PopMatrix() = 0;

  virtual void Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) = 0;
  virtual void Color4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a) = 0;

  virtual void BindTexture(GLenum target, GLuint name) = 0;
  virtual void TexParameteri(GLenum target, GLenum parameter, GLint value) = 0;
  virtual void DeleteTextures(GLsizei count, const GLuint* names) = 0;

  virtual void EnableClientState(GLenum array) = 0;
  virtual void DisableClientState(GLenum array) = 0;
  virtual void VertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) = 0;
  virtual void NormalPointer(GLenum type, GLsizei stride, const void* pointer) = 0;
  virtual void ColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) = 0;
  virtual void TexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) = 0;
  virtual void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) = 0;

  virtual void PixelStorei(GLenum parameter, GLint value) = 0;
  virtual void ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                          void* pixels) = 0;
  // Null when there is no context (or no such string).
  virtual const char* GetString(GLenum name) = 0;
  virtual void Finish() = 0;
};

// The dispatch in use now.
GWGLDispatch& GWGL();
// Makes `dispatch` the one in use and returns the one it replaces; null restores the
// null dispatch.
GWGLDispatch* GWSetGLDispatch(GWGLDispatch* dispatch);
// The system's GL (calls the current context) and the one that does nothing.
GWGLDispatch* GWSystemGLDispatch();
GWGLDispatch* GWNullGLDispatch();

}  // namespace GlimmerwickGfx
