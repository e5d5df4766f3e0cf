// Checking a loaded scene against the effect catalogue.
#include "game/effects/EffectSceneCheck.h"

#include <memory>

#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWParticleLayer.h"
#include "engine/gfx/GWTypeId.h"
#include "game/effects/EffectHolders.h"

namespace PSys {

using namespace GlimmerwickGfx;

// Walks the effect catalogue and, for each effect that names a dummy, builds its plug-in holder,
// finds the dummy among the loader's objects, then goes through the holder's table row by row.
// Each row is checked for a particle system below that dummy and for the material of its plug-in's
// layer 0. A missing holder or dummy ends the checks of that effect alone, and the walk goes on to
// the next.
bool CheckEffectScene(AssetLoaderClass& loader, std::vector<std::string>& problems) {
  const size_t before = problems.size();
  size_t count = 0;
  const EffectInfo* effects = Effects(count);
  for (size_t i = 0; i < count; ++i) {
    const EffectInfo& effect = effects[i];
    if (!effect.dummy) continue;
    std::unique_ptr<GWParticleSystemPlugin::GWPluginHolder> holder(effect.create());
    if (!holder) {
      problems.push_back(std::string(effect.holder) + ": could not be made");
      continue;
    }
    // The exact name: FindAsset would also take a dummy whose name merely contains it.
    GWRef* dummy = loader.FindAsset(GW_TYPE_DUMMY, effect.dummy);
    if (!dummy || !dummy->GetName() || std::string(dummy->GetName()) != effect.dummy) {
      problems.push_back(std::string("no dummy \"") + effect.dummy + "\" for " + effect.holder);
      continue;
    }
    // The table has no count: a row with a null systemName ends it.
    for (GWEffectTableEntry* e = holder->GetTable(); e->systemName; ++e) {
      // A missing system does not skip the material check, so one row can add two lines.
      if (!dummy->FindChild(e->systemName, GW_TYPE_PARTICLE_SYSTEM))
        problems.push_back(std::string("no particle system \"") + e->systemName + "\" under \"" +
                           effect.dummy + "\"");
      GWParticleLayer* layer = e->plugin ? e->plugin->GetLayer(0) : nullptr;
      if (!layer) continue;
      GWRef* material = loader.FindAsset(GW_TYPE_ANY_MATERIAL, layer->materialName);
      if (!material || !material->GetName() || std::string(material->GetName()) != layer->materialName)
        problems.push_back(std::string("no material \"") + layer->materialName + "\" for \"" + e->systemName +
                           "\"");
    }
  }
  // Compared with the size on entry, so lines the caller already had in the list do not count as
  // failures.
  return problems.size() == before;
}

}  // namespace PSys
