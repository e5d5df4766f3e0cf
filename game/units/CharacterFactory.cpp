// Units made by name outside a battle (the roster, recruits, a campaign save's squad),
// and the battle's spawner through which a saved battle's units come back.
#include "engine/framework/GWJson.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Character.h"
#include "game/units/UnitTypes.h"

namespace Vulmoth {
using GlimmerwickFramework::GWJson;

namespace {
BattleUnitSpawner g_spawner = nullptr;
}  // namespace

void SetBattleUnitSpawner(BattleUnitSpawner spawner) { g_spawner = spawner; }
BattleUnitSpawner GetBattleUnitSpawner() { return g_spawner; }

Character* CreateCharacterByName(const char* displayName) {
  const UnitTypeRow* row = FindUnitTypeRow(displayName);
  if (!row) return nullptr;
  GWJson doc;
  if (!doc.Load(row->statsFile) || !GWJson::Has(doc.root, row->displayName)) return nullptr;
  Json::Value member;
  GWJson::Find(member, doc.root, row->displayName);
  Character* unit = new Character(static_cast<int32_t>(row->type));
  if (member.isObject())
    JsonStats::ReadJson(*unit, member);
  else
    unit->ParseKey(member, nullptr);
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
