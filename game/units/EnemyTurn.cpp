// The enemy's decision. Until units can see, walk and attack, an enemy passes its turn.
#include "game/units/EnemyClasses.h"

namespace Vulmoth {

bool NPC::UpdateTurn() {
  Character::UpdateTurn();
  return true;
}

}  // namespace Vulmoth
