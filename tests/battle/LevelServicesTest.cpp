// What the units use of the battle: the Level's first Begin reads the game rules file
// into the rules, the grid's terrain costs and the camera speed (a later Begin does not),
// and its interface child with the colours, the message mode, the weapon slot's cost, the
// cut-scene mode and the fade out of a battle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/platform/GWMessageBox.h"
#include "game/battle/AICutSceneStep.h"
#include "game/battle/Level.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/shell/VulmothApp.h"
#include "game/units/GameRules.h"
#include "game/units/StatusGlyphs.h"
#include "game/units/Weapon.h"

using namespace Vulmoth;

namespace {

class LevelServices : public testing::Test {
 protected:
  void SetUp() override {
    app = new VulmothApp();
    dir = testing::TempDir() + "gw_level_services";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    GlimmerwickFramework::g_JsonMount =
        GlimmerwickFramework::GWFileSystem::Instance()->Mount(nullptr, dir, "Json", true);
    GameRules::Reset();
    GlimmerwickPlatform::GWClearMessageBoxLog();
  }
  void TearDown() override {
    delete app;
    GlimmerwickFramework::g_JsonMount = -1;
    std::filesystem::remove_all(dir);
    GameRules::Reset();
  }
  void Rules(const std::string& text) { std::ofstream(dir + "/LevelGeneral.json") << text; }
  VulmothApp* app = nullptr;
  std::string dir;
};

}  // namespace

TEST_F(LevelServices, FirstBeginReadsTheRulesFileAndLaterOnesOnlyTheInterface) {
  Rules(R"({"Battle Rules": {"CoverBonus": 20, "APMax": 300, "TempInsanityAP": 1.5},
            "Tile Costs": {"APTileCost_Normal": 1, "APTileCost_Mud": 3, "APTileCost_Trench": 2,
                           "APTileCost_RaisedCover": 4},
            "Camera": {"CameraScrollSpeedX": 1.5}})");
  Level level;
  ASSERT_NE(level.hud, nullptr);
  EXPECT_EQ(level.childSection, level.hud);
  EXPECT_EQ(level.hud->parentSection, &level);
  EXPECT_EQ(level.hud->level, &level);
  level.hud->flags = 0;
  level.Begin(1000);
  EXPECT_EQ(GameRules::CoverBonus, 20);
  EXPECT_EQ(GameRules::APMax, 44);  // low 8 bits
  EXPECT_FLOAT_EQ(GameRules::TempInsanityAP, 1.5f);
  EXPECT_EQ(GameRules::HitMax, 99);  // a key the file lacks keeps its value
  const uint8_t costs[8] = {1, 3, 1, 4, 2, 2, 4, 1};
  for (int kind = 0; kind < 8; ++kind) EXPECT_EQ(level.grid.terrainCost[kind], costs[kind]) << kind;
  EXPECT_FLOAT_EQ(level.cameraScrollSpeed, 1.5f);
  EXPECT_EQ(StatusGlyphs::SN(), "\xC2\x80");
  EXPECT_EQ(StatusGlyphs::NH(), "\xC2\x83");
  EXPECT_EQ(StatusGlyphs::WK(), "\xC2\x84");
  EXPECT_TRUE(level.hud->flags & GlimmerwickFramework::GWGameSection::kFlagBegun);

  // The second Begin (after the loading screen) leaves the rules and the clock alone.
  Rules(R"({"CoverBonus": 5})");
  level.frameClock.Tick(1500);
  const uint32_t now = level.frameClock.now;
  level.hud->flags = 0;
  level.Begin(9000);
  EXPECT_EQ(GameRules::CoverBonus, 20);
  EXPECT_EQ(level.frameClock.now, now);
  EXPECT_TRUE(level.hud->flags & GlimmerwickFramework::GWGameSection::kFlagBegun);
  EXPECT_TRUE(GlimmerwickPlatform::GWMessageBoxLog().empty());
}

