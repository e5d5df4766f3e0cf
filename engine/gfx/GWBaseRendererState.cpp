// The renderer's state cache: each setter calls GL only for a value that differs from the
// cached one, or for a group never set; the texture and buffer bindings and the matrices.
#include <cstring>

#include "engine/gfx/GWBaseRenderer.h"
#include "engine/gfx/GWGLDispatch.h"
#include "engine/gfx/GWTexture.h"
#include "engine/gfx/GWVertexBuffer.h"

namespace GlimmerwickGfx {

// Forwards state changes to GL and keeps a copy of what GL was last told, so that a setter can
// leave out a call that would change nothing. Each bit in setMask stands for a group of values;
// while it is clear, the cached values are only what the first call will send. The Set methods
// compare before calling, the Write methods go to GL first and then bring the cache into line, and
// colours and matrix contents are sent on every call. State cached here must be changed through
// these methods, since a direct GL call would leave the cache out of step.
void GWBaseRenderer::WriteCap(uint32_t cap, bool on) {
  if (on)
    GWGL().Enable(cap);
  else
    GWGL().Disable(cap);
}

// Each setter: when its group was never set, write every member of the group (so the
// cache holds nothing GL does not); otherwise call GL only for a value that differs.

void GWBaseRenderer::SetBlend(bool on) {
  // If the first call is SetBlend(false), the cached factors go out as well. A later SetBlendFunc
  // with those same factors then finds the bit set and rightly sends nothing; had only the switch
  // been written, GL could still hold other factors.
  if (!(setMask & kStateBlend)) {
    WriteCap(GL_BLEND, on);
    GWGL().BlendFunc(blendSource, blendDestination);
    setMask |= kStateBlend;
  } else if (blend != on) {
    WriteCap(GL_BLEND, on);
  }
  blend = on ? 1 : 0;
}

void GWBaseRenderer::SetBlendFunc(uint32_t source, uint32_t destination) {
  if (!(setMask & kStateBlend)) {
    // The caller gave no on/off value, so the cached one is sent to make the whole group known.
    WriteCap(GL_BLEND, blend != 0);
    GWGL().BlendFunc(source, destination);
    setMask |= kStateBlend;
  } else if (blendSource != source || blendDestination != destination) {
    GWGL().BlendFunc(source, destination);
  }
  // glBlendFunc sets colour and alpha alike.
  blendSource = blendSourceAlpha = source;
  blendDestination = blendDestinationAlpha = destination;
}

void GWBaseRenderer::SetAlphaTest(bool on) {
  if (!(setMask & kStateAlphaTest)) {
    WriteCap(GL_ALPHA_TEST, on);
    GWGL().AlphaFunc(alphaFunc, alphaRef);
    setMask |= kStateAlphaTest;
  } else if (alphaTest != on) {
    WriteCap(GL_ALPHA_TEST, on);
  }
  alphaTest = on ? 1 : 0;
}

void GWBaseRenderer::SetAlphaFunc(uint32_t function, float reference) {
  if (!(setMask & kStateAlphaTest)) {
    WriteCap(GL_ALPHA_TEST, alphaTest != 0);
    GWGL().AlphaFunc(function, reference);
    setMask |= kStateAlphaTest;
  } else if (alphaFunc != function || alphaRef != reference) {
    // Function and reference share one GL call, so a change in either resends both.
    GWGL().AlphaFunc(function, reference);
  }
  alphaFunc = function;
  alphaRef = reference;
}

void GWBaseRenderer::SetDepthTest(bool on) {
  if (!(setMask & kStateDepthTest)) {
    WriteCap(GL_DEPTH_TEST, on);
    GWGL().DepthFunc(depthFunc);
    setMask |= kStateDepthTest;
  } else if (depthTest != on) {
    WriteCap(GL_DEPTH_TEST, on);
  }
  depthTest = on ? 1 : 0;
}

void GWBaseRenderer::SetDepthFunc(uint32_t function) {
  if (!(setMask & kStateDepthTest)) {
    WriteCap(GL_DEPTH_TEST, depthTest != 0);
    GWGL().DepthFunc(function);
    setMask |= kStateDepthTest;
  } else if (depthFunc != function) {
    GWGL().DepthFunc(function);
  }
  depthFunc = function;
}

void GWBaseRenderer::SetDepthWrite(bool on) {
  // A group of one value needs no separate first-call branch: unknown and different both lead to
  // the same write.
  if (!(setMask & kStateDepthWrite) || depthWrite != on) {
    GWGL().DepthMask(on ? GL_TRUE : GL_FALSE);
    setMask |= kStateDepthWrite;
  }
  depthWrite = on ? 1 : 0;
}

void GWBaseRenderer::SetCulling(bool on) {
  if (!(setMask & kStateCulling)) {
    WriteCap(GL_CULL_FACE, on);
    GWGL().CullFace(cullFace);
    setMask |= kStateCulling;
  } else if (culling != on) {
    WriteCap(GL_CULL_FACE, on);
  }
  culling = on ? 1 : 0;
}

void GWBaseRenderer::SetCullFace(uint32_t face) {
  if (!(setMask & kStateCulling)) {
    WriteCap(GL_CULL_FACE, culling != 0);
    GWGL().CullFace(face);
    setMask |= kStateCulling;
  } else if (cullFace != face) {
    GWGL().CullFace(face);
  }
  cullFace = face;
}

void GWBaseRenderer::SetFrontFace(uint32_t winding) {
  if (!(setMask & kStateFrontFace) || frontFace != winding) {
    GWGL().FrontFace(winding);
    setMask |= kStateFrontFace;
  }
  frontFace = winding;
}

void GWBaseRenderer::SetPolygonOffset(bool on, float factor, float units) {
  // Read before the bit is set below, because both tests depend on it. Switch and factors are
  // compared apart: going from (true, 1, 1) to (false, 1, 1) sends only the disable.
  const bool known = (setMask & kStatePolygonOffset) != 0;
  if (!known || polygonOffset != on) WriteCap(GL_POLYGON_OFFSET_FILL, on);
  if (!known || polygonOffsetFactor != factor || polygonOffsetUnits != units)
    GWGL().PolygonOffset(factor, units);
  polygonOffset = on ? 1 : 0;
  polygonOffsetFactor = factor;
  polygonOffsetUnits = units;
  setMask |= kStatePolygonOffset;
}

void GWBaseRenderer::WritePolygonOffset(bool on, float factor, float units) {
  if (!on) {
    // Off leaves the factors and the group's known state as they were.
    GWGL().Disable(GL_POLYGON_OFFSET_FILL);
    polygonOffset = 0;
    return;
  }
  GWGL().Enable(GL_POLYGON_OFFSET_FILL);
  GWGL().PolygonOffset(factor, units);
  polygonOffset = 1;
  polygonOffsetFactor = factor;
  polygonOffsetUnits = units;
  setMask |= kStatePolygonOffset;
}

void GWBaseRenderer::WriteDepthWriteOn() {
  GWGL().DepthMask(GL_TRUE);
  depthWrite = 1;
  setMask |= kStateDepthWrite;
}

// Turning the test on also forces GL_LEQUAL, replacing any function chosen through SetDepthFunc.
// Turning it off leaves function and group bit alone, so if the group was still unknown the next
// depth setter writes both values.
void GWBaseRenderer::WriteDepthTest(bool on) {
  if (!on) {
    GWGL().Disable(GL_DEPTH_TEST);
    depthTest = 0;
    return;
  }
  GWGL().Enable(GL_DEPTH_TEST);
  GWGL().DepthFunc(GL_LEQUAL);
  depthTest = 1;
  depthFunc = GL_LEQUAL;
  setMask |= kStateDepthTest;
}

void GWBaseRenderer::SetColourMask(bool r, bool g, bool b, bool a) {
  const uint8_t want[4] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                           static_cast<uint8_t>(a)};
  // The byte comparison works because a bool converts to exactly 0 or 1.
  if (!(setMask & kStateColourMask) || std::memcmp(want, colourMask, 4) != 0) {
    GWGL().ColorMask(r, g, b, a);
    setMask |= kStateColourMask;
  }
  std::memcpy(colourMask, want, 4);
}

