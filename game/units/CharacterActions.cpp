// What a unit does in battle: its queue of actions (attacks, moves, pauses), the
// per-frame step that turns and walks it tile by tile or starts its attack, the end of an
// action with its costs, and a dead unit taken out of play.
#include <algorithm>
#include <cmath>

#include "engine/framework/GWRand.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/framework/GWFrameClock.h"
#include "engine/gfx/GWNode.h"
#include "game/battle/GridQueries.h"
#include "game/battle/LevelGrid.h"
#include "game/shell/VulmothApp.h"
#include "game/units/UnitActing.h"
#include "game/units/Weapon.h"

namespace Vulmoth {
using GlimmerwickFramework::GWRand;
using namespace GlimmerwickGfx;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTurnRate = 6.0f;            // of the remaining turn, a second
constexpr float kArrivedSquared = 0.1f;      // world units squared from the next tile
constexpr float kEndsAtOnce = 1000.0f;       // a pause played this fast ends at the next update
constexpr int kFootstepChance = 15;          // in 100, a step
constexpr uint32_t kMaxReanimateKills = 0x3FFFFFFF;

// The angle moved by whole turns to lie within half a turn of `around`.
float Near(float angle, float around) {
  if (!std::isfinite(angle) || !std::isfinite(around)) return angle;
  while (angle - around > kPi) angle -= 2.0f * kPi;
  while (around - angle > kPi) angle += 2.0f * kPi;
  return angle;
}

// The yaw that faces the horizontal direction (dx, dy): 0 faces -y.
float YawTowards(float dx, float dy) {
  Normalize2D(dx, dy);
  return std::atan2(dx, -dy);
}

// The root model turned by the unit's yaw, at its scale, standing at the point.
void PlaceRoot(Character* unit, const GWVector3& at) {
  if (!unit->rootModel) return;
  GWMatrix44 turn;
  turn.SetRotationZ(unit->yaw);
  GWMatrix44& local = unit->rootModel->GetLocalMatrixForWrite();
  GWMatrix44::PostScale(local, turn, GWVector3(unit->Scale, unit->Scale, unit->Scale));
  local.SetTranslation(at);
}

GWVector3 TilePoint(const LevelTile* tile) {
  return GWVector3(tile->position[0], tile->position[1], tile->position[2]);
}

// The step-sound slot of the creatures that have one, -1 for the others.
int FootstepSlot(int32_t type) {
  if (type >= 31 && type <= 33) return 38;
  if (type >= 26 && type <= 30) return 30;
  if (type == 36) return 36;
  if (type == 38 || type == 39) return 33;
  if (type == 34) return 41;
  if (type == 35) return 42;
  return -1;
}

void PlayIndicator(LevelCharacterHUD* hud, GWAnimationSet* set) {
  if (!hud || !set || !hud->attackIndicator) return;
  set->Bind(hud->attackIndicator, 1.0f);
  // The interface draws its nodes on its own clock; started on the battle's, which stands
  // still through every pause, the veil would leap to its end at once.
  set->Play(hud->frameClock.now, 0, 1.0f, nullptr, -1);
}

// The camera turns to the unit unless it is on it already.
void FollowWithCamera(Level* level, Character* unit) {
  if (level && level->cameraUnit != unit) level->FocusCameraOnCharacter(unit, false);
}

void HideTree(GWNode* node) {
  if (!node) return;
  node->nodeFlags |= GW_NODE_HIDDEN;
  GWNode::SetFlagsRecursive(node->firstChild, GW_NODE_HIDDEN);
}

uint8_t Less(uint8_t ap, uint32_t cost) { return ap > cost ? static_cast<uint8_t>(ap - cost) : 0; }

}  // namespace

// --- The queue. ---

void Character::AppendAction(uint32_t kind, Character* targetUnit, LevelTile* targetTile) {
  CharacterAction action;
  action.kind = kind;
  action.targetUnit = targetUnit;
  action.targetTile = targetTile;
  actions.push_back(action);
  currentAction = &actions.back();
}

void Character::AdvanceActions() {
  currentAction = nullptr;
  if (!actions.empty()) actions.erase(actions.begin());
  if (!actions.empty()) currentAction = &actions.back();
}

void Character::CancelActions() {
  actions.clear();
  currentAction = nullptr;
  if (HP > MinHP && !(flags & kFlagIncapacitated)) PlayState(this, kAnimIdle, true, false);
}

// --- Queueing. ---

bool Character::Attack(Character* target, uint8_t apCost, float) {
  if (!CurrentWeapon()) return false;
  QueueAttack(target, apCost);
  return true;
}

bool Character::QueueAttack(Character* target, uint8_t apCost) {
  flags &= ~kFlagNextTileReached;
  if (!target || apCost > GetAP(this)) {
    flags |= kFlagTurnDone;
    return false;
  }
  target->flags |= kFlagBeingAttacked;
  target->attacker = this;
  LevelCharacterHUD* hud = CurrentHUD();
  PlayIndicator(hud, hud ? hud->attackBegin : nullptr);
  FollowWithCamera(CurrentLevel(), this);
  reservedAP = apCost;
  AppendAction(CharacterAction::kAttack, target, nullptr);
  return true;
}

