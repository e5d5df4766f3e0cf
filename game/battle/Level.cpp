// The battle section's life: it is the application's current level from its making to
// its deletion, runs its interface as its child section, and reads the game rules at
// its first Begin.
#include "game/battle/Level.h"

#include <cmath>

#include "engine/framework/GWJson.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWNode.h"
#include "engine/gfx/GWPluginHolder.h"
#include "game/battle/AISpawnEvent.h"
#include "game/battle/AISpawner.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/battle/Objective.h"
#include "game/shell/VulmothApp.h"
#include "game/units/GameRules.h"
#include "game/units/StatusGlyphs.h"

namespace Vulmoth {
using GlimmerwickFramework::GWJson;

namespace {
void DeleteEffectHolder(void* holder) {
  delete static_cast<GlimmerwickGfx::GWParticleSystemPlugin::GWPluginHolder*>(holder);
}
void DeleteObjective(void* objective) { delete static_cast<Objective*>(objective); }
void DeleteSpawnEvent(void* event) { delete static_cast<AISpawnEvent*>(event); }

// The terrain kinds each cost key sets. Blocked and raised ground (2 and 7) are never
// walked on and keep 1.
const struct {
  const char* key;
  int kinds[2];
} kTerrainCosts[] = {
    {"APTileCost_Normal", {0, -1}},
    {"APTileCost_Mud", {1, -1}},
    {"APTileCost_Trench", {4, 5}},
    {"APTileCost_RaisedCover", {3, 6}},
};

void ReadTerrainCosts(const Json::Value& document, LevelGrid& grid) {
  for (const auto& c : kTerrainCosts) {
    if (!GWJson::Has(document, c.key)) continue;
    Json::Value found;
    GWJson::Find(found, document, c.key);
    int32_t cost = 0;
    if (!found.isNumeric() || !found.isConvertibleTo(Json::intValue)) continue;
    cost = GWJson::AsInt(found, 1);
    for (int kind : c.kinds)
      if (kind >= 0) grid.terrainCost[kind] = static_cast<uint8_t>(cost & 0xFF);
  }
}

}  // namespace

Level::Level() : GWGameSection("LEVEL", kSectionFlags) {
  levelEffects.destroyCallback = DeleteEffectHolder;
  objectives.destroyCallback = DeleteObjective;
  spawnEvents.destroyCallback = DeleteSpawnEvent;
  if (App()) App()->currentLevel = this;
  hud = new LevelCharacterHUD(this);
  hud->parentSection = this;
  childSection = hud;
}

Level::~Level() {
  childSection = nullptr;
  delete hud;
  hud = nullptr;
  // The smoke holders' systems and the props belong to the loader's nodes: they go while
  // the loader and the scene still stand.
  levelEffects.Clear();
  for (GlimmerwickGfx::GWAnimationSet* set : firstAidAnimations) {
    set->Unbind(nullptr);
    GlimmerwickGfx::GWRef::Release(set);
  }
  firstAidAnimations.clear();
  for (GlimmerwickGfx::GWNode* prop : firstAidProps) GlimmerwickGfx::GWRef::Release(prop);
  firstAidProps.clear();
  ForgetTiles();
  objectives.Clear();
  spawnEvents.Clear();
  delete[] tiles;
  tiles = nullptr;
  grid.tiles = nullptr;
  if (App() && App()->currentLevel == this) App()->currentLevel = nullptr;
}

void Level::Begin(uint32_t startTime) {
  // The second Begin (after the loading screen) leaves the rules and the running clock.
  if (flags & kFlagBegun) {
    if (childSection) childSection->Begin(startTime);
    return;
  }
  GWJson rules;
  if (rules.Load("LevelGeneral.json")) {
    GameRules::Read(rules.root);
    ReadTerrainCosts(rules.root, grid);
    if (GWJson::Has(rules.root, "CameraScrollSpeedX")) {
      const double speed = GWJson::FindDouble(rules.root, "CameraScrollSpeedX", cameraScrollSpeed);
      if (std::isfinite(speed)) cameraScrollSpeed = static_cast<float>(speed);
    }
  }
  StatusGlyphs::Build();
  GWGameSection::Begin(startTime);
}

bool Level::Update() { return false; }

void Level::Render() {}

}  // namespace Vulmoth
