// The roster's entries and the application's operations on them.
#include "game/shell/Roster.h"

#include <cstring>

#include "game/battle/Level.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Armour.h"
#include "game/units/Character.h"
#include "game/units/Equipment.h"
#include "game/units/UnitClasses.h"
#include "game/units/UnitTypes.h"
#include "game/units/Weapon.h"

namespace Vulmoth {

RosterEntry RosterEntryFor(Character* character) {
  RosterEntry e;
  e.character = character;
  if (!character) return e;
  e.maxHPBase = e.maxHPCurrent = character->MaxHP;
  e.intBase = e.intCurrent = character->INT;
  e.dexBase = e.dexCurrent = character->DEX;
  e.strBase = e.strCurrent = character->STR;
  e.powBase = e.powCurrent = character->POW;
  e.sanBase = e.sanCurrent = character->SAN;
  for (int i = 0; i < RosterEntry::kSkillCount; ++i)
    e.skillBase[i] = e.skillCurrent[i] = character->skills[i];
  return e;
}

int CompareRosterEntriesByType(const RosterEntry& a, const RosterEntry& b) {
  const int32_t ta = a.character ? a.character->unitTypeId : 0;
  const int32_t tb = b.character ? b.character->unitTypeId : 0;
  return ta < tb ? -1 : 1;
}

namespace {
template <class Item>
void Install(Item*& slot, const Item* own) {
  delete slot;
  slot = own ? new Item(*own) : nullptr;
}
}  // namespace

Character* CopySquadMemberForRoster(const Character& unit) {
  const UnitTypeRow* row =
      unit.unitTypeId > 0 ? UnitTypeRowById(static_cast<uint32_t>(unit.unitTypeId)) : nullptr;
  Character* copy = row ? MakeUnitOfClass(*row) : nullptr;
  if (!copy) copy = new Character(unit.unitTypeId);
  copy->CopyFrom(&unit, nullptr);
  // CopyFrom makes the items again from their definitions; the roster keeps the unit's
  // own, with the charges it used and a pigeon's reset time, so those give way. The
  // battle's item prototypes and models go with the battle: the copies point at neither.
  for (int i = 0; i < 2; ++i) {
    Install(copy->equipment[i], unit.equipment[i]);
    if (copy->equipment[i]) {
      copy->equipment[i]->prototype = nullptr;
      copy->currentEquipment = 0;
    }
    Install(copy->armour[i], unit.armour[i]);
    delete copy->weapons[i];
    copy->weapons[i] = nullptr;
    if (const Weapon* own = unit.weapons[i]) {
      Weapon* w = new Weapon(*own);
      w->model = nullptr;
      w->muzzleNode = nullptr;
      w->prototype = nullptr;
      copy->weapons[i] = w;
    }
  }
  copy->Reset();
  return copy;
}

// --- The application's roster. ---

int32_t VulmothApp::AddRosterEntry(const RosterEntry& entry) {
  if (!entry.character) return -1;
  for (size_t i = 0; i < roster.size(); ++i) {
    RosterEntry& held = roster[i];
    if (!held.character || std::strcmp(held.character->GetName(), entry.character->GetName()) != 0) continue;
    // The same unit handed in again takes its entry's values without being deleted.
    if (held.character != entry.character) delete held.character;
    held = entry;
    return static_cast<int32_t>(i);
  }
  roster.push_back(entry);
  return static_cast<int32_t>(roster.size() - 1);
}

void VulmothApp::RemoveRosterEntry(const Character* character) {
  if (!character) return;
  for (auto it = roster.begin(); it != roster.end(); ++it) {
    if (it->character != character) continue;
    delete it->character;
    roster.erase(it);
    return;
  }
}

void VulmothApp::RemoveFlaggedRosterEntries() {
  std::vector<RosterEntry> kept;
  for (RosterEntry& e : roster) {
    if (e.removeFlag)
      delete e.character;
    else
      kept.push_back(e);
  }
  roster.swap(kept);
}

void VulmothApp::ClearRoster() {
  for (RosterEntry& e : roster) delete e.character;
  roster.clear();
  roster.shrink_to_fit();
}

RosterEntry* VulmothApp::FindRosterEntryByType(int32_t unitTypeId) {
  for (RosterEntry& e : roster)
    if (e.character && e.character->unitTypeId == unitTypeId) return &e;
  return nullptr;
}

int32_t VulmothApp::StoreSquadMember(const Character& unit) {
  return AddRosterEntry(RosterEntryFor(CopySquadMemberForRoster(unit)));
}

void VulmothApp::StoreSquadFromLevel() {
  if (!currentLevel) return;
  for (GlimmerwickGfx::GWList::Node* n = currentLevel->players.head; n; n = n->next)
    if (const Character* unit = static_cast<const Character*>(n->element)) StoreSquadMember(*unit);
}

}  // namespace Vulmoth
