// The achievement and social-gaming service. This platform has none, so the object
// stands alone and does nothing: the game keeps its unlocked flags in its own table.
// It exists so that every unlock site and the menu's service buttons obtain the same
// object, created on first use and deleted by the application's teardown.
#pragma once

namespace GlimmerwickFramework {

class GWAchievementService {
 public:
  // The one service object, created on first use.
  static GWAchievementService* Instance();
  // The object if it has been created, else null; never creates it.
  static GWAchievementService* PeekInstance();
  // Deletes the object (the application's teardown); Instance makes a new one.
  static void DestroyInstance();

  GWAchievementService(const GWAchievementService&) = delete;
  GWAchievementService& operator=(const GWAchievementService&) = delete;

 private:
  GWAchievementService() = default;
  ~GWAchievementService() = default;
};

}  // namespace GlimmerwickFramework