void GWBaseRenderer::SetLighting(bool on) {
  if (!(setMask & kStateLighting) || lighting != on) {
    WriteCap(GL_LIGHTING, on);
    setMask |= kStateLighting;
  }
  lighting = on ? 1 : 0;
}

void GWBaseRenderer::SetNormalise(bool on) {
  if (!(setMask & kStateNormalise) || normalise != on) {
    WriteCap(GL_NORMALIZE, on);
    setMask |= kStateNormalise;
  }
  normalise = on ? 1 : 0;
}

void GWBaseRenderer::SetDither(bool on) {
  if (!(setMask & kStateDither) || dither != on) {
    WriteCap(GL_DITHER, on);
    setMask |= kStateDither;
  }
  dither = on ? 1 : 0;
}

// There is no known flag here: the starting value of matrixMode_ has to match GL's, or the first
// switch could be skipped.
void GWBaseRenderer::SetMatrixMode(uint32_t mode) {
  if (matrixMode_ != mode) {
    GWGL().MatrixMode(mode);
    matrixMode_ = mode;
  }
}

void GWBaseRenderer::SetScissorTest(bool on) {
  // Scissoring has its own known flag instead of a setMask bit; the scissor rectangle is not
  // cached.
  if (!scissorKnown_ || scissorTest_ != on) {
    WriteCap(GL_SCISSOR_TEST, on);
    scissorKnown_ = 1;
  }
  scissorTest_ = on ? 1 : 0;
}

