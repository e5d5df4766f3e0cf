// The particle manager's single instance and its per-frame entry points.
#include "engine/gfx/GWParticleManager.h"

namespace GlimmerwickGfx {

namespace {
GWParticleManager* g_Manager = nullptr;
}

GWParticleManager* GWParticleManager::Instance() {
  if (!g_Manager) g_Manager = new GWParticleManager();
  return g_Manager;
}

void GWParticleManager::SetInstance(GWParticleManager* manager) {
  if (manager == g_Manager) return;
  delete g_Manager;
  g_Manager = manager;
}

void GWParticleManager::DestroyInstance() { SetInstance(nullptr); }

GWParticleManager::GWParticleManager() = default;

GWParticleManager::~GWParticleManager() = default;

void GWParticleManager::Update(GWCamera*, float, float, uint32_t rate) { frameRate = rate; }

void GWParticleManager::Render(GWCamera*) {}

}  // namespace GlimmerwickGfx