bool Character::MoveTo(LevelTile* goal, uint8_t apBudget, float stopDistance) {
  if (!goal || (flags & kFlagFixed) || !tile) return false;
  flags &= ~(kFlagTurnDone | kFlagNextTileReached);
  const uint8_t budget = apBudget ? apBudget : GetAP(this);
  LevelGrid* grid = GridOf(this);
  LevelTile* last = nullptr;
  const uint32_t cost = grid ? grid->BuildMovePath(this, budget, stopDistance, tile->x, tile->y, goal->x, goal->y, last) : 0;
  // Whatever is queued next starts from where the unit stands.
  nextTile = tile;
  if (cost != 0 && cost <= GetAP(this) && last && last != tile) {
    FaceTowards(this, TilePoint(grid->path.front()));
    PlayState(this, kAnimWalk, true, false);
    AppendAction(CharacterAction::kMove, nullptr, last);
    Level* level = CurrentLevel();
    FollowWithCamera(level, this);
    if (level) level->ClearSpellEffects(this);
    return true;
  }
  // An enemy that cannot go anywhere still ends its turn, through a pause.
  if (!IsPlayerSide(this)) {
    QueueDelay(kEndsAtOnce);
    return true;
  }
  return false;
}

bool Character::MoveToAndPause(LevelTile* goal, uint8_t apBudget) {
  if (!MoveTo(goal, apBudget, 0.0f) || !currentAction) return false;
  FollowWithCamera(CurrentLevel(), this);
  currentAction->kind = CharacterAction::kMoveThenPause;
  return true;
}

bool Character::QueueDelay(float speed) {
  PlayState(this, kAnimPause, false, false, speed);
  AppendAction(CharacterAction::kPause, nullptr, nullptr);
  return true;
}

// --- The per-frame step. ---

bool Character::UpdateMovement(Character* unit, GWFrameClock& clock) {
  if (!unit || !unit->currentAction) return false;
  const float dt = clock.paused ? 0.0f : clock.frameSeconds;
  CharacterAction* action = unit->currentAction;
  Level* level = CurrentLevel();
  if (level && IsPlayerSide(unit)) level->playersBusy = 1;

  if (action->kind == CharacterAction::kAttack) {
    if (action->started) return false;
    action->started = 1;
    if (action->targetUnit && action->targetUnit->tile) FaceTowards(unit, TilePoint(action->targetUnit->tile));
    PlayState(unit, kAnimAttack, false, false);
    if (level) level->FocusCameraOnCharacter(unit, false);
    return false;
  }
  if (action->kind != CharacterAction::kMove && action->kind != CharacterAction::kMoveThenPause) return false;
  if (!unit->tile) return false;
  if (level) {
    level->refocusUnit = unit;
    level->ResetCameraZoom();
  }
  LevelGrid* grid = GridOf(unit);
  if (!unit->nextTile) unit->nextTile = unit->tile;

  if (unit->flags & kFlagNextTileReached) {
    unit->flags &= ~kFlagNextTileReached;
    LevelTile* reached = unit->nextTile;
    if (reached != unit->tile) {
      const uint32_t cost = grid ? grid->StepCost(unit->tile, reached) : 0;
      SetAP(unit, Less(GetAP(unit), cost), false);
      if (unit->tile->occupant == unit) unit->tile->occupant = nullptr;
      unit->tile = reached;
      reached->occupant = unit;
    }
    if (!grid || !grid->HasPathStepsLeft()) {
      SetAP(unit, GetAP(unit), false);
      unit->OnActionFinished();
      if (unit->rootModel) {
        unit->rootModel->GetLocalMatrixForWrite().SetTranslation(TilePoint(unit->tile));
      }
      return true;
    }
    grid->AdvancePathCursor();
    LevelTile* step = grid->GetPathTile();
    unit->yaw = unit->targetYaw;
    unit->targetYaw = Near(YawTowards(step->position[0] - unit->tile->position[0],
                                      step->position[1] - unit->tile->position[1]),
                           unit->yaw);
    ApplyGasDamage(unit);
    const int footstep = FootstepSlot(unit->unitTypeId);
    if (footstep >= 0 && GWRand() % 100 < kFootstepChance && level) level->PlaySoundIfIdle(footstep, false);
    if (unit->HP <= unit->MinHP) {
      SetAP(unit, GetAP(unit), false);
      if (level) level->RemoveDeadEnemies();
      unit->CancelActions();
      return true;
    }
    const bool cover = (unit->tile->terrain == kTerrainTrench) != (step->terrain == kTerrainTrench);
    PlayState(unit, cover ? kAnimCover : kAnimWalk, !cover, false);
    unit->nextTile = step;
  }

  // Without a model to carry there is no way to walk: the unit is at each tile at once.
  if (!unit->rootModel) {
    unit->flags |= kFlagNextTileReached;
    return false;
  }
  const GWVector3 at = unit->rootModel->GetLocalMatrix().GetTranslation();
  const GWVector3 delta = TilePoint(unit->nextTile) - at;
  if (delta.x * delta.x + delta.y * delta.y <= kArrivedSquared) {
    unit->flags |= kFlagNextTileReached;
    return false;
  }
  unit->yaw += kTurnRate * dt * (unit->targetYaw - unit->yaw);
  unit->targetYaw = Near(unit->targetYaw, unit->yaw);
  const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
  const float step = std::min(std::max(unit->WalkDistanceSpeed * GameSettings::gameSpeed * dt, 0.0f), length);
  const float k = step / length;
  PlaceRoot(unit, at + GWVector3(delta.x * k, delta.y * k, delta.z * k));
  unit->flags &= ~kFlagNextTileReached;
  return false;
}

