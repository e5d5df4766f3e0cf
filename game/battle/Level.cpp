// The battle section's life: it is the application's current level from its making to
// its deletion.
#include "game/battle/Level.h"

#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWNode.h"
#include "engine/gfx/GWPluginHolder.h"
#include "game/battle/AISpawnEvent.h"
#include "game/battle/AISpawner.h"
#include "game/battle/Objective.h"
#include "game/shell/VulmothApp.h"

namespace Vulmoth {
namespace {
void DeleteEffectHolder(void* holder) {
  delete static_cast<GlimmerwickGfx::GWParticleSystemPlugin::GWPluginHolder*>(holder);
}
void DeleteObjective(void* objective) { delete static_cast<Objective*>(objective); }
void DeleteSpawnEvent(void* event) { delete static_cast<AISpawnEvent*>(event); }
}  // namespace

Level::Level() : GWGameSection("LEVEL", kSectionFlags) {
  levelEffects.destroyCallback = DeleteEffectHolder;
  objectives.destroyCallback = DeleteObjective;
  spawnEvents.destroyCallback = DeleteSpawnEvent;
  if (App()) App()->currentLevel = this;
}

Level::~Level() {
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

bool Level::Update() { return false; }

void Level::Render() {}

}  // namespace Vulmoth