// Sent without a comparison: drawing with the colour array enabled leaves GL's current colour
// undefined, so a match with currentColour_ would not prove that GL still has it.
void GWBaseRenderer::SetColour(const float c[4]) {
  GWGL().Color4f(c[0], c[1], c[2], c[3]);
  std::memcpy(currentColour_, c, sizeof(currentColour_));
}

void GWBaseRenderer::BindTexture(GWTexture* texture) {
  // The key is the texture object, not its glName, so a new name in the same object is not noticed
  // while it stays bound. The flag lets a first call with null through, which turns texturing off.
  if (boundTextureKnown_ && texture == boundTexture_) return;
  GWGLDispatch& gl = GWGL();
  if (!texture) {
    gl.Disable(GL_TEXTURE_2D);
    gl.BindTexture(GL_TEXTURE_2D, 0);
  } else {
    gl.Enable(GL_TEXTURE_2D);
    gl.BindTexture(GL_TEXTURE_2D, texture->glName);
  }
  boundTexture_ = texture;
  boundTextureKnown_ = 1;
}

void GWBaseRenderer::DeleteTexture(GWTexture* texture) {
  GWGLDispatch& gl = GWGL();
  // Whatever texture is bound is released, even if it is not the one being deleted; the next
  // BindTexture simply binds again. This also keeps a dead object's address out of the cache,
  // where a new texture at that address would pass for already bound.
  if (boundTexture_ || !boundTextureKnown_) {
    gl.Disable(GL_TEXTURE_2D);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    boundTexture_ = nullptr;
    boundTextureKnown_ = 1;
  }
  if (texture && texture->glName) {
    gl.DeleteTextures(1, &texture->glName);
    // A zero name makes a second delete of the same object harmless.
    texture->glName = 0;
  }
}

void GWBaseRenderer::PushModelMatrix(const GWMatrix44& matrix) {
  SetMatrixMode(GL_MODELVIEW);
  GWGL().PushMatrix();
  // The row-vector layout in memory is the column layout GL expects.
  GWGL().MultMatrixf(matrix.m);
  // DrawSection compares this count before and after the stream modifiers to find out how many
  // matrices to take off, so pushes must go through here.
  ++modelMatrixDepth_;
}

