// Particle systems: construction, cloning, the plug-in and its draw lists, and leaving the
// manager and the bound table entries when the system goes.
#include "engine/gfx/GWParticleSystem.h"

#include <algorithm>

#include "engine/gfx/GWEffectTableEntry.h"
#include "engine/gfx/GWParticleLayer.h"
#include "engine/gfx/GWParticleManager.h"
#include "engine/gfx/GWParticleSystemPlugin.h"

namespace GlimmerwickGfx {

GWParticleSystem::GWParticleSystem() : GWNode(GW_TYPE_PARTICLE_SYSTEM) {}

GWParticleSystem::~GWParticleSystem() {
  // A system destroyed while listed, or with particles in the pool, would leave the manager
  // pointing at freed memory: its next update would crash.
  if (GWParticleManager::Exists(manager) &&
      ((systemFlags & GW_PSYS_LISTED) || liveCount > 0 || manager->IsListed(this)))
    manager->RemoveSystem(this, false);
  // Nor may an effect table keep it: the holder may outlive the scene.
  for (GWEffectTableEntry* entry : boundEntries_) {
    if (entry->system == this) entry->system = nullptr;
  }
  boundEntries_.clear();
  // The layer materials belong to the plug-in, which may drive other systems (clones) that
  // still draw with them: it releases them when it goes.
  GWParticleSystemPlugin* old = plugin;
  plugin = nullptr;
  Release(old);
  FreeDrawLists();
}

void GWParticleSystem::ReleaseData() {
  if (!plugin) return;
  for (uint32_t i = 0; i < plugin->GetLayerCount(); ++i) {
    if (GWParticleLayer* layer = plugin->GetLayer(i)) layer->ReleaseMaterial();
  }
}

void GWParticleSystem::CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) {
  // A copy starts with no particles and off the list; one that had either leaves first, so
  // that its particles never outlive the count that tracks them.
  if (GWParticleManager::Exists(manager) &&
      ((systemFlags & GW_PSYS_LISTED) || liveCount > 0 || manager->IsListed(this)))
    manager->RemoveSystem(this, false);
  GWNode::CopyFrom(source, options, loader);
  auto* s = dynamic_cast<GWParticleSystem*>(source);
  if (!s || s == this) return;
  boxMinimum = s->boxMinimum;
  boxMaximum = s->boxMaximum;
  manager = s->manager;
  volumeKind = s->volumeKind;
  extents = s->extents;
  maxParticles = s->maxParticles;
  depthFactor = s->depthFactor;
  systemFlags = s->systemFlags & ~GW_PSYS_RUN_TIME_MASK;
  secondFlags = s->secondFlags;
  textureWidth = s->textureWidth;
  textureHeight = s->textureHeight;
  cellWidth = s->cellWidth;
  cellHeight = s->cellHeight;
  cellLeft = s->cellLeft;
  cellTop = s->cellTop;
  startBase = 0.0f;
  liveCount = 0;
  SetPlugin(this, s->plugin);
}

void GWParticleSystem::SetPlugin(GWParticleSystem* system, GWParticleSystemPlugin* newPlugin) {
  if (!system) return;
  if (newPlugin != system->plugin && system->liveCount > 0 && system->manager &&
      GWParticleManager::Exists(system->manager))
    system->manager->FreeParticles(system);
  if (newPlugin) newPlugin->AddRef();
  GWParticleSystemPlugin* old = system->plugin;
  system->plugin = newPlugin;
  Release(old);
  if (!newPlugin) return;
  system->FreeDrawLists();
  const uint32_t lists = std::min<uint32_t>(newPlugin->GetLayerCount(), 255);
  // The maximum comes from the asset file: no list needs more room than the pool has.
  const uint32_t capacity = std::min(system->maxParticles, GWParticleManager::kPoolSize);
  if (lists == 0) return;
  system->drawLists = new DrawList[lists];
  system->drawListCount = static_cast<uint8_t>(lists);
  for (uint32_t i = 0; i < lists; ++i) {
    system->drawLists[i].particles = capacity ? new GWParticle*[capacity] : nullptr;
    system->drawLists[i].capacity = capacity;
  }
}

void GWParticleSystem::FreeDrawLists() {
  for (uint32_t i = 0; i < drawListCount; ++i) delete[] drawLists[i].particles;
  delete[] drawLists;
  drawLists = nullptr;
  drawListCount = 0;
}

void GWParticleSystem::AddBoundEntry(GWEffectTableEntry* entry) {
  if (entry && std::find(boundEntries_.begin(), boundEntries_.end(), entry) == boundEntries_.end())
    boundEntries_.push_back(entry);
}

void GWParticleSystem::RemoveBoundEntry(GWEffectTableEntry* entry) {
  boundEntries_.erase(std::remove(boundEntries_.begin(), boundEntries_.end(), entry), boundEntries_.end());
}

}  // namespace GlimmerwickGfx
