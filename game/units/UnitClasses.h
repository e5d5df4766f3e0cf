// The classes of the unit type table: what object a unit of each class name is. A class
// the table names whose code does not exist yet has no row, and its units are made as a
// plain Character of the row's type; the classes add their rows here.
#pragma once
#include "engine/gfx/GWPluginHolder.h"

namespace Vulmoth {

class Character;
struct UnitTypeRow;

struct UnitClass {
  // A new object of the class (its constructor sets its name and type), or null.
  Character* (*make)() = nullptr;
  // The holder of the effect the class plays from its spawn on, or null for none.
  GlimmerwickGfx::GWParticleSystemPlugin::GWPluginHolder* (*spawnEffect)(Character* unit) = nullptr;
};

// Puts in the row of a class name (a row without a maker takes the class out) and gives
// back the row it replaced, so that a test can restore it.
UnitClass SetUnitClass(const char* className, const UnitClass& row);
// A new unit of the row's class; null only when it cannot be allocated.
Character* MakeUnitOfClass(const UnitTypeRow& row);
// The spawn effect of a unit of the row's class, or null.
GlimmerwickGfx::GWParticleSystemPlugin::GWPluginHolder* UnitSpawnEffect(const UnitTypeRow& row,
                                                                        Character* unit);

}  // namespace Vulmoth
