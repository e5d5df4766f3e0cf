// A GL dispatch that records every call as text ("Enable(GL_BLEND)", "DepthMask(1)") and
// draws nothing, so tests see exactly what the renderer's state cache let through. Strip
// draws also keep a copy of the quads' vertices as the vertex pointer showed them.
#pragma once
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/gfx/GWGLDispatch.h"

class RecordingGL : public GlimmerwickGfx::GWGLDispatch {
 public:
  // Five floats in a row. DrawElements copies three into x onwards and two into u onwards, so the
  // order of the members matters.
  struct Vertex {
    float x, y, z, u, v;
  };
  // The vertex list stays empty unless the indices are unsigned shorts and both the vertex and
  // texture coordinate pointers have been set.
  struct Draw {
    GLenum mode;
    GLsizei count;
    std::vector<Vertex> vertices;  // those the indices reach (4 per quad for the 2D strip)
  };

  // Several recorders must be destroyed in reverse order of construction, because each restores
  // the dispatch it found.
  RecordingGL() { previous_ = GlimmerwickGfx::GWSetGLDispatch(this); }
  ~RecordingGL() override { GlimmerwickGfx::GWSetGLDispatch(previous_); }

  std::vector<std::string> calls;
  std::vector<Draw> draws;
  // GetString returns a pointer into this string, so changing it can invalidate a pointer handed
  // out earlier.
  std::string extensions;
  // What ReadPixels writes: one RGBA colour repeated.
  unsigned char readColour[4] = {0, 0, 0, 0};

  // Forgets what was recorded but keeps the array pointers, `extensions` and `readColour`. It
  // shares its name with the GL call Clear(GLbitfield), which adds a record instead.
  void Clear() {
    calls.clear();
    draws.clear();
  }
  // The calls whose text starts with `prefix`.
  std::vector<std::string> Matching(const std::string& prefix) const {
    // The prefix decides how much is caught: "Enable(" leaves out "EnableClientState(...)", while
    // "Enable" takes both. An empty prefix matches all calls.
    std::vector<std::string> out;
    for (const std::string& c : calls)
      if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    return out;
  }
  size_t Count(const std::string& prefix) const { return Matching(prefix).size(); }
  // Index of the first call equal to `call` at or after `from`, or -1.
  int Find(const std::string& call, int from = 0) const {
    // To check the order of two calls, pass the index after the first match as `from`. A start
    // beyond the end finds nothing and gives -1.
    for (size_t i = static_cast<size_t>(from); i < calls.size(); ++i)
      if (calls[i] == call) return static_cast<int>(i);
    return -1;
  }

  static std::string Name(GLenum e) {
    static const struct {
      GLenum value;
      const char* name;
    } kNames[] = {
        {GL_ZERO, "GL_ZERO"}, {GL_BLEND, "GL_BLEND"}, {GL_ALPHA_TEST, "GL_ALPHA_TEST"}, {GL_DEPTH_TEST, "GL_DEPTH_TEST"},
        {GL_CULL_FACE, "GL_CULL_FACE"}, {GL_POLYGON_OFFSET_FILL, "GL_POLYGON_OFFSET_FILL"},
        {GL_LIGHTING, "GL_LIGHTING"}, {GL_NORMALIZE, "GL_NORMALIZE"}, {GL_DITHER, "GL_DITHER"},
        {GL_SCISSOR_TEST, "GL_SCISSOR_TEST"}, {GL_TEXTURE_2D, "GL_TEXTURE_2D"}, {GL_ONE, "GL_ONE"},
        {GL_SRC_ALPHA, "GL_SRC_ALPHA"}, {GL_ONE_MINUS_SRC_ALPHA, "GL_ONE_MINUS_SRC_ALPHA"},
        {GL_ALWAYS, "GL_ALWAYS"}, {GL_LEQUAL, "GL_LEQUAL"}, {GL_LESS, "GL_LESS"}, {GL_FRONT, "GL_FRONT"},
        {GL_BACK, "GL_BACK"}, {GL_CW, "GL_CW"}, {GL_CCW, "GL_CCW"}, {GL_SMOOTH, "GL_SMOOTH"},
        {GL_TEXTURE, "GL_TEXTURE"}, {GL_PROJECTION, "GL_PROJECTION"}, {GL_MODELVIEW, "GL_MODELVIEW"},
        {GL_PERSPECTIVE_CORRECTION_HINT, "GL_PERSPECTIVE_CORRECTION_HINT"}, {GL_NICEST, "GL_NICEST"},
        {GL_TEXTURE_WRAP_S, "GL_TEXTURE_WRAP_S"}, {GL_TEXTURE_WRAP_T, "GL_TEXTURE_WRAP_T"},
        {GL_REPEAT, "GL_REPEAT"}, {GL_VERTEX_ARRAY, "GL_VERTEX_ARRAY"}, {GL_NORMAL_ARRAY, "GL_NORMAL_ARRAY"},
        {GL_COLOR_ARRAY, "GL_COLOR_ARRAY"}, {GL_TEXTURE_COORD_ARRAY, "GL_TEXTURE_COORD_ARRAY"},
        {GL_FLOAT, "GL_FLOAT"}, {GL_UNSIGNED_SHORT, "GL_UNSIGNED_SHORT"}, {GL_UNSIGNED_BYTE, "GL_UNSIGNED_BYTE"},
        {GL_TRIANGLE_STRIP, "GL_TRIANGLE_STRIP"}, {GL_TRIANGLES, "GL_TRIANGLES"}, {GL_RGBA, "GL_RGBA"},
        {GL_EXTENSIONS, "GL_EXTENSIONS"},
    };
    // The first entry with the value wins, and GL reuses small values: GL_POINTS is also 0 and
    // prints as "GL_ZERO", GL_LINES is also 1 and prints as "GL_ONE".
    for (const auto& n : kNames)
      if (n.value == e) return n.name;
    char buf[16];
    // A value without an entry is still recorded, in hexadecimal: GL_LINEAR becomes "0x2601".
    std::snprintf(buf, sizeof buf, "0x%x", e);
    return buf;
  }

