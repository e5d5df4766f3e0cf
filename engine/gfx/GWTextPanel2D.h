// A sprite whose material colours a block of text laid out in its rectangle with a bitmap
// font. The 2D pass hands each visible panel to Render.
#pragma once
#include <cstdint>

#include "engine/gfx/GWList.h"
#include "engine/gfx/GWSprite2D.h"

namespace GlimmerwickGfx {

class GWFont;

// Panel flags.
constexpr uint32_t GW_PANEL_RIGHT = 0x1;
constexpr uint32_t GW_PANEL_BOTTOM = 0x2;
constexpr uint32_t GW_PANEL_CENTRED = 0x4;
constexpr uint32_t GW_PANEL_VERTICAL_CENTRE = 0x8;
constexpr uint32_t GW_PANEL_LAYOUT = 0x40;  // the text must be laid out again

class GWTextPanel2D : public GWSprite2D {
 public:
  // No texts, no font, panel flags 0, scale 1, no words.
  GWTextPanel2D();
  // Frees the own and the asset text.
  ~GWTextPanel2D() override;

  // Draws the panel's text (or, picking, its flat rectangle) through the renderer.
  void Render(bool picking);

  const char* textReference = nullptr;  // owned elsewhere
  char* ownText = nullptr;
  char* assetText = nullptr;
  uint32_t ownTextCapacity = 0;
  GWFont* font = nullptr;
  uint32_t panelFlags = 0;
  float scale = 1.0f;
  float blockWidth = 0.0f;
  float blockHeight = 0.0f;
  GWList words;
};

}  // namespace GlimmerwickGfx
