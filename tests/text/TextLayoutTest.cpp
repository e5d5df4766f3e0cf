// Measuring and laying out text: widths with kerning, the split into words at spaces and
// line breaks, and the wrap into lines inside a box, with the rest of a text kept after a
// leading line break or a word too wide for its box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gfx/GWFont.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "tests/text/TestFont.h"

using namespace GlimmerwickGfx;

namespace {

struct Word {
  int32_t length, start, line;
  float width;
  bool operator==(const Word& o) const {
    return length == o.length && start == o.start && line == o.line && width == o.width;
  }
};
std::ostream& operator<<(std::ostream& os, const Word& w) {
  return os << "{" << w.length << "," << w.start << "," << w.line << "," << w.width << "}";
}

class Layout : public testing::Test {
 protected:
  void SetUp() override {
    font = TextTest::MakeTestFont();
    panel = new GWTextPanel2D();
    panel->SetFont(font);
  }
  void TearDown() override {
    GWRef::Release(panel);
    GWRef::Release(font);
    GWRenderer::DestroyInstance();
  }
  // Lays the text out in a box `width` wide and gives the words without the terminator.
  std::vector<Word> Words(const char* text, float width = 1000.0f) {
    panel->halfWidth = width / 2.0f;
    panel->SetText(text);
    panel->Layout();
    std::vector<Word> out;
    for (GWList::Node* n = panel->words.head; n; n = n->next) {
      const auto* w = static_cast<const GWTextWord*>(n->element);
      out.push_back({w->length, w->start, w->line, w->width});
    }
    EXPECT_FALSE(out.empty());
    if (!out.empty()) {
      EXPECT_EQ(out.back(), (Word{0, -1, -1, 0.0f})) << text;
      out.pop_back();
    }
    return out;
  }
  // The text of each line the panel's words wrap into.
  std::vector<std::string> Lines(const char* text, float width) {
    Words(text, width);
    std::vector<std::string> out;
    for (const GWTextLine& l : font->WrapLines(width, panel->words))
      out.push_back(std::string(text + l.start, static_cast<size_t>(l.end - l.start)));
    return out;
  }

  GWFont* font = nullptr;
  GWTextPanel2D* panel = nullptr;
};

}  // namespace

TEST_F(Layout, MeasuredWidthsAddAdvancesAndKerning) {
  EXPECT_EQ(font->MeasureWidth("ab", 0), 20.0f);
  EXPECT_EQ(font->MeasureWidth("AV", 0), 17.0f);
  EXPECT_EQ(font->MeasureWidth("VA", 0), 20.0f);
  EXPECT_EQ(font->MeasureWidth("AVA", 2), 17.0f);
  EXPECT_EQ(font->MeasureWidth("a b", -1), 25.0f);
  // Characters without glyph count as the (here empty) unknown-character record.
  EXPECT_EQ(font->MeasureWidth("a\x01"
                               "b",
                               0),
            20.0f);
  EXPECT_EQ(font->MeasureWidth("", 0), 0.0f);
  // The kerning pair changes a word's width in the layout too.
  EXPECT_EQ(Words("AV"), (std::vector<Word>{{2, 0, 0, 22.0f}}));
  EXPECT_EQ(font->spaceWidth, 5.0f);
}

