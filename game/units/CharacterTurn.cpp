// A unit at the start of its side's turn and at the end of a squad member's, finding a
// random tile it can reach, and its list of the opposing units it sees, with the
// distance, the weapon slot that reaches each and whether it can be attacked now.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/framework/GWRand.h"
#include "game/battle/LevelGrid.h"
#include "game/units/UnitActing.h"
#include "game/units/UnitChain.h"
#include "game/units/Weapon.h"

namespace Vulmoth {
using GlimmerwickFramework::GWRand;
using namespace GlimmerwickGfx;

namespace {

constexpr int kRandomTileTries = 5;
// A squad member's reach with a weapon that is not a blade: any distance.
constexpr uint32_t kUnlimitedReach = 255;
// How far a fixed enemy's gun reaches while the level's artillery may be called.
constexpr uint32_t kArtilleryReach = 200;
constexpr uint32_t kNotConsidered = Character::kFlagIncapacitated | Character::kFlagOutOfPlay;

// The opposing side as the battle chains it: its list's first unit, then each one's
// linked unit.
std::vector<Character*> OpposingUnits(const Character* unit) {
  std::vector<Character*> units;
  Level* level = CurrentLevel();
  if (!level) return units;
  const GWList& list = Character::IsPlayerSide(unit) ? level->enemies : level->players;
  Character* first = list.head ? static_cast<Character*>(list.head->element) : nullptr;
  WalkLinkedUnits(first, [&units](Character* u) {
    units.push_back(u);
    return false;
  });
  return units;
}

bool HasEntry(const std::vector<VisibleTarget>& list, const Character* target, int32_t slot) {
  return std::any_of(list.begin(), list.end(),
                     [&](const VisibleTarget& t) { return t.target == target && t.weaponSlot == slot; });
}

bool SeesThrough(const Weapon* weapon) { return weapon && weapon->IndirectAttack == 1; }

bool LineOfSight(const Character* from, const Character* to) {
  const LevelGrid* grid = GridOf(from);
  return !grid || grid->HasLineOfSight(from->tile->x, from->tile->y, to->tile->x, to->tile->y);
}

}  // namespace

// --- The turn. ---

bool Character::StartTurn() {
  if (HP > MinHP && SAN != 0) {
    if (previousAnimState == kAnimKnockedOut)
      PlayState(this, kAnimRevive, true, true);
    else
      PlayState(this, kAnimIdle, true, IsPlayerSide(this));
  }
  flags &= ~kFlagsClearedAtTurnStart;
  reservedAP = aimBonus = actionsThisTurn = 0;
  attacker = nullptr;
  CancelActions();
  RefillAP(this);
  ApplyGasDamage(this);
  ApplyDressingStation(this);
  UpdateTemporaryInsanity(this);
  RefillAP(this);
  // What a spell took from the unit last turn it lacks in this one.
  if (apPenalty != 0) {
    const uint8_t ap = GetAP(this);
    SetAP(this, ap > apPenalty ? static_cast<uint8_t>(ap - apPenalty) : 0, true);
    apPenalty = 0;
  }
  if (HP > MinHP) flags &= ~kFlagTurnDone;
  SetHP(this, HP, false);
  SetAP(this, GetAP(this), false);
  return true;
}

bool Character::UpdateTurn() {
  if ((flags & kFlagTurnDone) && HP > MinHP) {
    if (Level* level = CurrentLevel()) {
      level->RemoveFromTurnQueue(this);
      level->RequeueCharacter(linkedUnit);
    }
    PlayState(this, kAnimIdle, true, false);
    return false;
  }
  if (currentAction) return false;
  actions.clear();
  return true;
}

LevelTile* Character::PickRandomReachableTile(uint8_t n) {
  LevelGrid* grid = GridOf(this);
  if (!grid || !tile) return nullptr;
  const int32_t span = n ? n : 1;
  int32_t x = tile->x;
  int32_t y = tile->y;
  for (int attempt = 0; attempt < kRandomTileTries; ++attempt) {
    const int32_t d = GWRand() % span + 1;
    x += GWRand() % 10 < 5 ? -d : d;
    y += GWRand() % 10 < 5 ? -d : d;
    x = std::min(std::max(x, 0), grid->width - 1);
    y = std::min(std::max(y, 0), grid->height - 1);
    LevelTile* there = grid->GetTile(x, y);
    if (x == tile->x || y == tile->y || !there || there->occupant) continue;
    LevelTile* last = nullptr;
    const uint8_t ap = GetAP(this);
    const uint32_t cost = grid->BuildMovePath(this, ap, 0.0f, tile->x, tile->y, x, y, last);
    if (cost > 0 && cost <= ap) return last;
  }
  return nullptr;
}

// --- Targets. ---

bool Character::EnsureTargetsBuilt(Character* unit) {
  if (!unit || (unit->flags & kFlagTargetsBuilt)) return false;
  unit->flags |= kFlagTargetsBuilt;
  if (IsPlayerSide(unit)) UpdateVisibleTargets(unit);
  return true;
}

bool Character::UpdateVisibleTargets(Character* unit) {
  if (!unit || unit->HP <= unit->MinHP) return false;
  std::vector<VisibleTarget>& list = unit->targets;
  list.clear();
  const bool squad = IsPlayerSide(unit);
  const Weapon* current = unit->CurrentWeapon();
  uint32_t reach = 0;
  if (current) reach = current->IsMelee() ? current->Range : (current->Range >= 1 ? kUnlimitedReach : 0);
  const bool marking = squad && !(unit->flags & kFlagReactionReady) && (unit->flags & kFlagTargetsBuilt);
  const Level* level = CurrentLevel();
  const bool artillery = level && level->artilleryAvailable && (unit->flags & kFlagFixed);

  for (Character* other : OpposingUnits(unit)) {
    if (marking) other->flags |= kFlagOutOfReach;
    if (other->labelNode && other->HP > other->MinHP && !(other->flags & kNotConsidered) && unit->tile &&
        other->tile) {
      const uint32_t distance = TileDistance(unit, other);
      if (squad) {
        if (SeesThrough(current) || LineOfSight(unit, other)) {
          VisibleTarget entry{other, distance, -1, static_cast<uint8_t>(distance <= reach), 0};
          list.push_back(entry);
          if (marking && entry.inRange) other->flags &= ~kFlagOutOfReach;
        }
      } else {
        VisibleTarget entry{other, distance, -1, 0, static_cast<uint8_t>(!(SeesThrough(current) || LineOfSight(other, unit)))};
        const int melee = FindMeleeWeaponSlot(unit);
        if (melee >= 0 && unit->weapons[melee]->Range == distance) {
          entry.weaponSlot = melee;
          entry.inRange = !entry.blocked;
          list.push_back(entry);
        } else {
          for (int slot = 0; slot < 2; ++slot) {
            const Weapon* w = unit->weapons[slot];
            if (w) {
              const uint32_t limit = artillery && !w->IsMelee() ? kArtilleryReach : w->Range;
              if (distance <= limit) {
                // A blade that reaches exactly is the melee slot's business, found above.
                if (w->IsMelee() && w->Range == distance) break;
                entry.weaponSlot = slot;
                entry.inRange = 1;
              }
              if (entry.blocked) entry.inRange = 0;
            }
            if (!HasEntry(list, other, entry.weaponSlot)) list.push_back(entry);
          }
        }
      }
    }
    SetAP(other, GetAP(other), false);
  }

  std::stable_partition(list.begin(), list.end(), [](const VisibleTarget& t) { return t.inRange != 0; });
  const auto inRangeEnd = std::find_if(list.begin(), list.end(), [](const VisibleTarget& t) { return !t.inRange; });
  std::stable_sort(list.begin(), inRangeEnd,
                   [](const VisibleTarget& a, const VisibleTarget& b) { return a.distance < b.distance; });
  // The units it cannot see are dropped, except the last entry, which is always kept: the
  // unit then has someone to walk towards. After each drop the pass goes on from the
  // second entry.
  for (size_t i = 0; list.size() >= 2 && i + 1 < list.size();) {
    if (list[i].blocked) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      i = 1;
    } else {
      ++i;
    }
  }
  return !list.empty();
}

