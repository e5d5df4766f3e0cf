// The squad between missions: one entry per member, holding the member's unit and its
// statistics and skills twice, as the member came back from its last mission (base) and
// with the points the player has bought since (current). Missions start from it, the
// squad screens edit it and campaign saves carry it.
#pragma once
#include <cstdint>

namespace Vulmoth {

class Character;

struct RosterEntry {
  static constexpr int kSkillCount = 12;

  uint8_t removeFlag = 0;  // 1: removed by the next RemoveFlaggedRosterEntries
  int32_t maxHPBase = 0;
  int32_t maxHPCurrent = 0;
  int32_t intBase = 0;
  int32_t intCurrent = 0;
  int32_t dexBase = 0;
  int32_t dexCurrent = 0;
  int32_t strBase = 0;
  int32_t strCurrent = 0;
  int32_t powBase = 0;
  int32_t powCurrent = 0;
  int32_t sanBase = 0;
  int32_t sanCurrent = 0;
  int32_t skillBase[kSkillCount] = {};
  int32_t skillCurrent[kSkillCount] = {};
  Character* character = nullptr;  // owned by the roster once the entry is in it
};

// An entry for a unit whose base and current values are both the unit's own, as the
// roster takes a member that comes back from a mission or is hired.
RosterEntry RosterEntryFor(Character* character);

// -1 when a's unit type is below b's, else 1 (never 0): the order in which a mission
// places the squad. Sort with `CompareRosterEntriesByType(a, b) < 0` as the less-than.
int CompareRosterEntriesByType(const RosterEntry& a, const RosterEntry& b);

// A copy of a battle unit for the roster: a new unit of its type's class with its numbers and
// copies of its own items, weapons without their models, tied to nothing of the battle
// (no tile, model, label or item prototype), so it outlives the battle. The caller owns it.
Character* CopySquadMemberForRoster(const Character& unit);

}  // namespace Vulmoth
