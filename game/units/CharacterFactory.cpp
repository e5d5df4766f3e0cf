// Units made by name outside a battle (the roster, recruits, a campaign save's squad),
// and the battle's spawner through which a saved battle's units come back.
#include "game/shell/VulmothApp.h"
#include "game/units/Character.h"
#include "game/units/ItemFactories.h"
#include "game/units/UnitTypes.h"

namespace Vulmoth {
namespace {
BattleUnitSpawner g_spawner = nullptr;
}  // namespace

void SetBattleUnitSpawner(BattleUnitSpawner spawner) { g_spawner = spawner; }
BattleUnitSpawner GetBattleUnitSpawner() { return g_spawner; }

Character* CreateCharacterByName(const char* displayName) {
  const UnitTypeRow* row = FindUnitTypeRow(displayName);
  if (!row) return nullptr;
  Json::Value member;
  if (!FindItemMember(row->statsFile, row->displayName, member)) return nullptr;
  Character* unit = new Character(static_cast<int32_t>(row->type));
  ReadItemMember(*unit, member);
  Character::RefillAP(unit);
  Character::UpdateRevivalTime(unit);
  // The named investigators are named by their callers; everyone else draws a name.
  if (!Character::IsStoryInvestigator(unit) && App()) {
    const std::string name = App()->MakeRandomName();
    if (!name.empty()) unit->SetTypeName(name.c_str());
  }
  return unit;
}

}  // namespace Vulmoth
