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
#include "game/shell/Roster.h"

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
  // The metrics by name: the interface scale, the picture cells of the guides' atlases
  // and the cell sizes of the icon atlas's two grids (items, portraits), in atlas pixels.
  static float& uiScale;
  static float& guideCellWidth;
  static float& guideCellHeight;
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
  // The application's own asset file, by its file-name id, and the cursor sprite in it.
  static constexpr uint32_t kAppAssetFileId = 249;
  static constexpr const char* kCursorName = "mouse_cursor";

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

  // The progress file "app.data" in the save folder. One that is there but cannot be
  // read is never written over.
  void SaveAppData();
  void LoadAppData();

  // --- The roster. ---
  // Adds an entry, which must carry a unit, and gives its index: an entry whose unit has
  // the same display name (exactly) is replaced, its old unit deleted; otherwise the
  // entry is appended. -1, and nothing added, for an entry without a unit.
  int32_t AddRosterEntry(const RosterEntry& entry);
  // Removes the entry of that unit and deletes the unit; nothing for a unit not held.
  void RemoveRosterEntry(const Character* character);
  // Removes (and deletes the units of) the entries marked for removal; the rest keep
  // their order.
  void RemoveFlaggedRosterEntries();
  void ClearRoster();
  // The first entry whose unit has that type, or null.
  RosterEntry* FindRosterEntryByType(int32_t unitTypeId);
  // Takes a squad member back from the battle: a roster copy of it (base and current
  // values its own) replaces the entry of its name or is appended; gives the index.
  int32_t StoreSquadMember(const Character& unit);
  // Takes the current battle's surviving squad back into the roster.
  void StoreSquadFromLevel();

  // --- Campaign saves (in the "SaveGames" mount). ---
  // Writes the campaign as it stands and the current section's state under that name;
  // false when the save could not be made, and the file of that name is then unchanged.
  bool SaveGame(const std::string& fileName);
  // Reads a campaign save and gives the section to resume on, or null. Only a whole,
  // sound save changes the application; for a resumed battle the save file stays open at
  // the battle's record, with the pending-load flag set. A missing, damaged or unknown
  // save gives null, leaves the application as it was (a damaged one says so) and
  // clears the pending-load flag.
  GlimmerwickFramework::GWGameSection* LoadGame(const std::string& fileName);
  // The same over a save's bytes; `fileName` names it in the message of a damaged one.
  GlimmerwickFramework::GWGameSection* LoadGameFromBytes(std::vector<uint8_t> bytes, const std::string& fileName);
  // Ends a campaign load the battle has read, or that led nowhere.
  void CloseSaveFile();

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
  std::vector<RosterEntry> roster;
  EncounteredTypes encounteredTypes;
  uint8_t pendingLoad = 0;
  GlimmerwickFramework::GWFile saveFile;  // over saveImage
  std::vector<uint8_t> saveImage;
  std::string saveFileName;  // the save saveFile holds, for the box of a damaged battle record
  CampaignCounters counters;
  uint32_t levelId = 0;
  uint32_t difficulty = 0;
  Level* currentLevel = nullptr;
  std::string levelFile;
  uint8_t touch = 0;
  // Set when the last LoadAppData found a progress file it could not read.
  bool appDataUnreadable = false;
  // A start that could not load one of its tables: the file, and what is wrong with it
  // (both empty when the start went through).
  std::string startFailedFile;
  std::string startFailure;
};

// The one application object, or null.
VulmothApp* App();

// The level file of a level id ("" outside 1 to 17).
const char* LevelFileFor(uint32_t id);

}  // namespace Vulmoth