void GWBaseRenderer::PopModelMatrix() {
  // At depth zero the top matrix is the one the pushes started from, such as the camera's view,
  // and it must stay.
  if (modelMatrixDepth_ == 0) return;
  SetMatrixMode(GL_MODELVIEW);
  GWGL().PopMatrix();
  --modelMatrixDepth_;
}

// Replaces the top matrix without touching the depth count, so it belongs before the pushes, as in
// Begin3D.
void GWBaseRenderer::LoadModelViewMatrix(const GWMatrix44& matrix) {
  SetMatrixMode(GL_MODELVIEW);
  GWGL().LoadMatrixf(matrix.m);
}

void GWBaseRenderer::LoadProjectionMatrix(const GWMatrix44& matrix) {
  SetMatrixMode(GL_PROJECTION);
  GWGL().LoadMatrixf(matrix.m);
}

// Alpha is fixed at 255. The cache holds the same colour as floats: a byte of 51 is stored as 0.2.
void GWBaseRenderer::SetColourBytes(uint8_t r, uint8_t g, uint8_t b) {
  GWGL().Color4ub(r, g, b, 255);
  currentColour_[0] = r / 255.0f;
  currentColour_[1] = g / 255.0f;
  currentColour_[2] = b / 255.0f;
  currentColour_[3] = 1.0f;
}

void GWBaseRenderer::SetClientArrays(uint32_t mask) {
  static const struct {
    uint32_t bit;
    GLenum array;
  } kArrays[] = {{GW_ARRAY_VERTEX, GL_VERTEX_ARRAY},
                 {GW_ARRAY_NORMAL, GL_NORMAL_ARRAY},
                 {GW_ARRAY_COLOUR, GL_COLOR_ARRAY},
                 {GW_ARRAY_TEXCOORD, GL_TEXTURE_COORD_ARRAY}};
  // Only the differences reach GL. Going from vertex and normal to vertex and texcoord disables
  // the normal array, enables the texcoord array and leaves the vertex array alone.
  for (const auto& a : kArrays)
    if ((clientArrays_ & a.bit) && !(mask & a.bit)) GWGL().DisableClientState(a.array);
  for (const auto& a : kArrays)
    if ((mask & a.bit) && !(clientArrays_ & a.bit)) GWGL().EnableClientState(a.array);
  // Other bits in the mask are dropped, so the record names only arrays this method can switch.
  clientArrays_ = mask & (GW_ARRAY_VERTEX | GW_ARRAY_NORMAL | GW_ARRAY_COLOUR | GW_ARRAY_TEXCOORD);
}

void GWBaseRenderer::BindVertexBuffer(GWVertexBuffer* buffer) {
  // Null keeps the previous buffer bound. The same object returns early too, so its pointers are
  // not sent again even if its data or layout has changed since.
  if (!buffer || buffer == boundVertexBuffer_) return;
  GWGLDispatch& gl = GWGL();
  const uint32_t mask = buffer->attributeMask;
  // Arrays absent from this buffer are switched off first; otherwise GL would go on reading them
  // through the previous buffer's pointers.
  SetClientArrays(mask);
  const GLsizei stride = static_cast<GLsizei>(buffer->stride);
  const uint8_t* data = buffer->data;
  const GWVertexAttribute* f = buffer->format;
  // Positions always start the vertex.
  if (mask & GW_ARRAY_VERTEX) gl.VertexPointer(f[0].count, f[0].type, stride, data);
  if (mask & GW_ARRAY_NORMAL) gl.NormalPointer(f[3].type, stride, data + f[3].offset);
  if (mask & GW_ARRAY_COLOUR) gl.ColorPointer(f[10].count, f[10].type, stride, data + f[10].offset);
  if (mask & GW_ARRAY_TEXCOORD) gl.TexCoordPointer(f[5].count, f[5].type, stride, data + f[5].offset);
  boundVertexBuffer_ = buffer;
}

}  // namespace GlimmerwickGfx
