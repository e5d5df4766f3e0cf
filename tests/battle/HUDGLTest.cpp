// The battle interface drawn by real GL over its generated scene, in English and in
// German: the selected unit's panel with its portrait and slots cut the right way up from
// the atlas, the attack preview, the enemies' banner and the pause menu. Every text shown
// has a glyph for each of its letters. Pictures of the four go to the build folder as
// hud_<view>_<language>.png to look at.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/GWFont.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/gfx/GWTexture.h"
#include "engine/platform/GWWindow.h"
#include "game/battle/HUDNodes.h"
#include "game/battle/Level.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/shell/DataMounts.h"
#include "game/shell/Databases.h"
#include "game/shell/VulmothApp.h"
#include "game/units/DataText.h"
#include "game/units/Equipment.h"
#include "tests/support/GLFrameTest.h"
#include "tests/units/CharacterFixtures.h"

using namespace GlimmerwickGfx;
using namespace Vulmoth;

namespace {

class HUDGL : public GLTest::GLFrameTest, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    GameSettings::gameSpeed = 1.0f;
    ASSERT_TRUE(Open(1024, 600, 0.2f));
    app = new VulmothApp();
    app->levelId = 2;
    GlimmerwickFramework::GWFileSystem::Instance()->root = GW_TEST_DATA_DIR;
    MountDataFolders();
    InitDatabases(GetParam());
    LoadStartTables();
    using GlimmerwickFramework::GWTextDatabase;
    GWTextDatabase::Load(5, GWTextDatabase::GetInstance(), GWTextDatabase::kTableFiles[5]);
    GWTextDatabase::Load(1, GWTextDatabase::GetInstance(), GWTextDatabase::kTableFiles[1]);
    UIMetrics::Apply(true);
    level = new Level();
    hud = level->hud;
    hud->Load();
    // The squad member and its enemy stand off screen: only the interface is looked at.
    soldier = Unit(1, "Captain Zuve");
    enemy = Unit(14, "Feldwebel");
    soldier->weapons[0] = UnitsTest::MakeWeapon(kWeaponLeeEnfield, 10, 20);
    soldier->weapons[0]->APcost = 4;
    soldier->equipment[0] = UnitsTest::MakeItem(1, 1, 5, 5, 5, 2);
    soldier->skills[Character::kFirearmRifleSkill] = 70;
    level->turnQueue = {soldier};
    hud->SelectCharacter(soldier, true);
    soldier->flags |= Character::kFlagTargetsBuilt;
    VisibleTarget t;
    t.target = enemy;
    t.distance = 3;
    t.inRange = 1;
    soldier->targets.push_back(t);
    // Past the interface's fade in.
    Frames(3, 400);
  }
  void TearDown() override {
    delete level;
    GLFrameTest::TearDown();
    delete app;
    UIMetrics::Apply(false);
  }

  Character* Unit(int32_t type, const char* name) {
    auto* unit = new Character(type);
    unit->SetTypeName(name);
    unit->HP = unit->MaxHP = 20;
    unit->POW = 10;
    unit->SAN = 50;
    unit->AP = 10;
    unit->DEX = 12;
    (Character::IsPlayerSide(unit) ? level->players : level->enemies).PushBack(unit);
    level->allUnits.PushBack(unit);
    return unit;
  }
  // n frames of the interface, `ms` apart.
  void Frames(int n, uint32_t ms) {
    for (int i = 0; i < n; ++i) {
      now += ms;
      hud->Tick(now);
      Clear(0.2f);
      hud->Render();
    }
  }
  void Shot(const std::string& view) {
    r->Window()->SaveFrame(std::string(GW_TEST_BINARY_DIR) + "/hud_" + view + "_" + GetParam() + ".png");
  }
  // Every shown text panel's letters are in its font.
  void ExpectReadable() {
    for (uint32_t i = 0; i < hud->loader.GetCount(GW_TYPE_SPRITE_2D); ++i) {
      GWRef* node = hud->loader.GetAsset(GW_TYPE_SPRITE_2D, i);
      if (node->typeId != GW_TYPE_TEXT_PANEL_2D) continue;
      auto* panel = static_cast<GWTextPanel2D*>(node);
      if ((panel->nodeFlags & GW_NODE_HIDDEN) || !panel->GetText() || !panel->font) continue;
      const char* text = panel->GetText();
      const uint32_t length = static_cast<uint32_t>(std::strlen(text));
      for (uint32_t at = 0, next = 0; at < length; at = next) {
        const int32_t code = panel->font->NextChar(text, length, at, &next);
        EXPECT_NE(panel->font->GetGlyph(code), nullptr) << panel->GetName() << ": " << text << " at " << at;
      }
    }
  }
  bool Near(const GLTest::Colour& c, int red, int green, int blue, int tolerance) const {
    return std::abs(c.r - red) <= tolerance && std::abs(c.g - green) <= tolerance && std::abs(c.b - blue) <= tolerance;
  }

  VulmothApp* app = nullptr;
  Level* level = nullptr;
  LevelCharacterHUD* hud = nullptr;
  Character* soldier = nullptr;
  Character* enemy = nullptr;
  uint32_t now = 1000;
};

}  // namespace

