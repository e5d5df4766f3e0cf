// The classes of the unit type table: what object a unit of each class name is. A class
// name without a row makes a plain Character of the row's type.
#pragma once
#include <cstddef>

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

// The classes the game is built with, by the class names of the unit type table: the
// rows the table starts with.
struct NamedUnitClass {
  const char* className;
  UnitClass row;
};
const NamedUnitClass* BuiltInUnitClasses(size_t& count);

// Puts in the row of a class name (a row without a maker takes the class out) and gives
// back the row it replaced, so that a test can restore it.
UnitClass SetUnitClass(const char* className, const UnitClass& row);
// A new unit of the row's class; null only when it cannot be allocated.
Character* MakeUnitOfClass(const UnitTypeRow& row);
// The spawn effect of a unit of the row's class, or null.
GlimmerwickGfx::GWParticleSystemPlugin::GWPluginHolder* UnitSpawnEffect(const UnitTypeRow& row,
                                                                        Character* unit);

}  // namespace Vulmoth
