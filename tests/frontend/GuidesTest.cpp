// The six game guides made and loaded over the sample data without a window: the page
// each shows, the cells cut from the atlases, the entries' texts, stepping through the
// entries and pages with the veiled ends, the unit guide's rows from the unit types met,
// and the ways back to the guide menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWTexture.h"
#include "game/frontend/GameGuideSelection.h"
#include "game/frontend/GameGuides.h"
#include "tests/frontend/MenuFixture.h"

using namespace Vulmoth;
using namespace GlimmerwickGfx;

namespace {

class Guides : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    LoadFrontEndTexts();
    GlimmerwickFramework::GWTextDatabase::Load(4, GlimmerwickFramework::GWTextDatabase::GetInstance(),
                                               "Qra_Marrowfen_click_frontend.tdb");
  }
  static std::string Shown(const BaseGuide& g) { return TextOf(g.mainTextBox); }
  static bool Hidden(const GWNode* n) { return !n || (n->nodeFlags & GW_NODE_HIDDEN); }
  // The atlas as a window would have loaded it: four cells each way.
  static void GiveAtlasItsSize(BaseGuide& g) {
    ASSERT_NE(g.atlas, nullptr);
    g.atlas->inverseWidth = g.atlas->inverseHeight = 1.0f / (4.0f * UIMetrics::guideCellWidth);
  }
};

class German : public Guides {
 protected:
  std::string Language() const override { return "Deutsch"; }
};

struct GuideCase {
  std::function<BaseGuide*()> make;
  const char* section;
  const char* title;
  const char* atlas;
  uint32_t entries;
  // The first entry's text as choosing it shows it, and its page 0.
  const char* firstText;
  const char* firstPageZero;
};

std::vector<GuideCase> AllGuides() {
  return {
      {[] { return new FieldManual(); }, "FE_FIELD_MANUAL", "Field Manual", "FE_GuideFieldManual.png", 6,
       "Moving\nClick one of your soldiers", "Moving\nClick one of your soldiers"},
      {[] { return new UnitGuide(); }, "FE_UNIT_GUIDE", "Unit Guide", "FE_GuideUnits.png", 15,
       "Captain Zuve\n", "Captain Zuve\n"},
      {[] { return new WeaponGuide(); }, "FE_WEAPON_GUIDE", "Weapons", "FE_GuideWeapons.png", 15,
       "Club\nAn entrenching tool", "Club \nAn entrenching tool"},
      {[] { return new ArmourGuide(); }, "FE_ARMOUR_GUIDE", "Armour", "FE_GuideArmour.png", 8,
       "Leather Helmet\nA padded leather cap", "Leather Helmet \nA padded leather cap"},
      {[] { return new EquipmentGuide(); }, "FE_EQUIPMENT_GUIDE", "Equipment", "FE_GuideEquipment.png", 8,
       "Small Vitality Jab\nOne dose", "Small Vitality Jab"},
      {[] { return new MagicGuide(); }, "FE_MAGIC_GUIDE", "Grimoire", "FE_GuideMagic.png", 6,
       "Bane of Nyogth\nA spell that withers", "Bane of Nyogth \nA spell that withers"},
  };
}

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

