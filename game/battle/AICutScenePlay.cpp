// How the scenes with a guest, a spawn message or an animation play out: the guest made on
// its start tile walks in for its lines and out again, the boss's entrance is waited for,
// the set piece's animation plays with the camera on it, and the mission moves on to its
// next objective when an objective's scene ends. A scene never waits for a walk that was
// not started or a unit that has left: it goes on at once, so the battle cannot stall.
#include <algorithm>

#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWNode.h"
#include "engine/gfx/GWVector3.h"
#include "game/battle/AICutScene.h"
#include "game/battle/AISpawnMessageCutScene.h"
#include "game/battle/GridQueries.h"
#include "game/battle/Level.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/battle/Objective.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Character.h"

namespace Vulmoth {
using GlimmerwickGfx::GWVector3;

namespace {
constexpr uint8_t kGuestAP = 100;
constexpr float kEntranceShakeSeconds = 5.0f;

Level* Current() { return App() ? App()->currentLevel : nullptr; }

// The camera travels to the tile (it is not placed there at once).
void LookAtTile(Level* level, const LevelTile* tile) {
  if (level && tile && level->camera) level->FocusCameraOnPoint(tile);
}

Character* FindByType(Level* level, int32_t type) { return level && type ? level->FindCharacterByType(type) : nullptr; }

void FindSpeakers(Level* level, std::vector<AICutSceneStep>& steps) {
  for (AICutSceneStep& step : steps) step.speaker = FindByType(level, step.portraitType);
}

void SetBattleActive(uint8_t active) {
  if (Level* level = Current()) level->battleActive = active;
}
}  // namespace

// ---- The objective's scene (and the start dialog) ----

Character* AIObjectiveCutScene::MakeGuest(bool scripted) {
  Level* level = Current();
  if (!level || !startTile) return nullptr;
  // A unit standing on the start tile keeps it: the guest comes in beside it.
  LevelTile* at = startTile->occupant ? FindNearestFreeTile(startTile) : startTile;
  Character* made = at ? level->SpawnCharacter(at, Character::GetTypeName(guestType)) : nullptr;
  if (!made) return nullptr;
  for (AICutSceneStep& step : steps)
    if (step.portraitType == guestType) step.speaker = made;
  if (level->hud) level->hud->CreateHPLabel(made);
  if (made->rootModel) level->scene.AddNodeTree(made->rootModel);
  if (scripted) {
    Character::ReleaseLabel(made, true);
    Character::SetAP(made, kGuestAP, false);
  }
  return made;
}

bool AIObjectiveCutScene::SendGuest(LevelTile* tile) {
  if (!spawnedUnit || !tile) return false;
  if (spawnedUnit->MoveTo(tile, 0, 0.0f) && spawnedUnit->currentAction &&
      (spawnedUnit->currentAction->kind == CharacterAction::kMove || spawnedUnit->currentAction->kind == CharacterAction::kMoveThenPause))
    return true;
  // An enemy that cannot go falls back to a pause; a guest has no turn to end.
  if (spawnedUnit->currentAction) spawnedUnit->CancelActions();
  return false;
}

bool AIObjectiveCutScene::GuestArrived(GlimmerwickGfx::GWFrameClock& clock) {
  if (!spawnedUnit) return true;
  if (Character::UpdateMovement(spawnedUnit, clock)) return true;
  // The guest may have left the battle during the walk, or the walk been called off.
  return !spawnedUnit || !spawnedUnit->currentAction;
}

void AIObjectiveCutScene::DismissGuest() {
  Character* leaving = spawnedUnit;
  spawnedUnit = nullptr;
  Level* level = Current();
  if (leaving && level) level->RemoveCharacter(leaving);
}

bool AIObjectiveCutScene::AdvanceObjective() {
  Level* level = Current();
  Objective* current = level ? level->currentObjective : nullptr;
  if (!current || current->status != Objective::kStatusDone) return false;
  level->SetCurrentObjective(current->next);
  if (level->currentObjective) return false;
  level->EndLevel(0, 0);
  return true;
}

bool AIObjectiveCutScene::Start() {
  Level* level = Current();
  Character* present = FindByType(level, guestType == kNoGuest ? 0 : guestType);
  FindSpeakers(level, steps);
  if (present || guestType == kNoGuest || !startTile || !level) {
    if (present && startTile && level) level->FocusCameraOnCharacter(present, true);
    return AICutScene::Start();
  }
  running = 1;
  level->battleActive = 0;
  if (!spawnedUnit) spawnedUnit = MakeGuest(scriptedGuest != 0);
  if (spawnedUnit) {
    level->FocusCameraOnCharacter(spawnedUnit, true);
    if (startTile != arrivalTile && SendGuest(arrivalTile)) {
      awaitingGuest = 1;
      return true;
    }
  }
  // No guest to wait for: it could not be made, stands where it speaks or cannot walk.
  if (AICutScene::Start()) return true;
  Stop();
  level->battleActive = 1;
  return false;
}

bool AIObjectiveCutScene::Update(GlimmerwickGfx::GWFrameClock& clock) {
  if (!awaitingGuest || !GuestArrived(clock)) return true;
  awaitingGuest = 0;
  if (spawnedUnit) Character::RefillAP(spawnedUnit);
  if (!steps.empty()) {
    if (!AICutScene::Start()) SetBattleActive(1);
    return true;
  }
  DismissGuest();
  if (AdvanceObjective()) return true;
  finished = 1;
  SetBattleActive(1);
  return true;
}

void AIObjectiveCutScene::OnStepFinished() {
  AICutScene::OnStepFinished();
  if (!steps.empty()) return;
  if (!exitTile || !spawnedUnit) {
    AdvanceObjective();
    return;
  }
  finished = 0;
  SetBattleActive(0);
  if (SendGuest(exitTile)) {
    awaitingGuest = 1;
    return;
  }
  DismissGuest();
  if (AdvanceObjective()) return;
  finished = 1;
  SetBattleActive(1);
}

// ---- The spawn message's scene ----

bool AISpawnMessageCutScene::Start() {
  Level* level = Current();
  if (!level) return AICutScene::Start();
  Character* present = FindByType(level, guestType == kNoGuest ? 0 : guestType);
  if (animatedUnit) {
    running = 1;
    level->battleActive = 0;
    // The wait is for this animation's end, not an earlier one's.
    animatedUnit->animationFinished = 0;
    animatedUnit->PlayAnimation(level->frameClock.now, entranceState, 1.0f, false, true, 1.0f);
    level->StartCameraShake(kEntranceShakeSeconds);
    LookAtTile(level, spawnTile);
    return true;
  }
  if (guestType == kNoGuest || present) {
    if (!AICutScene::Start()) return false;
    LookAtTile(level, spawnTile);
    return true;
  }
  running = 1;
  level->battleActive = 0;
  if (spawnedUnit) {
    if (AICutScene::Start()) {
      FindSpeakers(level, steps);
      LookAtTile(level, spawnTile);
    }
    return true;
  }
  spawnedUnit = MakeGuest(true);
  // Without a guest, Update shows the dialog.
  if (!spawnedUnit) return true;
  if (startTile != arrivalTile) {
    if (!arrivalTile || !IsTileFree(arrivalTile, spawnedUnit)) arrivalTile = FindNearestFreeTile(arrivalTile);
    if (SendGuest(arrivalTile)) {
      awaitingGuest = 1;
      return true;
    }
  }
  AICutScene::Start();
  return true;
}

bool AISpawnMessageCutScene::Update(GlimmerwickGfx::GWFrameClock& clock) {
  Level* level = Current();
  if (animatedUnit) {
    Character* unit = animatedUnit;
    // A unit with no clip for its entrance has nothing to wait for.
    const bool over =
        unit->animState != entranceState || !unit->currentAnimationSet || unit->animationFinished != 0;
    if (!over) return true;
    unit->PlayAnimation(level ? level->frameClock.now : 0, kAnimIdle, 1.0f, true, true, 1.0f);
    animatedUnit = nullptr;
    if (!steps.empty() && AICutScene::Start()) return true;
    finished = 1;
    SetBattleActive(1);
    return true;
  }
  if (awaitingGuest) {
    if (!GuestArrived(clock)) return true;
    awaitingGuest = 0;
    if (!steps.empty() && AICutScene::Start()) return true;
    DismissGuest();
    finished = 1;
    SetBattleActive(1);
    return true;
  }
  if (!spawnedUnit && !steps.empty()) AICutScene::Start();
  return true;
}

void AISpawnMessageCutScene::OnStepFinished() {
  AICutScene::OnStepFinished();
  if (!steps.empty() || !spawnedUnit || !exitTile) return;
  finished = 0;
  SetBattleActive(0);
  if (!IsTileFree(exitTile, spawnedUnit)) exitTile = FindNearestFreeTile(exitTile);
  if (SendGuest(exitTile)) {
    awaitingGuest = 1;
    return;
  }
  DismissGuest();
  finished = 1;
  SetBattleActive(1);
}

// ---- The set piece's animation ----

AIAnimationCutScene::~AIAnimationCutScene() {
  if (animationSet && animationSet->listener == static_cast<GlimmerwickGfx::GWAnimationNotify*>(this))
    animationSet->listener = nullptr;
}

bool AIAnimationCutScene::Update(GlimmerwickGfx::GWFrameClock& clock) {
  if (!animatedNode || !animationSet || played) return true;
  Level* level = Current();
  if (level) level->SetCameraTarget(animatedNode->worldMatrix.GetTranslation(), false);
  animationSet->Bind(animatedNode, 1.0f);
  animationSet->Play(clock.now, 0, 1.0f, static_cast<GlimmerwickGfx::GWAnimationNotify*>(this), -1);
  played = 1;
  refocusUnit = level && level->hud ? level->hud->selectedUnit : nullptr;
  if ((!refocusUnit || !Character::IsPlayerSide(refocusUnit)) && level)
    refocusUnit = level->players.head ? static_cast<Character*>(level->players.head->element) : nullptr;
  // A set that drives nothing of the node never reports its end.
  if (animationSet->boundCount == 0) OnAnimationNotify(clock.now, clock.now, 3, animationSet);
  return true;
}

uint32_t AIAnimationCutScene::OnAnimationNotify(uint32_t, uint32_t, uint32_t event, GlimmerwickGfx::GWAnimationSet*) {
  if (event != 3) return 0;
  finished = 1;
  if (Level* level = Current()) {
    level->battleActive = 1;
    level->FocusCameraOnCharacter(refocusUnit, false);
  }
  return 0;
}

void AIAnimationCutScene::ForgetUnit(const Character* unit) {
  AICutScene::ForgetUnit(unit);
  if (unit && refocusUnit == unit) refocusUnit = nullptr;
}

}  // namespace Vulmoth
