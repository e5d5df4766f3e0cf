// The effects' part of "gwdata check": the effect scene Effects.gfxMob holds every dummy,
// particle system and layer material that the effect holders bind to.
#include <string>
#include <vector>

#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "game/effects/EffectSceneCheck.h"
#include "tools/gwdata/GWData.h"

namespace GWData {
namespace {

constexpr const char* kEffectScene = "Effects.gfxMob";

void CheckEffects(const Options&, std::vector<CheckProblem>& problems) {
  GlimmerwickGfx::AssetLoaderClass loader;
  const std::string shown = std::string("Assets: ") + kEffectScene;
  if (!GlimmerwickGfx::AssetFileChunkFile::LoadAsset(nullptr, kEffectScene, &loader, nullptr)) {
    problems.push_back({shown, "missing"});
    return;
  }
  std::vector<std::string> missing;
  PSys::CheckEffectScene(loader, missing);
  for (const std::string& m : missing) problems.push_back({shown, m});
}

}  // namespace

GWDATA_CHECK("effects", CheckEffects);

}  // namespace GWData
