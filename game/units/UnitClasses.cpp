// The class rows by class name.
#include "game/units/UnitClasses.h"

#include <map>
#include <new>
#include <string>

#include "game/units/Character.h"
#include "game/units/UnitTypes.h"

namespace Vulmoth {
namespace {
// Keys are copied into strings, and a name listed twice would keep its later row.
std::map<std::string, UnitClass> BuiltInRows() {
  std::map<std::string, UnitClass> rows;
  size_t count = 0;
  const NamedUnitClass* classes = BuiltInUnitClasses(count);
  for (size_t i = 0; i < count; ++i) rows[classes[i].className] = classes[i].row;
  return rows;
}

// Filled on the first call and then shared by reference, so a row changed through SetUnitClass is
// seen by the next lookup.
std::map<std::string, UnitClass>& Rows() {
  static std::map<std::string, UnitClass> rows = BuiltInRows();
  return rows;
}

// The pointer leads into the map and holds until that row is erased.
const UnitClass* RowOf(const UnitTypeRow& row) {
  auto it = Rows().find(row.className);
  return it == Rows().end() ? nullptr : &it->second;
}
}  // namespace

UnitClass SetUnitClass(const char* className, const UnitClass& row) {
  UnitClass old;
  auto it = Rows().find(className);
  if (it != Rows().end()) {
    old = it->second;
    Rows().erase(it);
  }
  // Rows without a maker are not stored, which lets MakeUnitOfClass call make unchecked. Restoring
  // the empty row returned for a new name takes that name out again.
  if (row.make) Rows()[className] = row;
  return old;
}

Character* MakeUnitOfClass(const UnitTypeRow& row) {
  const UnitClass* c = RowOf(row);
  return c ? c->make() : new (std::nothrow) Character(static_cast<int32_t>(row.type));
}

// Null covers both a class without a row and a row without an effect.
GlimmerwickGfx::GWParticleSystemPlugin::GWPluginHolder* UnitSpawnEffect(const UnitTypeRow& row,
                                                                        Character* unit) {
  const UnitClass* c = RowOf(row);
  return c && c->spawnEffect ? c->spawnEffect(unit) : nullptr;
}

}  // namespace Vulmoth
