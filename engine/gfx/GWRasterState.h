// A record of fixed-function GL raster state. Materials embed one; the renderer derives
// from it and uses it as its cache of the state last given to GL.
#pragma once
#include <GL/gl.h>

#include <cstdint>

namespace GlimmerwickGfx {

class GWRasterState {
 public:
  uint32_t alphaFunc = GL_ALWAYS;
  float alphaRef = 0.0f;
  uint32_t blendSource = GL_ONE;
  uint32_t blendDestination = GL_ZERO;
  uint32_t blendSourceAlpha = GL_ONE;
  uint32_t blendDestinationAlpha = GL_ZERO;
  uint32_t depthFunc = GL_LEQUAL;
  uint32_t cullFace = GL_BACK;
  uint32_t frontFace = GL_CCW;
  float polygonOffsetFactor = 0.0f;
  float polygonOffsetUnits = 0.0f;
  uint8_t colourMask[4] = {1, 1, 1, 1};
  uint8_t alphaTest = 0;
  uint8_t blend = 0;
  uint8_t depthTest = 1;
  uint8_t depthWrite = 1;
  uint8_t culling = 0;
  uint8_t polygonOffset = 0;
  uint8_t normalise = 0;
  uint8_t dither = 0;
  uint8_t lighting = 1;
  // The renderer's picking flag: set by the caller for the length of a picking pass.
  uint8_t picking = 0;
  // The groups of states set at least once (the cache trusts only those).
  uint32_t setMask = 0;
};

}  // namespace GlimmerwickGfx
