// The level complete screen's figures, the squad's recovery and the way on.
#include "game/frontend/LevelComplete.h"

#include <cstdio>
#include <cstring>

#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "game/frontend/GameComplete.h"
#include "game/shell/Achievements.h"
#include "game/shell/VulmothApp.h"
#include "game/squad/TeamManagement.h"
#include "game/units/Character.h"

using namespace GlimmerwickGfx;

namespace Vulmoth {

namespace {
// Reports a finished mission and readies the squad for the next one. Load fills the figures from
// the campaign counters and then calls RestoreSanity, so the roster is already repaired when the
// screen appears. OnAnimationNotify unlocks achievements at the end of the appearance, and Update
// passes a click on the tick to Confirm, which picks the next screen. All of them read the
// application's levelId, which must still be that of the finished mission.
constexpr uint32_t kLastMainMission = 12;
constexpr uint32_t kFlagsClearedAfterMission =
    Character::kFlagInsane | Character::kFlagPanic | Character::kFlagItemUsed | Character::kFlagFrenzy;

// Five points for each point of POW, so a POW of 10 gives 50. The result has to fit a byte, which
// holds up to a POW of 51 (255).
uint8_t FullSanity(const Character* unit) { return static_cast<uint8_t>(5 * unit->POW); }

// Types 1 to 13 and those from 40 up count as squad members; 14 to 39 do not.
bool IsSquadMember(const Character* unit) {
  return (unit->unitTypeId >= 1 && unit->unitTypeId <= 13) || unit->unitTypeId > 39;
}

// Base and current sanity both take the character's value, so the entry must have a character.
void TakeSanity(RosterEntry& e) { e.sanBase = e.sanCurrent = e.character->SAN; }
}  // namespace

LevelComplete::LevelComplete() : MenuScreen("LEVEL_COMPLETE") {}

void LevelComplete::RestoreSanity(uint32_t finishedLevel) {
  VulmothApp* app = App();
  if (!app) return;
  // After these two levels the entry of type 1 is filled up whatever its sanity is, whereas the
  // loop below helps only those at zero.
  if (finishedLevel == 4 || finishedLevel == 10) {
    if (RosterEntry* first = app->FindRosterEntryByType(1)) {
      Character::SetSanity(first->character, FullSanity(first->character), false);
      TakeSanity(*first);
    }
  }
  for (RosterEntry& e : app->roster) {
    Character* unit = e.character;
    if (!unit) continue;
    // The flags go from every unit in the roster that has a character, even one that IsSquadMember
    // turns down.
    unit->flags &= ~kFlagsClearedAfterMission;
    // Only a sanity of exactly 0 is refilled; a member who ends the mission with 1 keeps 1.
    if (IsSquadMember(unit) && unit->SAN == 0) {
      Character::SetSanity(unit, FullSanity(unit), false);
      Character::SetAP(unit, Character::GetAP(unit), false);
    }
    TakeSanity(e);
  }
}

void LevelComplete::Load() {
  LoadAssets({135, 136, 134, 155, 128, 129, 287});
  FindFadeNodes();
  tickButton = Button("level_comp_tick_button", kTickGreen);
  PlayBackground();

  VulmothApp* app = App();
  const CampaignCounters c = app ? app->counters : CampaignCounters();
  // The campaign keeps each counter's value before the mission was added: the difference
  // is the mission's share.
  const struct {
    const char* label;
    uint32_t textId;
    const char* numberPanel;
    // Signed, so that a loss can be shown: 500 money after 800 before gives -300.
    int32_t value;
  } figures[] = {
      {"level_comp_text", 0x2008C, nullptr, 0},
      {"level_comp_text_invlost", 0x20089, "level_comp_text_invlost_num",
       static_cast<int32_t>(c.investigatorsLost)},
      {"level_comp_text_enemy", 0x2008B, "level_comp_text_enemy_num", static_cast<int32_t>(c.enemiesKilled)},
      {"level_comp_text_xp", 0x20088, "level_comp_text_xp_num",
       static_cast<int32_t>(c.experience - c.experienceBeforeMission)},
      {"level_comp_text_money", 0x2008A, "level_comp_text_money_num",
       static_cast<int32_t>(c.money - c.moneyBeforeChange)},
      {"level_comp_text_levelscore", 0x2008E, "level_comp_text_levelscore_num",
       static_cast<int32_t>(c.score - c.scoreBeforeMission)},
      {"level_comp_text_totalscore", 0x2008D, "level_comp_text_totalscore_num",
       static_cast<int32_t>(c.score)},
  };
  for (const auto& f : figures) {
    ShowText(dynamic_cast<GWTextPanel2D*>(loader.FindAsset(GW_TYPE_TEXT_PANEL_2D, f.label)), f.textId);
    if (!f.numberPanel) continue;
    // The longest value, -2147483648, takes 11 characters and the terminator, so 16 are enough.
    char number[16];
    std::snprintf(number, sizeof number, "%d", f.value);
    if (auto* panel = dynamic_cast<GWTextPanel2D*>(loader.FindAsset(GW_TYPE_TEXT_PANEL_2D, f.numberPanel)))
      panel->SetText(number);
  }
  for (const char* marker : {"object_select", "object_select01", "object_select02", "object_select03"})
    if (auto* s = dynamic_cast<GWSprite2D*>(loader.FindAsset(GW_TYPE_SPRITE_2D, marker)))
      if (s->GetName() && std::strcmp(s->GetName(), marker) == 0) s->nodeFlags |= GW_NODE_HIDDEN;

  RestoreSanity(app ? app->levelId : 0);
  SetActive(false);
  GWGameSection::Load();
}

uint32_t LevelComplete::OnAnimationNotify(uint32_t startTime, uint32_t time, uint32_t event,
                                          GWAnimationSet* set) {
  const uint32_t answer = MenuScreen::OnAnimationNotify(startTime, time, event, set);
  VulmothApp* app = App();
  if (event == 3 && set == appearAnimation && app) {
    // The achievements code gets a yes-or-no question about a unit type instead of the roster
    // itself; the answer is yes when some entry has that type.
    UnlockMissionAchievements(
        app->levelId, app->counters.score, app->counters.reanimateKills,
        [app](uint32_t type) { return app->FindRosterEntryByType(static_cast<int32_t>(type)) != nullptr; });
  }
  return answer;
}

void LevelComplete::Confirm() {
  VulmothApp* app = App();
  if (app) app->PlaySound(3);
  // Without an application the level can't be known, and the way on is the hub.
  if (app && app->levelId == kLastMainMission)
    Leave(new GameComplete());
  else
    Leave(new TeamManagement());
}

bool LevelComplete::Update() {
  if (childSection && childSection->Update()) return true;
  if (!PickButton({tickButton})) return false;
  Confirm();
  ClearInput();
  return true;
}

}  // namespace Vulmoth
