// One OpenGL 2D texture loaded from an image of a mounted data folder. Materials hold
// textures in their layers and fonts one a page. Deleting the texture gives its GL name
// back through the renderer.
#pragma once
#include <cstdint>
#include <string>

#include "engine/gfx/GWEntity.h"

namespace GlimmerwickGfx {

class GWTexture : public GWEntity {
 public:
  // Empty file name, size 0 x 0, no GL name.
  GWTexture();
  ~GWTexture() override;
  // Cloning a texture copies nothing.
  void CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) override;

  std::string fileName;
  uint32_t unusedWord = 0;
  float inverseWidth = 0.0f;  // texel size in texture coordinates
  float inverseHeight = 0.0f;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t glName = 0;  // 0: none
};

}  // namespace GlimmerwickGfx