TEST_F(Layout, WordsEndAtSpacesAndLineBreaks) {
  struct Case {
    const char* text;
    std::vector<Word> words;
  } cases[] = {
      {"ab cd", {{3, 0, 0, 25}, {2, 3, 0, 25}}},
      {"ab\ncd", {{3, 0, 0, 25}, {2, 3, 1, 25}}},
      {"ab\rcd", {{3, 0, 0, 25}, {2, 3, 1, 25}}},
      // CR LF is one break; the LF belongs to no word.
      {"ab\r\ncd", {{3, 0, 0, 25}, {2, 4, 1, 25}}},
      {"ab\n\rcd", {{3, 0, 0, 25}, {1, 3, 1, 5}, {2, 4, 2, 25}}},
      // Doubled separators make words without text, one space wide, where they stand.
      {"ab  cd", {{3, 0, 0, 25}, {1, 3, 0, 5}, {2, 4, 0, 25}}},
      {"ab\n\ncd", {{3, 0, 0, 25}, {1, 3, 1, 5}, {2, 4, 2, 25}}},
      {"ab\r\n\r\ncd", {{3, 0, 0, 25}, {1, 4, 1, 5}, {2, 6, 2, 25}}},
      {"\nab", {{1, 0, 0, 5}, {2, 1, 1, 25}}},
      {"ab ", {{3, 0, 0, 25}}},
      // A word whose text measures 0 is not stored.
      {"ab \x01\x02 cd", {{3, 0, 0, 25}, {2, 6, 0, 25}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Words(c.text), c.words) << c.text;
  EXPECT_TRUE(Words("").empty());
}

TEST_F(Layout, ExplicitBreakGivesTwoLinesThatWouldFitInOne) {
  EXPECT_EQ(Lines("ab\ncd", 1000.0f), (std::vector<std::string>{"ab\n", "cd"}));
  EXPECT_EQ(panel->blockHeight, 32.0f);
  EXPECT_EQ(panel->blockWidth, 25.0f);
  EXPECT_EQ(Lines("ab cd", 1000.0f), (std::vector<std::string>{"ab cd"}));
  EXPECT_EQ(panel->blockHeight, 16.0f);
  EXPECT_EQ(panel->blockWidth, 50.0f);
  EXPECT_EQ(panel->panelFlags & GW_PANEL_LAYOUT, 0u);
  // An empty line keeps its place in the block.
  EXPECT_EQ(Lines("ab\n\ncd", 1000.0f), (std::vector<std::string>{"ab\n", "\n", "cd"}));
  EXPECT_EQ(panel->blockHeight, 48.0f);
}

TEST_F(Layout, WordsWrapAtTheBoxWidth) {
  // "ab " and "cd" are 25 wide each: 50 fits exactly, 49 does not.
  EXPECT_EQ(Lines("ab cd", 50.0f), (std::vector<std::string>{"ab cd"}));
  EXPECT_EQ(Lines("ab cd", 49.0f), (std::vector<std::string>{"ab ", "cd"}));
  EXPECT_EQ(panel->blockHeight, 32.0f);
  EXPECT_EQ(panel->blockWidth, 25.0f);
  EXPECT_EQ(Lines("ab cd ef gh", 60.0f), (std::vector<std::string>{"ab cd ", "ef gh"}));
}

TEST_F(Layout, AWordWiderThanItsBoxIsLeftOutAndTheRestStays) {
  // Alone, it is neither measured nor drawn.
  EXPECT_EQ(Lines("abcdefghij", 50.0f), (std::vector<std::string>{""}));
  EXPECT_EQ(panel->blockWidth, 0.0f);
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"abcdefghij\nab", {"ab"}},          {"abcdefghij\nab\ncd", {"ab\n", "cd"}},
      {"ab abcdefghij cd", {"ab ", "cd"}}, {"ab abcdefghij\ncd", {"ab ", "cd"}},
      {"\nab cd", {"\n", "ab cd"}},        {"\r\n\r\nab", {"\r", "\r", "ab"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.text, 50.0f), c.lines) << c.text;
}

TEST_F(Layout, TheFontScaleAppliesToTheWrapAsToTheGlyphs) {
  font->scale = 2.0f;
  EXPECT_EQ(Lines("ab cd", 99.0f), (std::vector<std::string>{"ab ", "cd"}));
  EXPECT_EQ(panel->blockHeight, 64.0f);
  EXPECT_EQ(panel->blockWidth, 50.0f);
  EXPECT_EQ(Lines("ab cd", 100.0f), (std::vector<std::string>{"ab cd"}));
}