TEST_P(HUDGL, SelectionPreviewBannerAndPauseMenu) {
  ASSERT_NE(hud->atlas, nullptr);
  EXPECT_GT(hud->atlas->inverseWidth, 0.0f);
  Frames(1, 16);
  Shot("selection");
  ExpectReadable();
  // The captain's portrait the right way up: the face above, the coat below.
  EXPECT_TRUE(Near(AtLayout(58, 535), 245, 204, 168, 30));
  EXPECT_TRUE(Near(AtLayout(58, 573), 204, 189, 128, 30));
  // The first aid kit: its red cross at the middle of the item slot.
  EXPECT_TRUE(Near(AtLayout(516, 538), 235, 51, 41, 40));
  // The figures in their colours: somewhere in the action points' box, the blue.
  bool blue = false;
  for (int x = 170; x <= 202 && !blue; ++x)
    for (int y = 516; y <= 534 && !blue; ++y) blue = Near(AtLayout(static_cast<float>(x), static_cast<float>(y)), 32, 200, 255, 40);
  EXPECT_TRUE(blue);

  hud->SetMode(LevelCharacterHUD::kModeAttack, nullptr, enemy);
  Frames(1, 16);
  Shot("preview");
  ExpectReadable();
  EXPECT_STREQ(hud->attackHitText->GetText(), "70%");

  hud->ClearMode();
  hud->ShowEnemyTurnBanner();
  Frames(1, 16);
  Frames(1, 600);
  Shot("enemy_banner");
  ExpectReadable();
  // The banner has come down over the battle: its plate lies where it waits to be.
  const GLTest::Colour plate = AtLayout(300, 150);
  EXPECT_LT(plate.r + plate.g + plate.b, 3 * 40);
  Frames(1, 2000);

  // The help overlay, and a unit's breakdown in the message box.
  HUDNodes::ShowTree(hud->helpOverlay);
  Frames(1, 16);
  Shot("help");
  ExpectReadable();
  HUDNodes::HideTree(hud->helpOverlay);
  hud->SetMode(LevelCharacterHUD::kModeMessage, FormatTextId(0x10020, {"Tom Birch"}).c_str(), nullptr);
  Frames(1, 16);
  Shot("message");
  ExpectReadable();

  hud->SetMode(LevelCharacterHUD::kModePause, nullptr, nullptr);
  Frames(1, 16);
  Shot("pause_menu");
  ExpectReadable();
  EXPECT_EQ(std::string(hud->restartButton->GetText()),
            GlimmerwickFramework::GWTextDatabase::GetString(0x2006E, GlimmerwickFramework::GWTextDatabase::GetInstance()));
}

INSTANTIATE_TEST_SUITE_P(Languages, HUDGL, testing::Values("English", "Deutsch"));
