// Fixtures of the battle tests: the application over the sample data with its databases,
// a Level on a small grid made in the test with the battle's shared graphics loaded, and
// unit classes that record the animation sets the factory gives them.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/platform/GWMessageBox.h"
#include "game/battle/Level.h"
#include "game/shell/DataMounts.h"
#include "game/shell/Databases.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Character.h"
#include "game/units/UnitClasses.h"
#include "game/units/UnitTypes.h"
#include "tests/support/LevelGrid.h"

namespace GlimmerwickGfx {
class GWBaseRenderer;
}

namespace BattleTest {

// A unit that keeps the animation sets it is given, as the unit classes' tables do,
// plays from its spawn on the effect the polyp's class plays, and remembers the last
// animation it was asked to play.
class RecordingUnit : public Vulmoth::Character {
 public:
  static constexpr int kSlots = 22;
  RecordingUnit() : Character(0) {}
  ~RecordingUnit() override { ReleaseAnimations(); }
  void SetAnimation(GlimmerwickGfx::GWAnimationSet* set, int index) override {
    if (index < 0 || index >= kSlots) return;
    if (set) set->AddRef();
    GlimmerwickGfx::GWRef::Release(table[index]);
    table[index] = set;
  }
  void ReleaseAnimations() override {
    for (GlimmerwickGfx::GWAnimationSet*& set : table) {
      GlimmerwickGfx::GWRef::Release(set);
      set = nullptr;
    }
  }
  void PlayAnimation(uint32_t, int32_t state, float speed, bool loop, bool force, float factor) override {
    played = {state, speed, loop, force, factor, (flags & kFlagIncapacitated) != 0};
  }
  struct Played {
    int32_t state = -1;
    float speed = 0.0f;
    bool loop = false, force = false;
    float factor = 0.0f;
    bool incapacitatedWhilePlaying = false;
  };
  GlimmerwickGfx::GWAnimationSet* table[kSlots] = {};
  PSys::polyp_perpetual perpetual;
  Played played;
};

// Every class of the unit type table made as a recording unit while it lives.
class RecordedClasses {
 public:
  RecordedClasses() {
    const Vulmoth::UnitTypeRow* rows = Vulmoth::UnitTypeRows();
    const Vulmoth::UnitClass recording{
        []() -> Vulmoth::Character* { return new RecordingUnit(); },
        [](Vulmoth::Character* unit) {
          return static_cast<GlimmerwickGfx::GWParticleSystemPlugin::GWPluginHolder*>(
              &static_cast<RecordingUnit*>(unit)->perpetual);
        }};
    for (uint32_t i = 0; i < Vulmoth::kUnitTypeCount; ++i) {
      const Vulmoth::UnitClass old = Vulmoth::SetUnitClass(rows[i].className, recording);
      // Classes named by several rows are replaced once, and put back as they were.
      if (!old_.count(rows[i].className)) old_[rows[i].className] = old;
    }
  }
  ~RecordedClasses() {
    for (const auto& [name, row] : old_) Vulmoth::SetUnitClass(name.c_str(), row);
  }
  RecordedClasses(const RecordedClasses&) = delete;
  RecordedClasses& operator=(const RecordedClasses&) = delete;

 private:
  std::map<std::string, Vulmoth::UnitClass> old_;
};

// The sample data mounted with the start's databases, and the application with a few
// names to draw from; all gone again when it goes. With a Json folder, the "Json" mount
// reads the files there (beside a copy of the sample package the caller put in it).
class SampleApp {
 public:
  explicit SampleApp(const std::string& jsonFolder = std::string()) {
    GlimmerwickFramework::GWFileSystem::DeleteInstance();
    GlimmerwickFramework::GWFileSystem* files = GlimmerwickFramework::GWFileSystem::Instance();
    files->root = GW_TEST_DATA_DIR;
    // The first mount of a name stands.
    if (!jsonFolder.empty()) files->Mount("Json.pkg", jsonFolder, "Json", true);
    Vulmoth::MountDataFolders();
    Vulmoth::InitDatabases("English");
    loaded = Vulmoth::LoadStartTables();
    GlimmerwickPlatform::GWClearMessageBoxLog();
    app = std::make_unique<Vulmoth::VulmothApp>();
    for (const char* s : {"Ashdown", "Brackley", "Corrin", "Dunmore"}) app->surnames.push_back({s});
    for (const char* f : {"Arthur", "Bertram", "Cecil"}) app->firstInitials.push_back({f});
  }
  ~SampleApp() {
    app.reset();
    GlimmerwickFramework::GWFileSystem::DeleteInstance();
  }
  SampleApp(const SampleApp&) = delete;
  SampleApp& operator=(const SampleApp&) = delete;

  std::unique_ptr<Vulmoth::VulmothApp> app;
  bool loaded = false;
};

// A Level for level 2 on a grid of w x h tiles placed as the floor places them, the battle's
// shared graphics loaded (their textures uploaded through the renderer, when given one).
// The battle's shared graphics (the effect dummies, the weapons), as every level loads them.
inline void LoadSharedGraphics(Vulmoth::Level& level, GlimmerwickGfx::GWBaseRenderer* renderer = nullptr) {
  for (const char* file : {"Effects.gfxMob", "Weapons.gfxMob"})
    EXPECT_TRUE(GlimmerwickGfx::AssetFileChunkFile::LoadAsset(renderer, file, &level.loader)) << file;
}

inline std::unique_ptr<Vulmoth::Level> GridLevel(int w, int h,
                                                 GlimmerwickGfx::GWBaseRenderer* renderer = nullptr) {
  auto level = std::make_unique<Vulmoth::Level>(2);
  LoadSharedGraphics(*level, renderer);
  TestSupport::GiveLevelGrid(*level, w, h);
  level->grid.LinkNeighbours();
  // The tiles' places in the world as the floor gives them: 48 apart.
  level->cellBase = 115;
  level->BuildFloor();
  return level;
}

}  // namespace BattleTest
