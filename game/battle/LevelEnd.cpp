// The end of a mission: the campaign's share of a win and the section that follows.
#include <cstdint>

#include "engine/framework/GWAchievementService.h"
#include "game/battle/AISpawnEvent.h"
#include "game/battle/Level.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/battle/Objective.h"
#include "game/frontend/FrontEnd.h"
#include "game/frontend/LevelComplete.h"
#include "game/frontend/LevelDiff.h"
#include "game/frontend/LevelFailed.h"
#include "game/frontend/LoadingScreen.h"
#include "game/shell/Achievements.h"
#include "game/shell/VulmothApp.h"

namespace Vulmoth {

namespace {
GlimmerwickFramework::GWGameSection* MakeAfterVictory(Level::AfterVictory next) {
  switch (next) {
    case Level::AfterVictory::kMainMenu:
      return new FrontEnd();
    case Level::AfterVictory::kDifficultyChoice:
      return new LevelDiff();
    case Level::AfterVictory::kNextMission:
      // The application is already on the next mission.
      return new LoadingScreen(NewBattleSection(App() ? App()->levelId : 0), nullptr);
    case Level::AfterVictory::kResults:
      return new LevelComplete();
  }
  return nullptr;
}
}  // namespace

GlimmerwickFramework::GWGameSection* Level::MakeFailedScreen(uint32_t reasonTextId) {
  return new LevelFailed(reasonTextId);
}

Level::AfterVictory Level::NextAfterVictory(uint32_t levelId) {
  if (levelId == 1) return AfterVictory::kDifficultyChoice;
  if (levelId >= 13 && levelId <= 16) return AfterVictory::kNextMission;
  if (levelId == 17) return AfterVictory::kMainMenu;
  return AfterVictory::kResults;
}

void Level::AddVictoryTallies() {
  VulmothApp* app = App();
  if (!app) return;
  CampaignCounters& c = app->counters;
  c.experienceBeforeMission = c.experience;
  c.experience += experience;
  c.moneyBeforeChange = c.money;
  c.money += money;
  score = score > c.pointsLost ? score - c.pointsLost : 0;
  c.scoreBeforeMission = c.score;
  // Truncated toward zero; a factor the rules file makes negative or not a number adds
  // nothing.
  const double gain = static_cast<double>(score) * static_cast<double>(GameSettings::difficultyFactor);
  c.score += gain > 0.0 && gain < 4294967296.0 ? static_cast<uint32_t>(gain) : 0u;
}

void Level::HandSquadBack() {
  const auto dismiss = [this](Character*& guest) {
    Character* leaving = guest;
    guest = nullptr;
    if (leaving) RemoveCharacter(leaving);
  };
  for (GlimmerwickGfx::GWList::Node* n = spawnEvents.head; n; n = n->next)
    if (auto* event = static_cast<AISpawnEvent*>(n->element)) dismiss(event->cutScene.spawnedUnit);
  for (GlimmerwickGfx::GWList::Node* n = objectives.head; n; n = n->next)
    if (auto* objective = static_cast<Objective*>(n->element)) dismiss(objective->cutScene.spawnedUnit);
  if (GetBattleExits().storeSquad) GetBattleExits().storeSquad();
}

void Level::EndLevel(uint32_t result, uint32_t reasonTextId) {
  SetActive(0);
  if (childSection) childSection->SetActive(0);
  VulmothApp* app = App();
  GlimmerwickFramework::GWGameSection* next = nullptr;
  if (result == 1) {
    next = MakeFailedScreen(reasonTextId);
  } else if (result != 0) {
    return;
  } else {
    battleActive = 0;
    const AfterVictory after = NextAfterVictory(app ? app->levelId : 0);
    if (after == AfterVictory::kDifficultyChoice) {
      // The tutorial moves no tallies.
      GlimmerwickFramework::GWAchievementService::Instance();
      UnlockAchievement(0);
    } else {
      AddVictoryTallies();
      ProcessDeaths();
      if (after == AfterVictory::kNextMission && app) {
        // The next mission's battle becomes the application's current one as it is made:
        // the squad of this one must be back in the roster before.
        HandSquadBack();
        app->PlaySound(3);
        app->SetLevel(app->levelId + 1);
      }
    }
    next = MakeAfterVictory(after);
  }
  if (hud) hud->FadeOutTo(next, 1.0f, true);
}

}  // namespace Vulmoth
