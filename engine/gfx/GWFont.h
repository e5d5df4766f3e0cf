// A bitmap font read from a binary BMFont file (version 3) of the "Fonts" mount: glyph
// rectangles on page textures, per-glyph offsets and advances, and kerning pairs. Text
// panels measure words with it, wrap them into lines inside their box and draw the lines
// as textured quads through the renderer's 2D buffers. Also the UTF-8 and UTF-16 codecs
// the font reads text with, and the token replacement the battle puts icon glyphs in with.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/gfx/GWEntity.h"
#include "engine/gfx/GWMatrix44.h"

namespace GlimmerwickGfx {

class GWList;
class GWTexture;

// Text encodings of a font.
constexpr uint32_t GW_FONT_UTF8 = 1;
constexpr uint32_t GW_FONT_UTF16 = 2;  // any other value: one byte a character

// One word of a text panel's layout. The list of words ends with {0, -1, -1, 0}.
struct GWTextWord {
  int32_t length = 0;  // bytes, its separator included
  int32_t start = -1;  // byte index in the text
  int32_t line = -1;   // explicit line number (line breaks counted from 0)
  float width = 0.0f;  // unscaled font pixels, one space width included
};

struct GWKerningPair {
  uint32_t second = 0;
  int16_t amount = 0;
};

struct GWGlyph {
  uint16_t x = 0;
  uint16_t y = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  int16_t xOffset = 0;
  int16_t yOffset = 0;
  int16_t xAdvance = 0;
  uint16_t page = 0;
  // One byte a colour: red 0x1, green 0x100, blue 0x10000, alpha 0x1000000. Kept, not drawn.
  uint32_t channelMask = 0;
  std::vector<GWKerningPair> kerning;
};

struct GWGlyphEntry {
  uint32_t id = 0;
  GWGlyph glyph;
};

// One line of a laid-out text: the bytes from `start` to `end` and the sum of its words'
// widths (unscaled).
struct GWTextLine {
  int32_t start = 0;
  int32_t end = 0;
  float width = 0.0f;
};

class GWFont : public GWEntity {
 public:
  // Load results.
  static constexpr int kLoaded = 0;
  static constexpr int kBadFile = -1;

  // No glyphs, no pages, scale 1, UTF-8.
  GWFont();
  // Frees the glyph table and lets go of the pages.
  ~GWFont() override;
  void ReleaseData() override;

  // Reads a font file of the "Fonts" mount (package first); with no such mount the name is
  // the path. 0 when loaded, also for a file that cannot be opened (no glyphs then); -1 for
  // a wrong header, a block of another type than 1 to 5, or a block that does not fit the
  // file, keeping whatever came before it. Pages are created through the owner loader.
  int LoadBMFont(const char* fileName);
  // The same over bytes in memory.
  int LoadBMFontFromMemory(const uint8_t* data, size_t size);

  // Code below 1: the first entry's glyph; otherwise a binary search by id; none when the
  // code has no glyph.
  const GWGlyph* GetGlyph(int32_t code) const;
  // The glyph measuring and drawing use: a code without glyph counts as the file's record
  // of id -1, which is all zero when the file has none.
  const GWGlyph& GlyphOrFallback(int32_t code) const;
  // The kerning amount between a glyph and the next code; 0 when there is no pair.
  static int GetKerning(const GWGlyph* glyph, int32_t nextCode);
  // The code at a byte index of text (length bytes long) in the font's encoding, and the
  // index after it; -1 when the index is not inside the text. An invalid sequence gives -1
  // and moves on by 1 byte (UTF-8) or 2 (UTF-16).
  int32_t NextChar(const char* text, uint32_t length, uint32_t index, uint32_t* next) const;
  // Bytes of a zero-terminated text in the font's encoding.
  uint32_t TextLength(const char* text) const;
  // Width in unscaled font pixels of the first n bytes (all of them when n < 1): advances
  // plus the kerning of each pair of neighbours.
  float MeasureWidth(const char* text, int32_t n) const;
  // Wraps the words into lines of at most boxWidth 2D units and gives the size of the block.
  void MeasureBlock(float boxWidth, const GWList& words, float& widthOut, float& heightOut) const;
  // The lines the words wrap into inside boxWidth, by the rule MeasureBlock measures with.
  std::vector<GWTextLine> WrapLines(float boxWidth, const GWList& words) const;
  // Draws the wrapped lines of the text from the origin (left, top of the box) through the
  // renderer: aligned by the panel flags inside the box, then the scale put back to 1.
  void DrawLines(float originX, float originY, float boxWidth, float boxHeight, const float colour[4],
                 float blockWidth, float blockHeight, uint32_t flags, const char* text, const GWList& words,
                 const GWMatrix44& matrix);
  // Draws length bytes of text from the pen position (x, top y) in the matrix's frame, in
  // batches of up to 256 quads a page.
  void DrawLine(float x, float y, const char* text, uint32_t length, const float colour[4],
                const GWMatrix44& matrix);

  // Page i's texture, or none.
  GWTexture* Page(uint32_t i) const { return i < pages.size() ? pages[i] : nullptr; }

  // The font file the asset loader makes the font for (its name, cut to 63 characters).
  std::string fileName;
  uint16_t lineHeight = 0;
  uint16_t base = 0;
  uint16_t textureWidth = 0;
  uint16_t textureHeight = 0;
  int16_t maxOffsetX = 0;  // largest |x offset| over the glyphs
  int16_t maxOffsetY = 0;
  uint8_t twoPass = 0;  // outlined: a dark underlay, then an additive pass
  uint32_t outline = 0;
  float scale = 1.0f;
  float spaceWidth = 0.0f;  // set by the text layout
  uint32_t encoding = GW_FONT_UTF8;
  // Sorted by id (font files list them so; the load keeps that order for a binary search).
  std::vector<GWGlyphEntry> glyphs;
  // The record of id -1, kept apart from the table.
  GWGlyph missingGlyph;
  // One reference held on each page; none for a page without texture.
  std::vector<GWTexture*> pages;

 private:
  void FlushBatch(uint32_t quads, int page, const float colour[4]);
};

// A code point and its byte length from UTF-8 bytes (at most `available` of them); -1 for
// an invalid or cut-off sequence (lengthOut 1 then).
int32_t DecodeUTF8(const uint8_t* bytes, size_t available, uint32_t* lengthOut);
// The same for little-endian UTF-16: 2 bytes, or 4 for a surrogate pair.
int32_t DecodeUTF16(const uint8_t* bytes, size_t available, uint32_t* lengthOut);
// Writes the UTF-8 bytes of a code point (up to 4) and returns their count; -1 (nothing
// written) for a surrogate or a value above 0x10FFFF.
int EncodeUTF8(uint32_t codePoint, char out[4]);
// Bytes of a zero-terminated little-endian UTF-16 text, pairs counted as 4.
uint32_t UTF16Length(const char* text);
// Replaces every occurrence of the token by the UTF-8 bytes of the code point, searching
// again from the start after each replacement. An empty token or a code point without
// UTF-8 form changes nothing.
void ReplaceTokenWithCodepoint(std::string& text, const char* token, uint32_t codePoint);
// The same in a zero-terminated buffer of `capacity` bytes; false (the text unchanged) when
// the result would not fit.
bool ReplaceTokenWithCodepoint(char* text, size_t capacity, const char* token, uint32_t codePoint);

}  // namespace GlimmerwickGfx
