// The achievements table: 26 fixed rows, each with a title, a description, the
// service's identifier and an unlocked flag. Unlocking only sets the flag in memory;
// nothing reads the flags back or stores them, so every program start begins with all
// rows locked.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace Vulmoth {

struct AchievementInfo {
  uint8_t unlocked = 0;
  std::string title;
  std::string description;
  uint32_t serviceId = 0;
};

struct Achievements {
  static constexpr int kCount = 26;
  // Rows with a fixed meaning outside the mission table.
  static constexpr int kBasicTraining = 0;
  static constexpr int kCultHunter = 20;
  static constexpr int kCultFinderGeneral = 21;
  static constexpr int kMiskatonicAlumni = 22;
  static constexpr int kReanimateSlayer = 24;
  static constexpr int kReanimateDeanimator = 25;

  // The table, built (all locked) before main runs.
  static AchievementInfo* Rows();
};

// Builds the 26 rows, all locked. Runs once before main; calling it again locks every
// row again, as a new program start would.
void InitAchievements();

// Obtains the service (creating it on first use), then sets the row's flag if it is
// still clear. A row outside the table changes nothing.
void UnlockAchievement(int row);

// True when `row` is in the table and unlocked.
bool IsAchievementUnlocked(int row);

// Whether the roster holds a squad member of a unit type; the level-complete screen
// answers it with the application's FindRosterEntryByType.
using RosterHasType = std::function<bool(uint32_t unitType)>;

// The five main investigators present in the roster (unit types 1, 2, 3, 4 and 13).
int CountMainInvestigators(const RosterHasType& hasType);

// The mission-complete check, run when the level-complete screen has faded in, with
// the level just completed, the campaign's total score and Reanimate kills as they
// stand then: the Reanimate rows, then the completed level's rows, then for the last
// mission the roster and total-score rows.
void UnlockMissionAchievements(uint32_t levelId, uint32_t totalScore, uint32_t reanimateKills,
                               const RosterHasType& hasType);

}  // namespace Vulmoth
