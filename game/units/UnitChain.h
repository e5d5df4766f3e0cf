// A side's units are chained through their linked units. The chain is built without a
// loop, but links are mended as units leave the battle and come back from saves: a walk
// meets each unit once, and a chain that comes back to a unit already met ends there.
#pragma once
#include <algorithm>
#include <vector>

#include "game/units/Character.h"

namespace Vulmoth {

// Calls visit(unit) for `first` and then each linked unit, each unit once, until visit
// answers true; returns the unit it stopped at, or null when the chain ran out.
template <class Visit>
Character* WalkLinkedUnits(Character* first, Visit visit) {
  std::vector<const Character*> met;
  for (Character* unit = first; unit; unit = unit->linkedUnit) {
    if (std::find(met.begin(), met.end(), unit) != met.end()) return nullptr;
    met.push_back(unit);
    if (visit(unit)) return unit;
  }
  return nullptr;
}

}  // namespace Vulmoth