  void Enable(GLenum c) override { Add("Enable(" + Name(c) + ")"); }
  void Disable(GLenum c) override { Add("Disable(" + Name(c) + ")"); }
  void BlendFunc(GLenum s, GLenum d) override { Add("BlendFunc(" + Name(s) + "," + Name(d) + ")"); }
  void AlphaFunc(GLenum f, GLfloat r) override { Add("AlphaFunc(" + Name(f) + "," + F(r) + ")"); }
  void DepthFunc(GLenum f) override { Add("DepthFunc(" + Name(f) + ")"); }
  void DepthMask(GLboolean on) override { Add("DepthMask(" + I(on) + ")"); }
  void CullFace(GLenum f) override { Add("CullFace(" + Name(f) + ")"); }
  void FrontFace(GLenum w) override { Add("FrontFace(" + Name(w) + ")"); }
  void PolygonOffset(GLfloat f, GLfloat u) override { Add("PolygonOffset(" + F(f) + "," + F(u) + ")"); }
  void ColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) override {
    Add("ColorMask(" + I(r) + "," + I(g) + "," + I(b) + "," + I(a) + ")");
  }
  void ShadeModel(GLenum m) override { Add("ShadeModel(" + Name(m) + ")"); }
  void Hint(GLenum t, GLenum m) override { Add("Hint(" + Name(t) + "," + Name(m) + ")"); }
  void ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) override {
    Add("ClearColor(" + F(r) + "," + F(g) + "," + F(b) + "," + F(a) + ")");
  }
  void ClearDepth(GLdouble d) override { Add("ClearDepth(" + F(static_cast<float>(d)) + ")"); }
  void Clear(GLbitfield m) override {
    // The letters come in a fixed order whatever way the mask was put together, so colour with
    // depth is always "Clear(CD)". Other bits leave no trace.
    std::string s;
    if (m & GL_COLOR_BUFFER_BIT) s += "C";
    if (m & GL_DEPTH_BUFFER_BIT) s += "D";
    if (m & GL_STENCIL_BUFFER_BIT) s += "S";
    Add("Clear(" + s + ")");
  }
  void Viewport(GLint x, GLint y, GLsizei w, GLsizei h) override {
    Add("Viewport(" + I(x) + "," + I(y) + "," + I(w) + "," + I(h) + ")");
  }
  void Scissor(GLint x, GLint y, GLsizei w, GLsizei h) override {
    Add("Scissor(" + I(x) + "," + I(y) + "," + I(w) + "," + I(h) + ")");
  }
  void MatrixMode(GLenum m) override { Add("MatrixMode(" + Name(m) + ")"); }
  void LoadIdentity() override { Add("LoadIdentity()"); }
  // Only the fact of the call is kept; tests cannot read the matrix values from the record.
  void LoadMatrixf(const GLfloat*) override { Add("LoadMatrixf()"); }
  void MultMatrixf(const GLfloat*) override { Add("MultMatrixf()"); }
  void PushMatrix() override { Add("PushMatrix()"); }
  void PopMatrix() override { Add("PopMatrix()"); }
  void Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) override {
    Add("Color4f(" + F(r) + "," + F(g) + "," + F(b) + "," + F(a) + ")");
  }
  void Color4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a) override {
    Add("Color4ub(" + I(r) + "," + I(g) + "," + I(b) + "," + I(a) + ")");
  }
  // The target is dropped and only the texture name is kept, so unbinding reads "BindTexture(0)".
  void BindTexture(GLenum, GLuint n) override { Add("BindTexture(" + I(static_cast<int>(n)) + ")"); }
  void TexParameteri(GLenum, GLenum p, GLint v) override {
    Add("TexParameteri(" + Name(p) + "," + Name(static_cast<GLenum>(v)) + ")");
  }
  // Records the first name only, whatever the count, and so needs at least one to read.
  void DeleteTextures(GLsizei, const GLuint* n) override { Add("DeleteTextures(" + I(static_cast<int>(*n)) + ")"); }
  void EnableClientState(GLenum a) override { Add("EnableClientState(" + Name(a) + ")"); }
  void DisableClientState(GLenum a) override { Add("DisableClientState(" + Name(a) + ")"); }
  void VertexPointer(GLint n, GLenum t, GLsizei s, const void* p) override {
    // Only the address is kept, as with GL client arrays. The data is read at DrawElements and
    // must still be there then.
    vertexPointer_ = static_cast<const unsigned char*>(p);
    vertexStride_ = s;
    Add("VertexPointer(" + I(n) + "," + Name(t) + "," + I(s) + ")");
  }
  void NormalPointer(GLenum t, GLsizei s, const void*) override { Add("NormalPointer(" + Name(t) + "," + I(s) + ")"); }
  void ColorPointer(GLint n, GLenum t, GLsizei s, const void*) override {
    Add("ColorPointer(" + I(n) + "," + Name(t) + "," + I(s) + ")");
  }
  void TexCoordPointer(GLint n, GLenum t, GLsizei s, const void* p) override {
    texCoordPointer_ = static_cast<const unsigned char*>(p);
    Add("TexCoordPointer(" + I(n) + "," + Name(t) + "," + I(s) + ")");
  }
  void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) override {
    Add("DrawElements(" + Name(mode) + "," + I(count) + "," + Name(type) + ")");
    Draw d{mode, count, {}};
    if (type == GL_UNSIGNED_SHORT && vertexPointer_ && texCoordPointer_ && indices) {
      const GLushort* idx = static_cast<const GLushort*>(indices);
      GLushort top = 0;
      // Finds the highest index used, so the vertices can be copied once each in buffer order, not
      // in index order. Indices 0 1 2 3 3 4 4 5 6 7 give a top of 7 and eight vertices.
      for (GLsizei i = 0; i < count; ++i) top = idx[i] > top ? idx[i] : top;
      for (GLushort v = 0; v <= top; ++v) {
        Vertex out{};
        std::memcpy(&out.x, vertexPointer_ + v * vertexStride_, 3 * sizeof(float));
        // The stride from VertexPointer steps both arrays, so positions and texture coordinates
        // have to be interleaved with one explicit byte stride.
        std::memcpy(&out.u, texCoordPointer_ + v * vertexStride_, 2 * sizeof(float));
        d.vertices.push_back(out);
      }
    }
    draws.push_back(d);
  }
  // Leaves nothing in `calls`, so tests cannot see pixel storage settings.
  void PixelStorei(GLenum, GLint) override {}
  void ReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, void* out) override {
    Add("ReadPixels(" + I(x) + "," + I(y) + "," + I(w) + "," + I(h) + "," + Name(f) + "," + Name(t) + ")");
    unsigned char* p = static_cast<unsigned char*>(out);
    // Four bytes are written per pixel whatever format and type were asked for; a 10 x 10 read
    // needs 400 bytes at `out`.
    for (GLsizei i = 0; i < w * h; ++i) std::memcpy(p + 4 * i, readColour, 4);
  }
  const char* GetString(GLenum name) override {
    Add("GetString(" + Name(name) + ")");
    // Any name other than GL_EXTENSIONS yields null, though the query itself is still recorded.
    return name == GL_EXTENSIONS ? extensions.c_str() : nullptr;
  }
  void Finish() override { Add("Finish()"); }

 private:
  void Add(std::string s) { calls.push_back(std::move(s)); }
  // GLboolean and GLubyte arguments widen to int here, so they print as numbers and not as
  // characters.
  static std::string I(int v) { return std::to_string(v); }
  static std::string F(float v) {
    char buf[32];
    // %g drops trailing zeros and keeps six significant digits: 1.0 prints as "1" and 0.5 as
    // "0.5". Expected texts have to be written the same way.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
  }
  GlimmerwickGfx::GWGLDispatch* previous_ = nullptr;
  const unsigned char* vertexPointer_ = nullptr;
  const unsigned char* texCoordPointer_ = nullptr;
  GLsizei vertexStride_ = 0;
};
