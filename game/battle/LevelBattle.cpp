// The battle's controller, run once a frame from its Tick: a running cut scene plays
// alone; otherwise the dead are taken off and credited, the current objective decides
// victory or defeat, the side that is not moving may fire one reaction shot, the active
// unit acts, and when every unit of the moving side is done the other side's turn starts
// with its turn-start work (and, back at the squad, the carrier pigeon's return and the
// turn save).
#include <string>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWRand.h"
#include "engine/framework/GWTextDatabase.h"
#include "game/battle/AICutScene.h"
#include "game/battle/Level.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/battle/Objective.h"
#include "game/shell/SaveFiles.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Character.h"
#include "game/units/Weapon.h"

namespace Vulmoth {
using GlimmerwickFramework::GWFile;
using GlimmerwickFramework::GWRand;
using GlimmerwickFramework::GWTextDatabase;
using GlimmerwickGfx::GWFrameClock;
using GlimmerwickGfx::GWList;

namespace {
constexpr uint32_t kTutorialLevel = 1;
constexpr uint32_t kTextSquadLost = 0x2007E;
constexpr uint32_t kTextObjectiveFailed = 0x2007F;
constexpr uint32_t kTextPigeonBack = 0x1001F;
constexpr int kSoundPigeonBack = 20;
constexpr int32_t kLeaderType = 1;
constexpr uint32_t kDelayAction = CharacterAction::kPause;

// In the dream levels the squad may all be down and the battle goes on, and enemies bring
// no money.
bool IsDreamLevel(uint32_t level) { return level == 4 || level == 10; }

Character* UnitOf(const GWList::Node* n) { return static_cast<Character*>(n->element); }

// False when the unit has no action at all, so a caller may ask about an idle unit.
bool IsDelaying(const Character* unit) {
  return unit->currentAction && unit->currentAction->kind == kDelayAction;
}

// The extra line an incapacitated unit's pigeon message begins with.
uint32_t IncapacitatedLine(int draw) {
  // The caller draws 0 to 100: 25 to 49 gives the first id, 50 to 74 the second, and the remaining
  // 51 draws fall through to the last.
  if (draw >= 25 && draw < 50) return 0x10002;
  if (draw >= 50 && draw < 75) return 0x10001;
  return 0x10003;
}

const std::string& Text(uint32_t id) { return GWTextDatabase::GetString(id, GWTextDatabase::GetInstance()); }
}  // namespace

int CharacterSide(void* a, void*) { return Character::IsPlayerSide(static_cast<Character*>(a)) ? 1 : -1; }

// The order of the steps matters: deaths come first, so the objective and the counts below are
// taken after the removals, and each step that ends the level returns before a unit can act.
void Level::UpdateBattle(GWFrameClock& clock) {
  if (clock.paused) return;
  if (runningCutScene && !runningCutScene->finished) {
    runningCutScene->Update(clock);
    return;
  }
  // Reached with no cut scene or a finished one; after a finished one the battle goes on in this
  // same frame.
  runningCutScene = nullptr;
  if (!battleActive || !players.count) return;

  ProcessDeaths();
  if (currentObjective) {
    const uint32_t result = currentObjective->Evaluate();
    // Evaluate may itself have ended the battle, so the flag is read again before its result is
    // used.
    if (!battleActive) return;
    if (result == Objective::kStatusFailed) {
      EndLevel(1, kTextObjectiveFailed);
      return;
    }
    if (result == Objective::kStatusDone) {
      // Read before the current objective is replaced. A null next means that the last one is
      // done, which is the victory; otherwise the frame goes on under the new objective.
      Objective* next = currentObjective->next;
      SetCurrentObjective(next);
      if (!next) {
        EndLevel(0, 0);
        return;
      }
    }
  }

  // Quiet means that no reaction shot is under way on either side; ActActiveUnit shows the turn
  // banners only then.
  bool quiet = true;
  uint32_t squadDown = 0, squadDone = 0, enemiesDone = 0;
  for (const GWList::Node* n = allUnits.head; n; n = n->next) {
    const Character* unit = UnitOf(n);
    if (unit->flags & Character::kFlagReactionShot) quiet = false;
    if (Character::IsPlayerSide(unit)) {
      if (unit->flags & Character::kFlagIncapacitated) ++squadDown;
      if (unit->flags & Character::kFlagTurnDone) ++squadDone;
    } else if (unit->flags & Character::kFlagTurnDone) {
      ++enemiesDone;
    }
  }
  // With a squad of four, three down lets the battle go on and the fourth ends it.
  if (squadDown == players.count && !IsDreamLevel(levelNumber)) {
    EndLevel(1, kTextSquadLost);
    return;
  }

  // With no enemies left and the whole squad done, no unit acts in the enemies' turn; the last
  // test below then holds as 0 == 0 and hands the turn straight back.
  const bool nobodyToFight = sideToMove == 1 && squadDone == players.count && !enemies.count;
  if (!nobodyToFight) {
    bool queueReacting = false;
    for (const Character* unit : turnQueue)
      if (unit && (unit->flags & Character::kFlagReactionShot)) queueReacting = true;
    // The tests run left to right, so FireReaction, which changes units and the queue, is not even
    // tried in the tutorial or while a queued unit still has its shot to finish.
    if (levelNumber != kTutorialLevel && !queueReacting && FireReaction()) quiet = false;
    ActActiveUnit(clock, quiet);
    if (sideToMove == 0 && squadDone == players.count) {
      StartEnemyTurn();
      // The enemies' count of units done was taken before their turn began.
      return;
    }
  }
  if (sideToMove == 1 && enemiesDone == enemies.count) StartSquadTurn();
}

// Tries the waiting side in list order and stops at the first unit that fires, so at most one shot
// starts per call. True means that a shot was started and its unit requeued.
bool Level::FireReaction() {
  const GWList& reacting = sideToMove == 0 ? enemies : players;
  for (const GWList::Node* n = reacting.head; n; n = n->next) {
    Character* unit = UnitOf(n);
    if (unit->currentAction || (unit->flags & (Character::kFlagAtObjective | Character::kFlagReactionShot)) ||
        !(unit->flags & Character::kFlagReactionReady) || unit->HP <= unit->MinHP)
      continue;
    const Weapon* weapon = unit->weapons[unit->currentWeapon & 1];
    // Enemies may react with a spell, the squad may not; a pigeon serves neither side.
    if (!weapon || weapon->APcost > Character::GetAP(unit) || weapon->IsPigeon() ||
        (Character::IsPlayerSide(unit) && weapon->IsSpell()))
      continue;
    if (!Character::UpdateVisibleTargets(unit)) continue;
    const VisibleTarget* best = Character::GetBestTarget(unit, true);
    if (!best || !best->target || !best->inRange) continue;
    Character* target = best->target;
    const uint32_t distance = best->distance;
    // A negative slot keeps the weapon in hand. Otherwise the slot changes, which is why the
    // weapon is fetched again below.
    if (best->weaponSlot >= 0) unit->SelectWeaponSlot(static_cast<uint8_t>(best->weaponSlot), false);
    weapon = unit->weapons[unit->currentWeapon & 1];
    // Only a shot the rules give some chance of hitting is worth the action points.
    if (!weapon || Character::HitChanceBeforeAim(unit, weapon, target, static_cast<int32_t>(distance)) < 1)
      continue;
    unit->CancelActions();
    // A refused attack ends the search for this frame; the units after this one are not tried.
    if (!unit->Attack(target, weapon->APcost, static_cast<float>(distance))) return false;
    // The shot flag keeps UpdateBattle from starting another reaction while this unit is queued,
    // and makes later frames not quiet.
    unit->flags = (unit->flags & ~Character::kFlagTurnDone) | Character::kFlagReactionShot;
    Character::EnsureTargetsBuilt(unit);
    target->CancelActions();
    RequeueCharacter(unit);
    return true;
  }
  return false;
}

void Level::ActActiveUnit(GWFrameClock& clock, bool quiet) {
  Character* active = GetActiveCharacter();
  if (!active) return;
  if (Character::IsPlayerSide(active)) {
    if (quiet && hud) hud->ShowPlayerTurnBanner();
    Character::UpdateMovement(active, clock);
  } else if (active->UpdateTurn()) {
    if (quiet && hud) hud->ShowEnemyTurnBanner();
    if (!IsDelaying(active)) {
      if (currentObjective && currentObjective->kind == Objective::kSelectCharacter)
        currentObjective->unit = active;
      // Selects only on a change, so the same enemy is not selected anew each frame.
      if (hud && hud->selectedUnit != active) hud->SelectCharacter(active, false);
    }
    Character::UpdateMovement(active, clock);
  }
  if (!quiet && hud && (active->flags & Character::kFlagReactionShot) && !IsDelaying(active))
    hud->ShowOverwatchBanner();
}

void Level::StartEnemyTurn() {
  for (const GWList::Node* n = enemies.head; n; n = n->next) UnitOf(n)->StartTurn();
  // A pass of its own, so that no enemy leaves the list while the loop above walks it.
  RemoveDeadEnemies();
  for (const GWList::Node* n = players.head; n; n = n->next) {
    Character* unit = UnitOf(n);
    // Counts down once per enemy turn: from 2 it goes to 1, then to 0, where the animation plays.
    // A count already at 0 stays there, so it plays once.
    if ((unit->flags & Character::kFlagIncapacitated) && unit->RevivalTime > 0 && --unit->RevivalTime == 0)
      unit->PlayAnimation(frameClock.now, kAnimDeath, 1.0f, false, true, 0.0f);
  }
  for (const GWList::Node* n = players.head; n; n = n->next)
    UnitOf(n)->flags |= Character::kFlagReactionReady;
  // The squad must leave the queue before the empty test below, or that test would not show
  // whether an enemy was queued.
  RemovePlayersFromTurnQueue();
  UpdateSpawners();
  if (enemies.head) RequeueCharacter(UnitOf(enemies.head));
  if (turnQueue.empty()) RequeueFirstAble(enemies);
  // Set last: from the next frame FireReaction takes its shooters from the squad.
  sideToMove = 1;
}

// The mirror of StartEnemyTurn. The queue is filled before the camera looks for the active unit,
// and the save comes last, with the side and queue already those of the new turn.
void Level::StartSquadTurn() {
  TickObjectiveCountdown();
  for (const GWList::Node* n = players.head; n; n = n->next) {
    Character* unit = UnitOf(n);
    unit->StartTurn();
    for (Weapon* weapon : unit->weapons)
      if (weapon && weapon->IsPigeon() && weapon->ResetTime > 0 && --weapon->ResetTime == 0)
        PigeonReturns(unit);
  }
  for (const GWList::Node* n = enemies.head; n; n = n->next)
    UnitOf(n)->flags |= Character::kFlagReactionReady;
  RemoveEnemiesFromTurnQueue();
  sideToMove = 0;
  RequeueCharacter(FindPlayerByType(kLeaderType));
  if (turnQueue.empty()) RequeueFirstAble(players);
  FocusCameraOnCharacter(GetActiveCharacter(), true);
  if (levelNumber != kTutorialLevel) SaveTurn();
}

void Level::PigeonReturns(Character* unit) {
  FocusCameraOnCharacter(unit, true);
  PlaySoundIfIdle(kSoundPigeonBack, false);
  if (!hud) return;
  // A copy, since an incapacitated unit's line is put in front of it. Camera and sound above work
  // without a HUD; the message needs one.
  std::string text = Text(kTextPigeonBack);
  if (unit->flags & Character::kFlagIncapacitated)
    text = Text(IncapacitatedLine(GWRand() % 101)) + " " + text;
  hud->SetMode(LevelCharacterHUD::kModePigeon, text.c_str(), unit);
}

void Level::SaveTurn() {
  VulmothApp* app = App();
  if (!app) return;
  const char* last = SaveFileName(app->campaign, kSaveLastTurn);
  // The copy must come before the save: the other way round, both files would hold the new turn.
  GWFile::CopyFile(last, SaveFileName(app->campaign, kSavePrevLastTurn));
  app->SaveGame(last);
}

void Level::ProcessDeaths() {
  VulmothApp* app = App();
  const GWList::Node* n = allUnits.head;
  while (n) {
    Character* dead = UnitOf(n);
    if (!(dead->flags & Character::kFlagDead)) {
      n = n->next;
      continue;
    }
    ClearSpellEffects(dead);
    // The loss of such a unit ends the walk at once; it adds to no counter, and other dead units
    // wait in the list.
    if (MustSurvive(dead->unitTypeId)) {
      RemoveCharacter(dead);
      LoseMustSurvive();
      return;
    }
    if (Character::IsPlayerSide(dead)) {
      if (app) ++app->counters.investigatorsLost;
    } else {
      // Lets the objective see its unit's death while the unit is still in the battle; the result
      // is dropped here, as UpdateBattle evaluates again after the removals.
      if (currentObjective && currentObjective->unit == dead) currentObjective->Evaluate();
      if (app) ++app->counters.enemiesKilled;
      experience += dead->XPValue;
      score += dead->PointsValue;
      if (!IsDreamLevel(levelNumber)) money += dead->Value;
    }
    RemoveCharacter(dead);
    // The removal relinks the list: the walk starts again from its head.
    n = allUnits.head;
  }
}

bool Level::MustSurvive(int32_t unitType) const {
  // A zero entry is an empty slot and matches no unit, not even one of type 0.
  for (uint32_t type : mustSurvive)
    if (type && type == static_cast<uint32_t>(unitType)) return true;
  return false;
}

void Level::LoseMustSurvive() {
  SetActive(0);
  if (!hud) return;
  hud->SetActive(0);
  hud->FadeOutTo(MakeFailedScreen(kTextSquadLost), 1.0f, true);
}

void Level::RequeueFirstAble(const GWList& list) {
  // Stops as soon as one unit is in the queue; a unit that RequeueCharacter leaves out passes the
  // chance to the next, and the queue may still be empty at the end.
  for (const GWList::Node* n = list.head; n && turnQueue.empty(); n = n->next) RequeueCharacter(UnitOf(n));
}

}  // namespace Vulmoth
