/*
 * Plays the squad's side of a battle by simple rules, one look before each frame. A look first
 * answers an open panel, then waits until the squad is free to act, and then gives at most one
 * order: select a unit, attack, walk, or end the turn. Orders go in as clicks, so their outcome is
 * judged on a later look by comparing the unit's tile and points with those noted at the order.
 * Units with nothing useful left are marked with the turn's number and skipped until it changes,
 * which keeps the player from repeating a fruitless order for ever.
 */
#include "tests/campaign/PolicyPlayer.h"

#include <cstdlib>

#include "engine/gfx/GWList.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "game/battle/GridReach.h"
#include "game/battle/Level.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/battle/Objective.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Character.h"

namespace CampaignTest {
using GlimmerwickGfx::GWList;
using Vulmoth::Character;
using Vulmoth::GridReach;
using Vulmoth::LevelCharacterHUD;
using Vulmoth::LevelTile;
using Vulmoth::Objective;

namespace {
Character* UnitOf(const GWList::Node* n) { return static_cast<Character*>(n->element); }

// Health must be above the unit's own minimum, not just above zero: with MinHP 5, a unit at 5 does
// not count. Null is accepted and counts as not alive.
bool Alive(const Character* unit) {
  return unit && unit->HP > unit->MinHP && !(unit->flags & Character::kFlagDead);
}

bool IsAreaKind(uint32_t kind) {
  return kind == Objective::kReachArea || kind == Objective::kCompleteInX || kind == Objective::kSpawnOn ||
         kind == Objective::kSpawnOff;
}

// The type list ends at its first zero or when full, so an empty list names nobody.
bool Listed(const Objective* o, const Character* unit) {
  for (int i = 0; i < Objective::kUnitTypes && o->unitTypes[i]; ++i)
    if (o->unitTypes[i] == Objective::kAnyone || o->unitTypes[i] == static_cast<uint32_t>(unit->unitTypeId))
      return true;
  return false;
}

// The square orders tiles as the true distance would, without a root: from (1,2) to (4,6) it is 9
// + 16 = 25.
int Squared(const LevelTile* a, const LevelTile* b) {
  const int dx = a->x - b->x, dy = a->y - b->y;
  return dx * dx + dy * dy;
}
}  // namespace

void PolicyPlayer::Press(const GlimmerwickGfx::GWSprite2D* node) {
  if (node) click_(node);
}

bool PolicyPlayer::CanAct(const Character* unit) const {
  constexpr uint32_t kCannotAct = Character::kFlagPanic | Character::kFlagAtObjective |
                                  Character::kFlagIncapacitated | Character::kFlagTurnDone |
                                  Character::kFlagOutOfPlay | Character::kFlagDead;
  return Alive(unit) && unit->tile && !(unit->flags & kCannotAct) && Character::GetAP(unit) > 0;
}

// Answers the open panel with one press and returns true, which ends the look. An attack takes
// several looks: the first asks for more aim, the second confirms, and a third that still finds
// the panel open cancels it.
bool PolicyPlayer::ReadOpenPanel() {
  LevelCharacterHUD* hud = level_->hud;
  switch (hud->mode) {
    case LevelCharacterHUD::kModeCutScene:
    case LevelCharacterHUD::kModeMessage:
    case LevelCharacterHUD::kModePigeon:
      ++linesRead;
      Press(hud->confirmButton);
      return true;
    case LevelCharacterHUD::kModeEndTurn:
      ++turnsEnded;
      Press(hud->confirmButton);
      return true;
    case LevelCharacterHUD::kModeAttack: {
      Character* attacker = level_->GetActiveCharacter();
      Character* target = hud->modeTarget;
      if (!attacker || !target || attackStage_ >= 2) {
        attackStage_ = 0;
        // Marked as spent, or OrderAttack would pick the same target and open the same panel
        // again.
        if (attacker) spent_[attacker] = turn_;
        Press(hud->cancelButton);
        return true;
      }
      if (attackStage_ == 0) {
        // The best chance the points left can buy.
        attackStage_ = 1;
        Press(hud->aimMoreButton);
        return true;
      }
      // The attack as the preview offers it; the next look tells whether it was taken.
      attackStage_ = 2;
      // Noted before the press, so that Decide can later see whether the attack cost anything.
      ordered_ = attacker;
      orderedFrom_ = attacker->tile;
      orderedAP_ = Character::GetAP(attacker);
      ++attacks;
      Press(hud->confirmButton);
      return true;
    }
    case LevelCharacterHUD::kModeItem:
      Press(hud->cancelButton);
      return true;
    case LevelCharacterHUD::kModeObjectives:
      Press(hud->objectivesClose);
      return true;
    case LevelCharacterHUD::kModePause:
      Press(hud->returnButton);
      return true;
    default:
      // With the panel gone the stage starts over, so the next attack begins with the aim again.
      attackStage_ = 0;
      return false;
  }
}

void PolicyPlayer::Decide() {
  LevelCharacterHUD* hud = level_->hud;
  // Once the battle is being left there is nothing more to order.
  if (!hud || hud->nextSection) return;
  if (level_->turnCounter != turn_) {
    turn_ = level_->turnCounter;
    spent_.clear();
  }
  // Comes before the checks below because cut scene lines have to be clicked on while a scene is
  // running, when those checks would return.
  if (ReadOpenPanel()) return;
  if (!level_->IsActive() || !level_->battleActive || level_->runningCutScene || level_->sideToMove != 0 ||
      level_->frameClock.paused)
    return;
  // Waits for running actions to end, since tile and points are compared with the order's only
  // once they have settled.
  for (const GWList::Node* n = level_->players.head; n; n = n->next)
    if (UnitOf(n)->currentAction) return;
  Character* active = level_->GetActiveCharacter();
  // An enemy's reaction shot in the squad's turn: it plays out first.
  if (active && !Character::IsPlayerSide(active)) return;
  // A player who has seen the animations once plays at the fast speed.
  if (!fastAsked_ && Vulmoth::GameSettings::gameSpeed == 1.0f) {
    // Set before the press, so the button is asked for once even if the speed does not change.
    fastAsked_ = true;
    Press(hud->fastForwardButton);
    return;
  }
  // Nobody holds the turn (all panicking, say): the turn can only be ended.
  if (!active) {
    EndTurnOrPass(nullptr);
    return;
  }

  // An order that changed nothing (no step, no point spent): that unit is done.
  if (ordered_) {
    // The unit is looked up in the list first, and its fields are read only if it is still there.
    // A unit ordered at 12 points and now at 9 goes on; one still at 12 on the same tile is spent.
    for (const GWList::Node* n = level_->players.head; n; n = n->next)
      if (UnitOf(n) == ordered_ && ordered_->tile == orderedFrom_ && Character::GetAP(ordered_) == orderedAP_)
        spent_[ordered_] = turn_;
    ordered_ = nullptr;
  }

  const Objective* objective = level_->currentObjective;
  if (objective && objective->kind == Objective::kSelectCharacter) {
    Character* wanted = level_->FindPlayerByType(static_cast<int32_t>(objective->unitType));
    if (wanted && hud->selectedUnit != wanted && CanAct(wanted)) {
      level_->OnUnitClicked(wanted);
      return;
    }
  }

  if (!CanAct(active) || Spent(active)) {
    EndTurnOrPass(active);
    return;
  }
  if (hud->selectedUnit != active) {
    level_->OnUnitClicked(active);
    // A refused selection would otherwise be clicked again on every look.
    if (hud->selectedUnit != active) spent_[active] = turn_;
    return;
  }
  // An attack is tried first, a walk only when none opened. With neither, the unit is spent and
  // the next look passes the turn on.
  if (OrderAttack(active) || OrderWalk(active)) return;
  spent_[active] = turn_;
}

bool PolicyPlayer::Spent(const Character* unit) const {
  auto it = spent_.find(unit);
  return it != spent_.end() && it->second == turn_;
}

// Hands over to the first other unit that can still act and is not spent; only when there is none
// is the end of turn pressed. With null no unit is left out of the search.
void PolicyPlayer::EndTurnOrPass(const Character* active) {
  for (const GWList::Node* n = level_->players.head; n; n = n->next) {
    Character* other = UnitOf(n);
    if (other == active || !CanAct(other) || Spent(other)) continue;
    level_->OnUnitClicked(other);
    // A click the battle did not take leaves that unit out of this turn's plans.
    if (level_->GetActiveCharacter() != other) spent_[other] = turn_;
    return;
  }
  Press(level_->hud->endTurnButton);
}

// Picks the target with the highest hit chance among those in range and affordable, and opens the
// attack panel on it; ReadOpenPanel carries the attack out on the following looks.
bool PolicyPlayer::OrderAttack(Character* unit) {
  Character::UpdateVisibleTargets(unit);
  Character* best = nullptr;
  int32_t bestChance = 0;
  uint32_t bestDistance = 0;
  const uint8_t ap = Character::GetAP(unit);
  for (const Vulmoth::VisibleTarget& seen : unit->targets) {
    Character* enemy = seen.target;
    if (!Alive(enemy) || Character::IsPlayerSide(enemy) || !seen.inRange) continue;
    const Vulmoth::AttackForecast f = level_->hud->ForecastAttack(unit, enemy);
    if (!f.possible || f.cost > ap || f.hitChance < 1) continue;
    // Equal chances go to the nearer target: 60 at distance 3 replaces 60 at distance 5, but 70 at
    // distance 5 beats both.
    if (!best || f.hitChance > bestChance || (f.hitChance == bestChance && seen.distance < bestDistance)) {
      best = enemy;
      bestChance = f.hitChance;
      bestDistance = seen.distance;
    }
  }
  if (!best) return false;
  level_->OnUnitSecondaryClicked(best);
  // False if the click opened no attack panel, so that Decide still tries a walk.
  return level_->hud->mode == LevelCharacterHUD::kModeAttack;
}

bool PolicyPlayer::OrderWalk(Character* unit) {
  LevelTile* goal = Destination(unit);
  if (!goal || goal == unit->tile) return false;
  // Noted before the clicks, which may already change the tile or the points.
  ordered_ = unit;
  orderedFrom_ = unit->tile;
  orderedAP_ = Character::GetAP(unit);
  // The two clicks of a move: the route, then the walk.
  level_->OnTileClicked(goal);
  level_->OnTileClicked(goal);
  ++walks;
  return true;
}

LevelTile* PolicyPlayer::Destination(const Character* unit) const {
  GridReach reach;
  // Flooded without a limit, so the goal may lie further than this turn's points reach.
  reach.Flood(level_->grid, unit, unit->tile->x, unit->tile->y, GridReach::kNoLimit);
  const auto free = [&](const LevelTile* t) { return !t->occupant || t->occupant == unit; };

  const Objective* objective = level_->currentObjective;
  if (objective && IsAreaKind(objective->kind) && objective->areaTiles.count && Listed(objective, unit)) {
    // Already on the objective's area: returning the own tile makes OrderWalk decline, and the
    // unit stays.
    if (objective->IsAreaTile(unit->tile)) return unit->tile;
    for (const GridReach::Reached& r : reach.reached())
      if (free(r.tile) && objective->IsAreaTile(r.tile)) return r.tile;  // cheapest first
  }

  // With no area to head for, the unit closes in on the nearest living enemy; with no such enemy
  // there is no goal.
  const Character* nearest = nullptr;
  uint32_t nearestDistance = 0;
  for (const GWList::Node* n = level_->enemies.head; n; n = n->next) {
    const Character* enemy = UnitOf(n);
    if (!Alive(enemy) || !enemy->tile) continue;
    const uint32_t d = Character::TileDistance(unit, enemy);
    if (!nearest || d < nearestDistance) {
      nearest = enemy;
      nearestDistance = d;
    }
  }
  if (!nearest) return nullptr;
  LevelTile* best = nullptr;
  int bestSquared = 0;
  for (const GridReach::Reached& r : reach.reached()) {
    if (!free(r.tile)) continue;
    const int d = Squared(r.tile, nearest->tile);
    // Only a strictly smaller distance replaces the choice, so of equally near tiles the first
    // reached, the cheaper one, is kept.
    if (!best || d < bestSquared) {
      best = r.tile;
      bestSquared = d;
    }
  }
  return best;
}

}  // namespace CampaignTest
