// The empty service object's lifetime.
#include "engine/framework/GWAchievementService.h"

namespace GlimmerwickFramework {
namespace {
// Instance creates the object when this pointer is null, PeekInstance returns the pointer as it
// is, and DestroyInstance nulls it after the delete so that a later Instance builds anew.
GWAchievementService* g_AchievementService = nullptr;
}

GWAchievementService* GWAchievementService::Instance() {
  if (!g_AchievementService) g_AchievementService = new GWAchievementService;
  return g_AchievementService;
}

GWAchievementService* GWAchievementService::PeekInstance() { return g_AchievementService; }

void GWAchievementService::DestroyInstance() {
  delete g_AchievementService;
  g_AchievementService = nullptr;
}

}  // namespace GlimmerwickFramework
