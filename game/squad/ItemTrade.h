// The item trade between two squad members without its screen: who may be shown on
// either side (the whole roster between missions; in battle the selected unit and the
// members standing next to it), stepping a side through them, and the swap of the slots
// chosen on both sides. A swap exchanges what two slots hold, items or nothing, so every
// item stays with exactly one unit; in battle the weapons' models change hands with them.
#pragma once
#include <cstdint>
#include <vector>

#include "game/shell/Roster.h"

namespace GlimmerwickGfx {
class GWList;
}

namespace Vulmoth {

class Character;

// The slots chosen on each side (0 the first side, 1 the second), -1 for none. The three
// kinds are chosen apart; a swap lets go of the two choices of its own kind only.
struct TradeChoice {
  int weapon[2] = {-1, -1};
  int equipment[2] = {-1, -1};
  int armour[2] = {-1, -1};
};

enum class TradeKind { kNone, kArmour, kEquipment, kWeapons };

// The bone a unit holds its weapon's model under.
constexpr const char* kWeaponHandBone = "BONE_rh";

// Swaps the first kind chosen on both sides, in the order armour, equipment, weapons.
// Equipment that lands in a slot makes its new holder's first equipment slot current; the
// models of swapped weapons move to the other unit's hand (a unit without a model or hand
// bone keeps none shown). kNone, and nothing changed, when no kind is chosen on both
// sides or a side has no unit.
TradeKind SwapChosenPair(Character* a, Character* b, TradeChoice& choice);

// Every roster member, in roster order.
std::vector<Character*> RosterTradeCandidates(const std::vector<RosterEntry>& roster);
// In battle: the selected unit first, then, in the squad list's order, every member one
// tile from it (diagonals too). Only the selected unit when it is down, or none without one.
std::vector<Character*> BattleTradeCandidates(const GlimmerwickGfx::GWList& squad, Character* selected);

// The candidate a side's arrow steps to from `index` (direction -1 or +1), passing over
// the other side's unit; -1 when there is none that way.
int StepTradeCandidate(const std::vector<Character*>& candidates, int index, int direction,
                       const Character* otherSide);

}  // namespace Vulmoth
