// The scenery two missions tie to their objectives: on level 6 the rock fall and the door
// that shuts as the second objective begins and opens when it is done, on level 9 the four
// buttons switched off as objectives 1 to 4 are done. What the level's files lack is left
// out.
#include <string>

#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWBaseRenderer.h"
#include "engine/gfx/GWNode.h"
#include "engine/gfx/GWParticleManager.h"
#include "engine/gfx/GWTypeId.h"
#include "game/battle/Level.h"
#include "game/battle/LevelSetPieces.h"
#include "game/battle/Objective.h"

namespace Vulmoth {
using GlimmerwickGfx::GWAnimationSet;
using GlimmerwickGfx::GWNode;
using GlimmerwickGfx::GWParticleManager;

namespace {
constexpr uint32_t kDoorObjective = 2;

GWAnimationSet* SetNamed(GlimmerwickGfx::AssetLoaderClass& loader, const char* name) {
  return static_cast<GWAnimationSet*>(loader.FindNamedAsset(GlimmerwickGfx::GW_TYPE_ANIMATION_SET, name));
}
}  // namespace

void Level::OnObjectiveStart(Objective* objective) {
  if (levelNumber != kRockFallLevel || !objective || objective->index != kDoorObjective) return;
  if (GWNode* dummy = GWNode::AsNode(loader.FindNamedAsset(GlimmerwickGfx::GW_TYPE_DUMMY, "L3_rockfall"))) {
    dummy->UpdateWorldTransform(nullptr);
    GWParticleManager* particles = GWParticleManager::Instance();
    particles->StartEffectTable(dummy, rockfallEffect.GetTable(), this);
    particles->ClearEffectTable(rockfallEffect.GetTable());
  }
  GWNode* door = GWNode::AsNode(loader.FindNamedAsset(GlimmerwickGfx::GW_TYPE_TRIANGLE_MODEL, "door"));
  GWAnimationSet* shuts = SetNamed(loader, "door_shuts");
  if (!door || !shuts) return;
  cameraAnimation.animatedNode = door;
  cameraAnimation.animationSet = shuts;
  cameraAnimation.Stop();
  runningCutScene = &cameraAnimation;
}

void Level::OnObjectiveComplete(Objective* objective) {
  if (!objective) return;
  if (levelNumber == kRockFallLevel && objective->index == kDoorObjective) {
    GWParticleManager::StopEffectTable(rockfallEffect.GetTable());
    GWNode* door = GWNode::AsNode(loader.FindNamedAsset(GlimmerwickGfx::GW_TYPE_TRIANGLE_MODEL, "door"));
    GWAnimationSet* opens = SetNamed(loader, "door_opens");
    if (door && opens) {
      opens->Bind(door, 1.0f);
      opens->Play(frameClock.now, 0, 1.0f, nullptr, -1);
    }
    return;
  }
  if (levelNumber == kButtonsLevel && objective->index >= 1 && objective->index <= kButtonCount)
    SwitchOffButton(objective->index, false);
}

void Level::SwitchOffButton(uint32_t n, bool atOnce) {
  if (n < 1 || n > kButtonCount) return;
  const std::string setName = ButtonOffSetName(n);
  // The button's file holds its switching off; read once.
  GWAnimationSet* off = SetNamed(loader, setName.c_str());
  if (!off) {
    GlimmerwickGfx::AssetFileChunkFile::LoadAsset(GlimmerwickGfx::GWBaseRenderer::Active(), (setName + ".gfxMob").c_str(),
                                                  &loader);
    off = SetNamed(loader, setName.c_str());
  }
  GWNode* button = GWNode::AsNode(
      loader.FindNamedAsset(GlimmerwickGfx::GW_TYPE_TRIANGLE_MODEL, ButtonModelName(n).c_str()));
  if (!button || !off) return;
  off->Bind(button, 1.0f);
  // A resumed battle shows the switched-off pose at once.
  off->Play(frameClock.now, 0, atOnce ? 1000.0f : 1.0f, nullptr, -1);
}

}  // namespace Vulmoth