VisibleTarget* Character::GetBestTarget(Character* unit, bool noTieBreak) {
  if (!unit || unit->targets.empty()) return nullptr;
  std::vector<VisibleTarget>& list = unit->targets;
  std::stable_sort(list.begin(), list.end(),
                   [](const VisibleTarget& a, const VisibleTarget& b) { return a.distance < b.distance; });
  if (!noTieBreak && list.size() >= 2 && list[0].distance == list[1].distance && list[1].target &&
      list[0].target && list[1].target->HP < list[0].target->HP)
    return &list[1];
  return &list[0];
}

bool Character::FindVisibleTarget(const Character* unit, const Character* target, VisibleTarget* out) {
  if (!unit) return false;
  for (const VisibleTarget& t : unit->targets) {
    if (t.target != target) continue;
    if (out) {
      out->target = t.target;
      out->distance = t.distance;
      out->inRange = t.inRange;
    }
    return true;
  }
  return false;
}

uint32_t Character::TileDistance(const Character* unit, const Character* other) {
  if (!unit || !other || !unit->tile || !other->tile) return 0;
  const double dx = static_cast<double>(other->tile->x) - unit->tile->x;
  const double dy = static_cast<double>(other->tile->y) - unit->tile->y;
  return static_cast<uint32_t>(std::sqrt(dx * dx + dy * dy) + 0.5);
}

int32_t Character::DistanceToLiving(const Character* unit, const Character* other) {
  if (!unit || unit->HP <= unit->MinHP) return 0x7FFFFFFF;
  return static_cast<int32_t>(TileDistance(unit, other));
}

}  // namespace Vulmoth
