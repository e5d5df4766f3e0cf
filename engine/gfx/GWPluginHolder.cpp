// Effect holders: what their destruction does to their table.
#include "engine/gfx/GWPluginHolder.h"

#include "engine/gfx/GWParticleManager.h"
#include "engine/gfx/GWParticleSystem.h"

namespace GlimmerwickGfx {

GWParticleSystemPlugin::GWPluginHolder::~GWPluginHolder() = default;

void GWParticleSystemPlugin::GWPluginHolder::DestroyTable(GWEffectTableEntry* table) {
  if (!table) return;
  for (GWEffectTableEntry* e = table; e->systemName; ++e) {
    if (GWParticleSystem* system = e->system) {
      // Its particles go back to the pool before the plug-in they point into can go.
      if (GWParticleManager::Exists(system->manager)) system->manager->RemoveSystem(system, true);
      GWParticleSystem::SetPlugin(system, nullptr);
      system->RemoveBoundEntry(e);
      // The system may outlive the holder (its scene goes later): it keeps nothing of it.
      if (system->effectTable == table) {
        system->effectTable = nullptr;
        system->notify = nullptr;
      }
      e->system = nullptr;
    }
    GWParticleSystemPlugin* plugin = e->plugin;
    e->plugin = nullptr;
    GWRef::Release(plugin);
  }
}

}  // namespace GlimmerwickGfx
