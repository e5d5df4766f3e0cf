// A battle whose interface has loaded the generated interface scene: the application
// with the sample data's mounts and databases (the battle's text tables loaded too), an
// empty save folder, the game's doubled interface metrics, textures "uploaded" by a stand-in
// that only reads their sizes, and a GL stand-in whose pick read-back holds the colours a
// test prepares, so that a click finds exactly the buttons the test names. Units are
// Actors on a small grid, as the turn tests make them.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWRand.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/gfx/GWTextureImage.h"
#include "engine/gfx/GWTextureUploader.h"
#include "engine/gfx/GWTriangleModel.h"
#include "engine/platform/GWMessageBox.h"
#include "game/battle/Level.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/shell/DataMounts.h"
#include "game/shell/Databases.h"
#include "game/shell/VulmothApp.h"
#include "game/units/GameRules.h"
#include "game/units/StatTables.h"
#include "tests/renderer/RecordingGL.h"
#include "tests/units/TurnFixtures.h"

namespace HUDTest {

// Takes the decoded pictures and hands out GL names: textures get their sizes without a
// display.
class SizeOnlyUploader : public GlimmerwickGfx::GWTextureUploader {
 public:
  SizeOnlyUploader() { previous_ = GlimmerwickGfx::GWSetTextureUploader(this); }
  ~SizeOnlyUploader() override { GlimmerwickGfx::GWSetTextureUploader(previous_); }
  uint32_t UploadDDS(const uint8_t*, uint32_t) override { return 0; }
  uint32_t UploadPixels(const GlimmerwickGfx::GWDecodedImage&, uint32_t) override { return next++; }

 private:
  uint32_t next = 1;
  GlimmerwickGfx::GWTextureUploader* previous_ = nullptr;
};

// The pick read-back holds the prepared colours, one pixel each, the rest black.
class PickGL : public RecordingGL {
 public:
  std::vector<std::array<uint8_t, 3>> picked;
  void ReadPixels(GLint, GLint, GLsizei w, GLsizei h, GLenum, GLenum, void* out) override {
    auto* p = static_cast<unsigned char*>(out);
    std::memset(p, 0, static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < picked.size() && i < static_cast<size_t>(w * h); ++i) {
      std::memcpy(p + 4 * i, picked[i].data(), 3);
      p[4 * i + 3] = 255;
    }
  }
};

// The roads out of a battle, recorded.
struct ExitLog {
  static ExitLog& Get() {
    static ExitLog log;
    return log;
  }
  struct Made {
    std::string what;
    GlimmerwickFramework::GWGameSection* next = nullptr;
    std::string save;
  };
  std::vector<Made> made;
  int stored = 0;
};

// A section standing in for a screen the battle leaves for.
class StandIn : public GlimmerwickFramework::GWGameSection {
 public:
  explicit StandIn(const std::string& name) : GWGameSection(name, 8) {}
  ~StandIn() override { delete next; }
  bool Update() override { return false; }
  void Render() override {}
  GlimmerwickFramework::GWGameSection* next = nullptr;  // the loading screen's new battle
};

inline Vulmoth::BattleExits RecordingExits() {
  Vulmoth::BattleExits e;
  e.loadingScreen = [](GlimmerwickFramework::GWGameSection* next, const char* save) -> GlimmerwickFramework::GWGameSection* {
    auto* s = new StandIn("FE_LOADING");
    s->next = next;
    ExitLog::Get().made.push_back({"loading", next, save ? save : ""});
    return s;
  };
  e.characterSheet = []() -> GlimmerwickFramework::GWGameSection* {
    ExitLog::Get().made.push_back({"sheet", nullptr, ""});
    return new StandIn("CHARACTER_STATS");
  };
  e.tradeScreen = []() -> GlimmerwickFramework::GWGameSection* {
    ExitLog::Get().made.push_back({"trade", nullptr, ""});
    return new StandIn("CHARACTER_TRADE");
  };
  e.storeSquad = []() { ++ExitLog::Get().stored; };
  return e;
}

class HUDBattle : public testing::Test {
 public:
  void SetUp() override {
    Vulmoth::GameSettings::gameSpeed = 1.0f;
    app = new Vulmoth::VulmothApp();
    app->levelId = 2;
    GlimmerwickFramework::GWFileSystem::Instance()->root = GW_TEST_DATA_DIR;
    Vulmoth::MountDataFolders();
    saves = testing::TempDir() + "gw_hud_saves_" + testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(saves);
    std::filesystem::create_directories(saves);
    GlimmerwickFramework::GWFileSystem::Instance()->Mount(nullptr, saves, "SaveGames", true);
    Vulmoth::InitDatabases(Language());
    Vulmoth::LoadStartTables();
    Vulmoth::UIMetrics::Apply(true);
    Vulmoth::GameRules::Reset();
    GlimmerwickFramework::GWSeedRand(1234);
    ExitLog::Get() = ExitLog();
    Vulmoth::SetBattleExits(RecordingExits());
    GlimmerwickPlatform::GWClearMessageBoxLog();
    MakeLevel();
  }
  void TearDown() override {
    delete level;
    Vulmoth::SetBattleExits(Vulmoth::DefaultBattleExits());
    delete app;
    Vulmoth::UIMetrics::Apply(false);
    Vulmoth::GameRules::Reset();
    Vulmoth::GameSettings::gameSpeed = 1.0f;
    std::filesystem::remove_all(saves);
  }
  virtual std::string Language() const { return "English"; }

