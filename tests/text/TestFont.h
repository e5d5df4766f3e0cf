// A font made in memory for the layout and drawing tests: line height 16, base 12, a
// 128 x 64 page; a space advancing 5 pixels; the letters a-z and A-Z each 8 x 12 pixels
// advancing 10, at x = 8 x (index), y = 0 (lower case) or 16 (upper case); "AV" kerned by
// -3; 'Z' on a second page.
#pragma once
#include "engine/gfx/GWFont.h"
#include "tests/text/BMFontBytes.h"

namespace TextTest {

inline BMFontBytes TestFontBytes(uint8_t outline = 0, uint16_t pages = 2) {
  std::vector<CharRecord> chars = {{32, 0, 0, 0, 0, 0, 0, 5, 0, 15}};
  for (int upper = 0; upper < 2; ++upper)
    for (int i = 0; i < 26; ++i) {
      const uint32_t id = static_cast<uint32_t>((upper ? 'A' : 'a') + i);
      const uint8_t page = id == 'Z' ? 1 : 0;
      chars.push_back({id, static_cast<uint16_t>(8 * i), static_cast<uint16_t>(upper ? 16 : 0), 8, 12, 1, 2,
                       10, page, 15});
    }
  // Ids in order: ' ' then 'A'-'Z' then 'a'-'z'.
  std::sort(chars.begin(), chars.end(), [](const CharRecord& a, const CharRecord& b) { return a.id < b.id; });
  BMFontBytes b;
  b.Info(outline)
      .Common(16, 12, 128, 64, pages)
      .Pages({"Test_0.png", "Test_1.png"})
      .Chars(chars)
      .Kerning({{'A', 'V', -3}});
  return b;
}

// A font on its own (no loader: no pages).
inline GlimmerwickGfx::GWFont* MakeTestFont(uint8_t outline = 0) {
  auto* font = new GlimmerwickGfx::GWFont();
  const BMFontBytes b = TestFontBytes(outline);
  font->LoadBMFontFromMemory(b.data(), b.size());
  return font;
}

}  // namespace TextTest
