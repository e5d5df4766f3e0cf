// A textured rectangle of the 2D plane (x to the right, z up, 10 units a layout pixel):
// every button, icon, panel and bar of the screens. The renderer's 2D pass draws sprites
// in the order the screen gives and picks them by their pick colours.
#pragma once
#include <cstdint>

#include "engine/gfx/GWNode.h"

namespace GlimmerwickGfx {

class GWFixedMaterial;

// Sprite flags.
constexpr uint8_t GW_SPRITE_CLIP_TO_PARENT = 0x4;
constexpr uint8_t GW_SPRITE_NOT_DRAWN = 0x8;
constexpr uint8_t GW_SPRITE_MIRRORED = 0x10;  // mirrored left to right

class GWSprite2D : public GWNode {
 public:
  // Corner order of the UV pairs, as the rectangle shows on screen.
  enum Corner { kLowerLeft = 0, kLowerRight = 1, kUpperRight = 2, kUpperLeft = 3 };

  // Takes the renderer's default sprite material.
  GWSprite2D();
  // Releases the material.
  ~GWSprite2D() override;

  // Replaces the material (the new one referenced before the old one is released).
  void SetMaterial(GWFixedMaterial* material);

  // The rectangle spans offset +- half width along local X and offset +- half height
  // along local Z, in 2D units.
  float halfWidth = 0.0f;
  float halfHeight = 0.0f;
  // (u, v) of the corners: lower left (least x and z), lower right, upper right, upper
  // left. Images are uploaded bottom row first, so the defaults show them upright.
  float uv[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  uint8_t spriteFlags = 0;
  GWFixedMaterial* material = nullptr;

 protected:
  explicit GWSprite2D(uint32_t typeId);
};

}  // namespace GlimmerwickGfx