TEST(GuideCells, CornersOfACellFromTheTopLeft) {
  float c[4][2];
  // Cell (1, 2) of a 4 x 4 atlas: a quarter each way, its top a quarter below the middle.
  GuideCellCorners(1, 2, 0.25f, 0.25f, c);
  const float expected[4][2] = {{0.25f, 0.25f}, {0.5f, 0.25f}, {0.5f, 0.5f}, {0.25f, 0.5f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(c[i][0], expected[i][0]) << i;
    EXPECT_FLOAT_EQ(c[i][1], expected[i][1]) << i;
  }
  // The top left cell reaches the atlas's top edge, v = 1.
  GuideCellCorners(0, 0, 0.25f, 0.5f, c);
  EXPECT_FLOAT_EQ(c[3][1], 1.0f);
  EXPECT_FLOAT_EQ(c[0][1], 0.5f);
}

TEST_F(Guides, EachGuideShowsItsTitleFirstEntryAndVeiledLeftArrow) {
  for (const GuideCase& g : AllGuides()) {
    SCOPED_TRACE(g.section);
    std::unique_ptr<BaseGuide> guide(g.make());
    EXPECT_EQ(guide->name, g.section);
    guide->Load();
    EXPECT_STREQ(TextOf(dynamic_cast<GWTextPanel2D*>(Node(*guide, "gameguideX_title_text"))), g.title);
    ASSERT_NE(guide->atlas, nullptr);
    EXPECT_EQ(guide->atlas->fileName, g.atlas);
    // The picture draws with a material of its own holding the atlas.
    ASSERT_NE(guide->imageMaterial, nullptr);
    EXPECT_STREQ(guide->imageMaterial->GetName(), "UnitMat");
    EXPECT_EQ(guide->mainImage->material, guide->imageMaterial);
    EXPECT_EQ(guide->imageMaterial->textures[0], guide->atlas);
    EXPECT_EQ(guide->EntryCount(), g.entries);
    EXPECT_TRUE(StartsWith(Shown(*guide), g.firstText)) << Shown(*guide);
    guide->ShowPage(0);
    EXPECT_TRUE(StartsWith(Shown(*guide), g.firstPageZero)) << Shown(*guide);
    if (std::string(g.firstPageZero) == "Small Vitality Jab") {
      EXPECT_EQ(Shown(*guide), g.firstPageZero);
    }

    EXPECT_TRUE(IsPickable(guide->backButton, 0));
    EXPECT_TRUE(IsPickable(guide->leftButton, 10));
    EXPECT_TRUE(IsPickable(guide->rightButton, 20));
    EXPECT_TRUE(IsPickable(guide->moreTextButton, 30));
    // Every built-in entry has one page: no more-text button, nor its icon.
    EXPECT_TRUE(Hidden(guide->moreTextButton));
    EXPECT_TRUE(Hidden(GWNode::AsNode(guide->moreTextButton->firstChild)));
    EXPECT_FALSE(Hidden(guide->leftGrey));
    EXPECT_TRUE(Hidden(guide->rightGrey));
    EXPECT_TRUE(Hidden(guide->greyTemplate));
    EXPECT_FALSE(guide->IsActive());
    EXPECT_NE(guide->fadePlane, nullptr);
  }
}

TEST_F(Guides, SteppingThroughEveryEntryAndBackVeilsTheEnds) {
  for (const GuideCase& g : AllGuides()) {
    SCOPED_TRACE(g.section);
    std::unique_ptr<BaseGuide> guide(g.make());
    guide->Load();
    // At the first entry the left arrow only sounds.
    EXPECT_TRUE(guide->Press(BaseGuide::kLeftGreen));
    EXPECT_EQ(guide->currentEntry, 0u);
    EXPECT_FALSE(Hidden(guide->leftGrey));

    std::vector<std::string> texts{Shown(*guide)};
    for (uint32_t i = 1; i < g.entries; ++i) {
      EXPECT_TRUE(guide->Press(BaseGuide::kRightGreen));
      EXPECT_EQ(guide->currentEntry, i);
      EXPECT_TRUE(Hidden(guide->leftGrey));
      EXPECT_EQ(Hidden(guide->rightGrey), i + 1 < g.entries) << i;
      texts.push_back(Shown(*guide));
    }
    // Past the last entry nothing moves and the right arrow stays veiled.
    EXPECT_TRUE(guide->Press(BaseGuide::kRightGreen));
    EXPECT_EQ(guide->currentEntry, g.entries - 1);
    EXPECT_FALSE(Hidden(guide->rightGrey));
    // Every entry has a text; only the unit guide's placeholders repeat one.
    for (const std::string& t : texts) EXPECT_FALSE(t.empty() || t == "*NULL STRING*") << t;
    if (std::string(g.section) != "FE_UNIT_GUIDE") {
      for (size_t i = 1; i < texts.size(); ++i) EXPECT_NE(texts[i], texts[i - 1]);
    }

    for (uint32_t i = g.entries - 1; i > 0; --i) guide->Press(BaseGuide::kLeftGreen);
    EXPECT_EQ(guide->currentEntry, 0u);
    EXPECT_FALSE(Hidden(guide->leftGrey));
    EXPECT_TRUE(Hidden(guide->rightGrey));
    EXPECT_EQ(Shown(*guide), texts[0]);
  }
}

TEST_F(Guides, EntriesShowTheirCellsOfTheAtlas) {
  WeaponGuide weapons;
  weapons.Load();
  // Without a window the atlas has no size: the picture keeps its corners.
  EXPECT_FLOAT_EQ(weapons.mainImage->uv[GWSprite2D::kUpperRight][0], 1.0f);
  GiveAtlasItsSize(weapons);
  // Entry 6 is cell (2, 1) of the four by four cells.
  weapons.currentEntry = 6;
  weapons.SelectEntry(6);
  EXPECT_FLOAT_EQ(weapons.mainImage->uv[GWSprite2D::kLowerLeft][0], 0.5f);
  EXPECT_FLOAT_EQ(weapons.mainImage->uv[GWSprite2D::kLowerLeft][1], 0.5f);
  EXPECT_FLOAT_EQ(weapons.mainImage->uv[GWSprite2D::kUpperRight][0], 0.75f);
  EXPECT_FLOAT_EQ(weapons.mainImage->uv[GWSprite2D::kUpperRight][1], 0.75f);

  // The unit guide's cells are as tall as the metrics' cell height, not their width.
  const float height = UIMetrics::guideCellHeight;
  UIMetrics::guideCellHeight = UIMetrics::guideCellWidth / 2.0f;
  UnitGuide units;
  units.Load();
  GiveAtlasItsSize(units);
  units.SelectEntry(1);  // the sapper: cell (1, 0)
  EXPECT_FLOAT_EQ(units.mainImage->uv[GWSprite2D::kLowerLeft][0], 0.25f);
  EXPECT_FLOAT_EQ(units.mainImage->uv[GWSprite2D::kLowerLeft][1], 1.0f - 0.125f);
  EXPECT_FLOAT_EQ(units.mainImage->uv[GWSprite2D::kUpperRight][1], 1.0f);
  UIMetrics::guideCellHeight = height;
}

TEST(UnitGuideRows, MetTypesFirstInTheGuidesOrderThenPlaceholders) {
  struct Case {
    std::vector<int> met;
    std::vector<int16_t> texts;  // of the rows before the placeholders
  };
  const Case cases[] = {
      // A fresh progress file: the captain and the sapper.
      {{1, 13}, {0x21, 0x14}},
      // A German officer alone adds the German row; a storm trooper adds nothing.
      {{1, 13, 15}, {0x21, 0x14, 0x19}},
      {{1, 13, 19}, {0x21, 0x14}},
      // The order is the guide's, not the order of meeting.
      {{34, 4, 31}, {0x15, 0x17, 0x13}},
      {{38, 30, 5, 12}, {}},
  };
  for (const Case& c : cases) {
    EncounteredTypes met;
    for (int t : c.met) met.met[t] = 1;
    const std::vector<UnitGuideEntry> rows = UnitGuide::BuildEntries(met);
    ASSERT_EQ(rows.size(), 15u);
    for (size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(i);
      if (i < c.texts.size()) {
        EXPECT_EQ(rows[i].textId, c.texts[i]);
      } else {
        EXPECT_EQ(rows[i].textId, 0x16);
        EXPECT_EQ(rows[i].column, 3);
        EXPECT_EQ(rows[i].row, 3);
      }
      EXPECT_EQ(rows[i].pageCount, 1);
    }
  }
  EncounteredTypes all;
  for (uint8_t& m : all.met) m = 1;
  const std::vector<UnitGuideEntry> rows = UnitGuide::BuildEntries(all);
  const int16_t order[] = {0x21, 0x14, 0x15, 0x20, 0x1B, 0x19, 0x1E, 0x11,
                           0x1C, 0x1A, 0x12, 0x1D, 0x17, 0x1F, 0x13};
  for (size_t i = 0; i < 15; ++i) EXPECT_EQ(rows[i].textId, order[i]) << i;
}

TEST_F(Guides, TheUnitGuideShowsWhatTheApplicationHasMet) {
  app->encounteredTypes.met[15] = 1;
  UnitGuide units;
  units.Load();
  units.Press(BaseGuide::kRightGreen);
  units.Press(BaseGuide::kRightGreen);
  EXPECT_TRUE(StartsWith(Shown(units), "German Soldiers\n")) << Shown(units);
  units.Press(BaseGuide::kRightGreen);
  EXPECT_TRUE(StartsWith(Shown(units), "Unknown\n")) << Shown(units);
}

TEST_F(German, TheGuidesSpeakTheLanguage) {
  WeaponGuide weapons;
  weapons.Load();
  EXPECT_STREQ(TextOf(dynamic_cast<GWTextPanel2D*>(Node(weapons, "gameguideX_title_text"))), "Waffen");
  EXPECT_TRUE(StartsWith(Shown(weapons), "Keule\nEin Feldspaten")) << Shown(weapons);
  FieldManual manual;
  manual.Load();
  EXPECT_TRUE(StartsWith(Shown(manual), "Bewegung\nKlicke")) << Shown(manual);
}

namespace {
// A guide with entries of several pages, which the built-in tables do not have.
const GuideEntry kPagedEntries[] = {
    {0, 0, 0, 3, 0x3F, 0xFFFFFFFFu, 0x3A, 0x3B},
    {1, 0, 0, 2, 0x38, 0xFFFFFFFFu, 0x39, 0},
    {2, 0, 0, 1, 0x18, 0xFFFFFFFFu, 0xFFFFFFFFu, 0},
};
class PagedGuide : public TableGuide {
 public:
  PagedGuide()
      : TableGuide("FE_TEST_GUIDE", 0x3F, 143, kPagedEntries, 3, GuideTextForm::TitleAndOptionalDescription) {
  }
};
}  // namespace

TEST_F(Guides, TheMoreTextButtonCyclesAnEntrysPagesAndANewEntryStartsAtItsFirst) {
  PagedGuide guide;
  guide.Load();
  EXPECT_FALSE(Hidden(guide.moreTextButton));
  EXPECT_FALSE(Hidden(GWNode::AsNode(guide.moreTextButton->firstChild)));
  const std::vector<std::string> pages = {"Field Manual", "Action Points\n", "Sanity\n", "Field Manual"};
  for (size_t i = 1; i < pages.size(); ++i) {
    EXPECT_TRUE(guide.Press(BaseGuide::kMoreTextGreen));
    EXPECT_EQ(guide.currentPage, i % 3);
    EXPECT_TRUE(StartsWith(Shown(guide), pages[i])) << i << ": " << Shown(guide);
  }
  guide.Press(BaseGuide::kMoreTextGreen);
  EXPECT_EQ(guide.currentPage, 1u);
  guide.Press(BaseGuide::kRightGreen);
  EXPECT_EQ(guide.currentPage, 0u);
  EXPECT_TRUE(StartsWith(Shown(guide), "Cover\n")) << Shown(guide);
  EXPECT_FALSE(Hidden(guide.moreTextButton));
  guide.Press(BaseGuide::kRightGreen);
  EXPECT_TRUE(Hidden(guide.moreTextButton));
  // A page the entry does not have shows nothing new.
  guide.ShowPage(1);
  EXPECT_EQ(Shown(guide), "Unit Guide");
}

TEST_F(Guides, BackWithItsSoundAndEscapeLeaveForANewGuideMenuTheLastOneWinning) {
  ArmourGuide guide;
  guide.Load();
  guide.SetActive(true);
  EXPECT_TRUE(guide.Press(BaseGuide::kBackGreen));
  GlimmerwickFramework::GWGameSection* first = guide.nextSection;
  ASSERT_NE(dynamic_cast<GameGuideSelection*>(first), nullptr);
  EXPECT_TRUE(guide.IsActive());
  PressKey(GlimmerwickFramework::GW_KEY_ESCAPE);
  EXPECT_TRUE(guide.Update());
  EXPECT_EQ(app->keyCount, 0u);
  ASSERT_NE(dynamic_cast<GameGuideSelection*>(guide.nextSection), nullptr);
  // Another key is only dropped.
  GlimmerwickFramework::GWGameSection* second = guide.nextSection;
  PressKey(GlimmerwickFramework::GW_KEY_LEFT);
  EXPECT_TRUE(guide.Update());
  EXPECT_EQ(guide.nextSection, second);
  EXPECT_EQ(guide.currentEntry, 0u);
  EXPECT_FALSE(guide.Press(70));
}