  // The battle: its text tables (as the battle's loading reads them: a battle empties its
  // own when it goes), a grid of w x h ground tiles 48 apart, the rings, and the interface
  // loaded.
  void MakeLevel(int w = 8, int h = 4) {
    using GlimmerwickFramework::GWTextDatabase;
    GWTextDatabase* texts = GWTextDatabase::GetInstance();
    texts->ClearTable(1);
    texts->ClearTable(5);
    GWTextDatabase::Load(5, texts, GWTextDatabase::kTableFiles[5]);
    GWTextDatabase::Load(1, texts, GWTextDatabase::kTableFiles[1]);
    level = new Vulmoth::Level();
    hud = level->hud;
    level->tiles = new Vulmoth::LevelTile[w * h];
    level->width = level->grid.width = w;
    level->height = level->grid.height = h;
    level->grid.count = w * h;
    level->grid.tiles = level->tiles;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Vulmoth::LevelTile* t = Tile(x, y);
        t->x = static_cast<uint8_t>(x);
        t->y = static_cast<uint8_t>(y);
        t->position[0] = 48.0f * static_cast<float>(x) + 24.0f;
        t->position[1] = -48.0f * static_cast<float>(y) - 24.0f;
      }
    level->grid.LinkNeighbours();
    level->selectRing = static_cast<GlimmerwickGfx::GWTriangleModel*>(
        level->loader.CreateAsset("character_select", GlimmerwickGfx::GW_TYPE_TRIANGLE_MODEL, false, nullptr));
    level->selectRingMonster = static_cast<GlimmerwickGfx::GWTriangleModel*>(
        level->loader.CreateAsset("character_select_monster", GlimmerwickGfx::GW_TYPE_TRIANGLE_MODEL, false, nullptr));
    hud->Load();
  }
  Vulmoth::LevelTile* Tile(int x, int y) { return &level->tiles[y * level->width + x]; }

