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
  // Frees the texts and the words, releases the font; the sprite part the material.
  ~GWTextPanel2D() override;

  // Frees the own and the asset text, empties the words and releases the font (then the
  // sprite part releases the material).
  void ReleaseData() override;
  // Font released, measured block 0 x 0, scale 1, panel flags just GW_PANEL_LAYOUT. The
  // reference count, links, name and texts stay.
  void Reset() override;
  // The sprite copy; the source's own text (none when it shows a referenced one), or, when
  // this panel shows a referenced text, the source's reference; the source's font, flags
  // (with GW_PANEL_LAYOUT) and scale.
  void CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) override;

  // Drops the text reference and copies the text into the own buffer, growing it when too
  // small. A grown buffer, a changed text or force asks for a new layout. No text only
  // drops the reference.
  void SetText(const char* text, bool force = false);
  // Frees the own buffer and shows a string owned elsewhere (a text-database entry); a
  // reference other than the current one, or force, asks for a new layout.
  void SetTextRef(const char* text, bool force = false);
  // The text shown: the reference when there is one, else the own text (or none).
  const char* GetText() const { return textReference ? textReference : ownText; }
  // Replaces the font; another font asks for a new layout.
  void SetFont(GWFont* font);
  // Keeps a copy of an asset file's text (freed with the panel, never read by the engine).
  void SetAssetText(const char* text);

  // Draws the panel's text (or, picking, its flat rectangle) through the renderer.
  void Render(bool picking);
  // Splits the text shown into words and measures the block in a box of the panel's
  // width; clears GW_PANEL_LAYOUT. Needs a font.
  void Layout();

  const char* textReference = nullptr;  // owned elsewhere
  char* ownText = nullptr;
  char* assetText = nullptr;
  uint32_t ownTextCapacity = 0;
  GWFont* font = nullptr;
  uint32_t panelFlags = 0;
  float scale = 1.0f;
  float blockWidth = 0.0f;
  float blockHeight = 0.0f;
  // GWTextWord records, ending with {0, -1, -1, 0} once laid out.
  GWList words;

 private:
  void FreeOwnText();
  void DrawPickRectangle();
};

}  // namespace GlimmerwickGfx
