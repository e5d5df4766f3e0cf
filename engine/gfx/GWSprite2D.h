// A textured rectangle of the 2D plane (x to the right, z up, 10 units a layout pixel):
// every button, icon, panel and bar of the screens. The renderer's 2D pass draws sprites
// in the order the screen gives and picks them by their pick colours.
#pragma once
#include <cstdint>

#include "engine/gfx/GWNode.h"

namespace GlimmerwickGfx {

// Clone option word 6, read by sprites.
constexpr uint32_t GW_CLONE_WORD_SPRITE = 6;
constexpr uint32_t GW_CLONE_OWN_MATERIAL = 0x1;  // a material "HP_Mat" of the copy's own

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

  // Releases the material.
  void ReleaseData() override;
  // This sprite when type and name match; with type 1 (any material) the material when its
  // name matches; then the children, depth first.
  GWRef* FindChild(const char* name, uint32_t typeId) override;
  // The node part, then from a sprite or text panel its sizes, UV corners, offset and
  // flags. With clone word 6 flag 0x1 the copy gets a material "HP_Mat" of its own, made
  // through the loader as a copy of the material it holds at that moment; otherwise it
  // shares the source's material.
  void CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) override;
  // The node's behaviour, then the same call on the material, so one animation set can
  // move a sprite and fade or tint it.
  void SetAnimationSet(GWAnimationSetData* entry, float weight, uint32_t flags) override;
  bool ApplyAnimation(uint32_t time, bool flag) override;

  // The order screens sort their 2D nodes in before drawing and picking: the deeper node
  // (world y plus its material's sort bias) first; nodes without a material (or that are
  // no sprites) after all others. A strict weak order, for std::sort.
  static bool DrawOrderLess(const GWRef* a, const GWRef* b);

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