  // A unit of the type on (x, y), listed on its side: 20 hit points, 10 action points.
  TurnsTest::Actor* Add(int32_t type, int x, int y) {
    auto* unit = new TurnsTest::Actor(type);
    unit->HP = unit->MaxHP = 20;
    unit->POW = 10;
    unit->SAN = 50;
    unit->DEX = 12;
    unit->rootModel = new GlimmerwickGfx::GWNode(GlimmerwickGfx::GW_TYPE_DUMMY);
    hud->CreateHPLabel(unit);
    Vulmoth::Character::PlaceOnTile(unit, Tile(x, y), nullptr);
    unit->AP = 10;
    GlimmerwickGfx::GWList& side = Vulmoth::Character::IsPlayerSide(unit) ? level->players : level->enemies;
    side.PushBack(unit);
    level->allUnits.PushBack(unit);
    unit->plays.clear();
    return unit;
  }

  // A squad member with a rifle (cost 4, damage 10 to 20) acting and selected, and an
  // enemy three tiles from it.
  void AddSoldierAndEnemy() {
    soldier = Add(1, 1, 1);
    enemy = Add(14, 4, 1);
    soldier->weapons[0] = UnitsTest::MakeWeapon(Vulmoth::kWeaponLeeEnfield, 10, 20);
    soldier->weapons[0]->APcost = 4;
    level->turnQueue = {soldier};
    hud->SelectCharacter(soldier, true);
  }

  // A click at the pointer that finds these pick colours under it: Update's answer.
  bool Click(std::initializer_list<std::array<uint8_t, 3>> colours) {
    gl.picked.assign(colours.begin(), colours.end());
    app->pointerPhase = GlimmerwickFramework::GW_POINTER_CLICK;
    return hud->Update();
  }
  bool ClickOn(const GlimmerwickGfx::GWEntity* node) {
    EXPECT_NE(node, nullptr);
    if (!node) return false;
    return Click({{node->pickColour[0], node->pickColour[1], node->pickColour[2]}});
  }
  void PressKey(GlimmerwickFramework::GWKeyCode code) {
    app->keyQueue[0].code = code;
    app->keyCount = 1;
    app->keyWritePosition = 1;
  }
  void SaveFile(const std::string& name) { std::ofstream(saves + "/" + name) << "save"; }

  static const char* TextOf(const GlimmerwickGfx::GWTextPanel2D* p) { return p && p->GetText() ? p->GetText() : ""; }
  static bool Hidden(const GlimmerwickGfx::GWNode* n) { return !n || (n->nodeFlags & GlimmerwickGfx::GW_NODE_HIDDEN); }
  static bool Pickable(const GlimmerwickGfx::GWEntity* e) {
    return e && (e->entityFlags & GlimmerwickGfx::GW_ENTITY_PICKABLE);
  }
  // Every node of the tree (the root included) hidden, or every one shown.
  static bool TreeHidden(const GlimmerwickGfx::GWRef* root, bool hidden) {
    if (!root) return false;
    const auto* node = static_cast<const GlimmerwickGfx::GWNode*>(root);
    if (Hidden(node) != hidden) return false;
    for (const GlimmerwickGfx::GWRef* c = root->firstChild; c; c = c->nextSibling)
      if (!TreeHidden(c, hidden)) return false;
    return true;
  }
  static std::string Text(uint32_t id) {
    using GlimmerwickFramework::GWTextDatabase;
    return GWTextDatabase::GetString(id, GWTextDatabase::GetInstance());
  }
  static bool SameQuad(const GlimmerwickGfx::GWSprite2D* s, const Vulmoth::IconUVQuad& q) {
    if (!s) return false;
    for (int c = 0; c < 4; ++c)
      if (s->uv[c][0] != q.uv[2 * c] || s->uv[c][1] != q.uv[2 * c + 1]) return false;
    return true;
  }

  SizeOnlyUploader uploader;
  PickGL gl;
  Vulmoth::VulmothApp* app = nullptr;
  Vulmoth::Level* level = nullptr;
  Vulmoth::LevelCharacterHUD* hud = nullptr;
  TurnsTest::Actor* soldier = nullptr;
  TurnsTest::Actor* enemy = nullptr;
  std::string saves;
};

}  // namespace HUDTest