// --- The end of an action. ---

void Character::OnActionFinished() {
  UpdateVisibleTargets(this);
  if (reservedAP != 0) {
    SetAP(this, Less(GetAP(this), reservedAP), false);
    reservedAP = 0;
  }
  Level* level = CurrentLevel();
  if (CharacterAction* action = currentAction) {
    ++actionsThisTurn;
    if (Character* target = action->targetUnit) {
      target->flags &= ~kFlagBeingAttacked;
      target->attacker = nullptr;
    }
    if (action->kind == CharacterAction::kAttack) {
      LevelCharacterHUD* hud = CurrentHUD();
      PlayIndicator(hud, hud ? hud->attackEnd : nullptr);
      if (flags & kFlagReactionShot) {
        if (level) level->RemoveFromTurnQueue(this);
        flags = (flags & ~(kFlagReactionShot | kFlagReactionReady)) | kFlagTurnDone;
      }
      if (Weapon* weapon = CurrentWeapon()) {
        if (!IsPlayerSide(this)) {
          // Next time an enemy opens with a weapon that reaches, if it has one.
          if (weapons[0] && !weapons[0]->IsMelee())
            SelectWeaponSlot(0, false);
          else if (weapons[1] && !weapons[1]->IsMelee())
            SelectWeaponSlot(1, false);
        } else if (weapon->IsSpell()) {
          const int32_t cost = DrawRange(weapon->SanityCostMin, weapon->SanityCostMax);
          SetSanity(this, static_cast<uint8_t>(std::max(SAN - cost, 0)), true);
        }
        // The pigeon has to fly home before it can be sent again.
        if (weapon->IsPigeon() && weapon->prototype) weapon->ResetTime = weapon->prototype->ResetTime;
      }
      PlayState(this, kAnimIdle, true, true);
      aimBonus = 0;
    } else if (action->kind == CharacterAction::kMoveThenPause) {
      CancelActions();
      QueueDelay(kEndsAtOnce);
    } else {
      PlayState(this, kAnimIdle, true, true);
    }
  } else {
    PlayState(this, kAnimIdle, true, true);
  }
  AdvanceActions();
  if (level && level->refocusUnit) {
    level->FocusCameraOnCharacter(level->refocusUnit, false);
    level->refocusUnit = nullptr;
  }
  if (level) level->ResetCameraZoom();
}

// --- Out of play. ---

void Character::RemoveFromLevel(Character* unit) {
  if (!unit) return;
  Level* level = CurrentLevel();
  if (level) {
    GWList& opposing = IsPlayerSide(unit) ? level->enemies : level->players;
    for (GWList::Node* n = opposing.head; n; n = n->next) {
      auto* other = static_cast<Character*>(n->element);
      if (other->currentAction && other->currentAction->targetUnit == unit) other->CancelActions();
    }
  }
  if (unit->unitTypeId >= 26 && unit->unitTypeId <= 29 && App()) {
    uint32_t& kills = App()->counters.reanimateKills;
    kills = std::min(kills + 1, kMaxReanimateKills);
  }
  ReleaseLabel(unit, true);
  if (unit->tile && unit->tile->occupant == unit) unit->tile->occupant = nullptr;
  unit->flags = (unit->flags & ~(kFlagTargetsBuilt | kFlagOutOfReach)) | kFlagDead | kFlagTurnDone;
  for (GWNode* model : {unit->rootModel, unit->headModel, unit->bodyModel}) {
    HideTree(model);
    if (model && unit->currentAnimationSet) unit->currentAnimationSet->Unbind(model);
  }
  if (!level) return;
  const bool wasQueued = level->RemoveFromTurnQueue(unit);
  if (level->sideToMove == 1 && !IsPlayerSide(unit) && (wasQueued || (unit->flags & kFlagDiesAfterAction)))
    level->RequeueCharacter(unit->linkedUnit);
}

}  // namespace Vulmoth