TEST_F(LevelServices, InterfaceColoursMessagesAndWeaponSlot) {
  Level level;
  LevelCharacterHUD& hud = *level.hud;
  EXPECT_EQ(hud.name, "LEVEL_CHARACTER_HUD");
  EXPECT_STREQ(hud.loader.name, "LevelCharacterHUD");
  float c[4];
  ASSERT_NE(hud.apColour, nullptr);
  hud.apColour->GetDiffuseColour(c);
  EXPECT_NEAR(c[0] * 255, 32, 0.01);
  EXPECT_NEAR(c[1] * 255, 200, 0.01);
  EXPECT_NEAR(c[2] * 255, 255, 0.01);
  hud.warningColour->GetDiffuseColour(c);
  EXPECT_FLOAT_EQ(c[0], 1.0f);
  EXPECT_FLOAT_EQ(c[1], 0.0f);
  EXPECT_NE(hud.healthColour, nullptr);
  EXPECT_NE(hud.sanityColour, nullptr);

  // The interface takes the nodes it needs from its scene by their exact names.
  using namespace GlimmerwickGfx;
  auto* box = static_cast<GWTextPanel2D*>(hud.loader.CreateAsset("text_box_main_horiz", GW_TYPE_TEXT_PANEL_2D, false, nullptr));
  auto* slot = static_cast<GWTextPanel2D*>(hud.loader.CreateAsset("WeaponSelectFront_text", GW_TYPE_TEXT_PANEL_2D, false, nullptr));
  hud.loader.CreateAsset("HP_line_old", GW_TYPE_SPRITE_2D, false, nullptr);
  hud.Load();
  EXPECT_EQ(hud.textBoxMainHoriz, box);
  EXPECT_EQ(hud.weaponSlotText, slot);
  EXPECT_EQ(hud.hpLabelTemplate, nullptr);  // a name that only contains "HP_line" is not it

  hud.SetMode(LevelCharacterHUD::kModeMessage, "Tom panics!", nullptr);
  EXPECT_STREQ(box->GetText(), "Tom panics!");
  EXPECT_TRUE(level.frameClock.paused);
  EXPECT_EQ(hud.mode, LevelCharacterHUD::kModeMessage);

  std::unique_ptr<Weapon> lewis(Weapon::FindType(kWeaponLewis)->create());
  lewis->APcost = 7;
  hud.SetWeaponSlot(hud.weaponIcon, lewis.get());
  EXPECT_STREQ(slot->GetText(), "7");
  EXPECT_EQ(slot->material, hud.apColour);
  std::unique_ptr<Weapon> pigeon(Weapon::FindType(kWeaponPigeon)->create());
  pigeon->APcost = 6;
  pigeon->ResetTime = 2;
  hud.SetWeaponSlot(hud.weaponIcon, pigeon.get());
  EXPECT_STREQ(slot->GetText(), "X");
  EXPECT_EQ(slot->material, hud.warningColour);
  pigeon->ResetTime = 0;
  hud.SetWeaponSlot(hud.weaponIcon, pigeon.get());
  EXPECT_STREQ(slot->GetText(), "6");
  EXPECT_FALSE(slot->nodeFlags & GW_NODE_HIDDEN);
  hud.SetWeaponSlot(hud.weaponIcon, nullptr);
  EXPECT_TRUE(slot->nodeFlags & GW_NODE_HIDDEN);

  // A cut-scene line stops the battle until it is confirmed; no line changes nothing.
  hud.ClearMode();
  level.battleActive = 1;
  hud.ShowCutSceneMessage(nullptr);
  EXPECT_EQ(hud.mode, LevelCharacterHUD::kModeNone);
  EXPECT_EQ(level.battleActive, 1);
  AICutSceneStep line;
  line.text = "Over the top!";
  hud.ShowCutSceneMessage(&line);
  EXPECT_EQ(hud.mode, LevelCharacterHUD::kModeCutScene);
  EXPECT_EQ(level.battleActive, 0);
  EXPECT_STREQ(box->GetText(), "Over the top!");
}

TEST_F(LevelServices, FadeOutWithoutAFadeSwitchesAtOnce) {
  Level* level = new Level();
  app->currentSection = level;
  level->battleActive = 1;
  auto* next = new Level();
  level->hud->FadeOutTo(next, 1.0f, true);
  EXPECT_EQ(level->battleActive, 0);
  EXPECT_FALSE(level->hud->IsActive());
  EXPECT_EQ(app->currentSection, next);
  EXPECT_TRUE(app->switchPending);
  EXPECT_TRUE(app->deleteOld);
  app->currentSection = nullptr;
  app->switchPending = 0;
  delete next;
  delete level;
}
