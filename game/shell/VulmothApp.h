// The game's one application object: besides running the frames it holds what lives
// between screens and missions (level, difficulty, counters, names, the unit types met)
// and the interface sounds, the menu music and the mouse cursor.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWGameApp.h"
#include "engine/gfx/AssetLoaderClass.h"

namespace GlimmerwickFramework {
struct GWSound;
}
namespace GlimmerwickGfx {
class GWSprite2D;
class GWNode;
class GWTextPanel2D;
}

namespace Vulmoth {

class Level;
struct RosterEntry;

// The global settings.
struct GameSettings {
  static float masterVolume;
  static float difficultyFactor;
  static float DifficultyNormal;
  static float DifficultyHard;
  static float gameSpeed;
  static uint8_t healthBarsShown;
};

// Icon and atlas cell sizes of the screens, doubled for high-resolution file variants.
struct UIMetrics {
  static constexpr int kCount = 7;
  static float values[kCount];
  static const float kStart[kCount];
  // The metrics by name: the interface scale and the cell sizes of the icon atlas's two
  // grids (items, portraits), in atlas pixels.
  static float& uiScale;
  static float& iconCellWidth;
  static float& iconCellHeight;
  static float& portraitCellWidth;
  static float& portraitCellHeight;
  // Sets every metric to its start value, doubled when `doubled`.
  static void Apply(bool doubled);
  // The file-name variants whose pictures are drawn at twice the size.
  static bool DoubledForVariant(uint32_t variant);
};

struct CampaignCounters {
  uint32_t pointsLost = 0;
  uint32_t experience = 0;
  uint32_t experienceBeforeMission = 0;
  uint32_t enemiesKilled = 0;
  uint32_t investigatorsLost = 0;
  uint32_t score = 0;
  uint32_t scoreBeforeMission = 0;
  uint32_t money = 0;
  uint32_t moneyBeforeChange = 0;
  uint32_t reanimateKills = 0;
};

struct EncounteredTypes {
  static constexpr int kCount = 42;
  uint8_t met[kCount] = {};
};

struct NameEntry {
  std::string text;
  uint8_t used = 0;
};

class VulmothApp : public GlimmerwickFramework::GWGameApp {
 public:
  static constexpr uint32_t kSaveVersion = 0x00010204;
  static constexpr int kInterfaceSoundCount = 6;

  VulmothApp();
  ~VulmothApp() override;

  void Start(GlimmerwickFramework::GWGameSection* first) override;
  void Tick() override;
  void ShowDebugText(const std::string& text) override;

  void SetLevel(uint32_t id);
  bool IsEffectSoundLevel() const;
  void PlaySound(int n);
  void PlayMenuMusic();
  void StopStream();
  void ResetNameUse();
  std::string MakeRandomName();

  // The progress file "app.data" in the save folder.
  void SaveAppData();
  void LoadAppData();

  // Places the cursor at the pointer (layout units from the viewport's top left).
  void PlaceCursor();
  // Loads the application's asset file and takes its "mouse_cursor" sprite, hidden.
  void LoadCursor();

  GlimmerwickGfx::GWSprite2D* cursor = nullptr;
  std::vector<GlimmerwickGfx::GWNode*> cursorDrawList;
  GlimmerwickGfx::AssetLoaderClass assetLoader;
  GlimmerwickGfx::GWTextPanel2D* debugTextPanel = nullptr;
  GlimmerwickFramework::GWSound* menuMusic = nullptr;
  GlimmerwickFramework::GWSound* interfaceSounds[kInterfaceSoundCount] = {};
  std::vector<NameEntry> surnames;
  uint32_t saveVersionRead = kSaveVersion;
  uint32_t campaign = 0;
  std::vector<NameEntry> firstInitials;
  GlimmerwickFramework::GWGameSection* firstSection = nullptr;
  std::vector<RosterEntry*> roster;
  EncounteredTypes encounteredTypes;
  uint8_t pendingLoad = 0;
  GlimmerwickFramework::GWFile saveFile;
  CampaignCounters counters;
  uint32_t levelId = 0;
  uint32_t difficulty = 0;
  Level* currentLevel = nullptr;
  std::string levelFile;
  uint8_t touch = 0;
};

// The one application object, or null.
VulmothApp* App();

// The level file of a level id ("" outside 1 to 17).
const char* LevelFileFor(uint32_t id);

}  // namespace Vulmoth
