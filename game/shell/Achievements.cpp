// The achievements table and the unlock checks of the tutorial and the level-complete
// screen.
#include "game/shell/Achievements.h"

#include "engine/framework/GWAchievementService.h"

namespace Vulmoth {
namespace {
// Copies a constant table of texts and service identifiers into rows that also carry an unlocked
// flag, and decides which flags a finished mission sets. Row numbers link the parts: the text
// table, the mission table and the constants in Achievements all index the same order, so a row
// moved in one must be moved in the others. UnlockMissionAchievements picks the rows,
// UnlockAchievement sets their flags, and the table is filled during static initialisation.
struct AchievementText {
  const char* title;
  const char* description;
  uint32_t serviceId;
};

// The descriptions are the stored texts; some name a lower score than the one the
// mission check below applies, and the check is what decides.
const AchievementText kRows[Achievements::kCount] = {
    {"Basic Training", "You have completed 'Basic Training'.", 1369752u},
    {"The Battle of Pudding Lane", "You have completed the mission 'The Battle of Pudding Lane'.", 1369812u},
    {"Victor of Battle of Pudding Lane",
     "You have completed the mission 'The Battle of Pudding Lane' with a score of 1100 or more.", 1369862u},
    {"The Raid", "You have completed the mission 'The Raid'.", 1369912u},
    {"Super Raider", "You have completed the mission 'The Raid' with a score of 1100 or more.", 1369942u},
    {"The Many Voices", "You have completed the mission 'The Many Voices'.", 1370022u},
    {"The Many Many Voices", "You have completed the mission 'The Many Voices' with a score of 1100 or more.",
     1370062u},
    {"Burying The Dead", "You have completed the mission 'Burying the Dead'.", 1370122u},
    {"Dead and Buried", "You have completed the mission 'Burying the Dead' with a score of 1100 or more.",
     1370132u},
    {"Death by Gas", "You have completed the mission 'Death by Gas'.", 1370142u},
    {"Death of Gas", "You have completed the mission 'Death by Gas' with a score of 1100 or more.", 1370962u},
    {"The Fire Speaks", "You have completed the mission 'The Fire Speaks'.", 1375882u},
    {"The Fire Shouts", "You have completed the mission 'The Fire Speaks' with a score of 1100 or more.",
     1375892u},
    {"Chess with the Dead", "You have completed the mission 'Chess with the Dead'.", 1375902u},
    {"Draughts with the Dead",
     "You have completed the mission 'Chess with the Dead' with a score of 1100 or more.", 1375912u},
    {"The Thunder Speaks", "You have completed the mission 'The Warning Thunder'.", 1375922u},
    {"The Thunder Roars",
     "You have completed the mission 'The Warning Thunder' with a score of 1100 or more.", 1375932u},
    {"Not Dead But Dreaming", "You have completed the mission 'Not Dead but Dreaming'.", 1375942u},
    {"Dead and Dreaming",
     "You have completed the mission 'Not Dead but Dreaming' with a score of 1100 or more.", 1375952u},
    {"An End to Evil", "You have completed all the missions in the game.", 1375962u},
    {"Cult Hunter",
     "You have completed all the missions in the game and kept the main investigators alive to fight another "
     "day.",
     1375972u},
    {"Cult Finder General",
     "You have completed all the missions in the game with a total score of 10000 or more.", 1375992u},
    {"Miskatonic Alumni",
     "You have completed all the missions in the game, whilst keeping all the main investigators alive and "
     "with a total score of 10000 or more.",
     1376012u},
    {"Minds of Steel", "You have completed all the missions in the game without any unit going insane.",
     1376032u},
    {"Reanimate Slayer", "You have killed 25 Reanimates.", 1376042u},
    {"Reanimate Deanimator", "You have killed 50 Reanimates.", 1376052u},
};

// A completed mission's two rows and the total score its second row needs.
struct MissionRows {
  uint32_t levelId;
  int completedRow;
  int scoreRow;
  // Inclusive, and compared with the campaign's total score rather than the mission's own: level 3
  // unlocks row 4 at 1200 but not at 1199.
  uint32_t scoreThreshold;
};

// Levels 4 and 10 have no rows of their own.
const MissionRows kMissionRows[] = {
    {2, 1, 2, 1100},   {3, 3, 4, 1200},   {5, 5, 6, 1300},     {6, 7, 8, 1500},     {7, 9, 10, 1800},
    {8, 11, 12, 2700}, {9, 13, 14, 3500}, {11, 15, 16, 11500}, {12, 17, 18, 13500},
};

constexpr uint32_t kLastMission = 12;
constexpr uint32_t kFinalScoreThreshold = 40000;
constexpr uint32_t kMainInvestigatorTypes[] = {1, 2, 3, 4, 13};
// Must equal the number of types listed above, since the roster counts as complete only when the
// count reaches exactly this.
constexpr int kMainInvestigatorCount = 5;

// The function-local static is constructed on the first call, so the strings exist even when that
// call comes from a static initialiser.
AchievementInfo* Table() {
  static AchievementInfo rows[Achievements::kCount];
  return rows;
}

// Before main, so that no unlock site can meet an empty table.
[[maybe_unused]] const bool g_AchievementsBuilt = (InitAchievements(), true);
}  // namespace

AchievementInfo* Achievements::Rows() { return Table(); }

void InitAchievements() {
  AchievementInfo* rows = Table();
  for (int i = 0; i < Achievements::kCount; ++i) {
    rows[i].unlocked = 0;
    rows[i].title = kRows[i].title;
    rows[i].description = kRows[i].description;
    rows[i].serviceId = kRows[i].serviceId;
  }
}

void UnlockAchievement(int row) {
  // The service has nothing to be told on this platform, but every unlock obtains it.
  GlimmerwickFramework::GWAchievementService::Instance();
  // The range check comes after the service call, so a row of -1 or 26 still obtains the service
  // but sets no flag.
  if (row < 0 || row >= Achievements::kCount) return;
  AchievementInfo& info = Table()[row];
  if (!info.unlocked) info.unlocked = 1;
}

bool IsAchievementUnlocked(int row) {
  return row >= 0 && row < Achievements::kCount && Table()[row].unlocked != 0;
}

int CountMainInvestigators(const RosterHasType& hasType) {
  // Calling an empty std::function throws, so a missing callback counts as nobody present.
  if (!hasType) return 0;
  int count = 0;
  // Asks once per type, so two members of type 1 add one to the count and the result stays within
  // 0 to 5.
  for (uint32_t type : kMainInvestigatorTypes)
    if (hasType(type)) ++count;
  return count;
}

void UnlockMissionAchievements(uint32_t levelId, uint32_t totalScore, uint32_t reanimateKills,
                               const RosterHasType& hasType) {
  // The two kill ranges do not overlap: a call with 49 kills sets row 24, a call with 50 sets row
  // 25 alone.
  if (reanimateKills >= 25 && reanimateKills <= 49) UnlockAchievement(Achievements::kReanimateSlayer);
  if (reanimateKills >= 50) UnlockAchievement(Achievements::kReanimateDeanimator);

  for (const MissionRows& m : kMissionRows) {
    // A level without an entry, such as 4 or 10, passes through the loop with no row set.
    if (m.levelId != levelId) continue;
    UnlockAchievement(m.completedRow);
    if (totalScore >= m.scoreThreshold) UnlockAchievement(m.scoreRow);
  }

  if (levelId != kLastMission) return;
  // An empty callback gives a count of 0 here, so the two roster rows stay locked while the score
  // row can still be reached.
  const bool allInvestigators = CountMainInvestigators(hasType) == kMainInvestigatorCount;
  if (allInvestigators) UnlockAchievement(Achievements::kCultHunter);
  // With 40000 points and all five investigators, rows 20, 22 and 21 are set; with four of them,
  // only row 21 of these; with 39999 points and all five, only row 20.
  if (totalScore >= kFinalScoreThreshold) {
    if (allInvestigators) UnlockAchievement(Achievements::kMiskatonicAlumni);
    UnlockAchievement(Achievements::kCultFinderGeneral);
  }
}

}  // namespace Vulmoth
