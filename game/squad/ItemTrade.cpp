// The item trade's rules.
#include "game/squad/ItemTrade.h"

#include <utility>

#include "engine/gfx/GWList.h"
#include "engine/gfx/GWNode.h"
#include "engine/gfx/GWTypeId.h"
#include "game/units/Character.h"
#include "game/units/Weapon.h"

using namespace GlimmerwickGfx;

namespace Vulmoth {

namespace {

// Swaps one pair of item slots between two units and lists the units that can face each other in a
// trade. SwapChosenPair edits the units' slot arrays in place and resets the pair it used in the
// caller's TradeChoice, so the same choice cannot run twice. The two candidate builders return
// lists of bare pointers, and StepTradeCandidate walks such a list by index. No state is kept here
// between calls.
bool Chosen(const int (&pair)[2]) { return pair[0] >= 0 && pair[0] <= 1 && pair[1] >= 0 && pair[1] <= 1; }

GWRef* HandBone(Character* unit) {
  // The root model is preferred and the body model is the fallback; with neither there is no hand
  // to return.
  GWNode* model = unit->rootModel ? unit->rootModel : unit->bodyModel;
  return model ? model->FindChild(kWeaponHandBone, GW_TYPE_BONE) : nullptr;
}

// The weapon's model into the unit's hand; without a hand it stays out of every tree
// (the weapon still owns it).
void IntoHand(Weapon* weapon, Character* unit) {
  if (!weapon || !weapon->model) return;
  if (GWRef* bone = HandBone(unit)) GWRef::AddChild(bone, weapon->model);
}

}  // namespace

// One kind is swapped per call: with armour and weapons both chosen, the weapons wait for a second
// call.
TradeKind SwapChosenPair(Character* a, Character* b, TradeChoice& choice) {
  if (!a || !b) return TradeKind::kNone;
  TradeKind kind = TradeKind::kNone;
  if (Chosen(choice.armour)) {
    std::swap(a->armour[choice.armour[0]], b->armour[choice.armour[1]]);
    choice.armour[0] = choice.armour[1] = -1;
    kind = TradeKind::kArmour;
  } else if (Chosen(choice.equipment)) {
    Equipment*& slotA = a->equipment[choice.equipment[0]];
    Equipment*& slotB = b->equipment[choice.equipment[1]];
    std::swap(slotA, slotB);
    // Tested after the swap, so slotA already holds what came from b; a unit that received nothing
    // keeps its currentEquipment.
    if (slotA) a->currentEquipment = 0;
    if (slotB) b->currentEquipment = 0;
    choice.equipment[0] = choice.equipment[1] = -1;
    kind = TradeKind::kEquipment;
  } else if (Chosen(choice.weapon)) {
    Weapon*& slotA = a->weapons[choice.weapon[0]];
    Weapon*& slotB = b->weapons[choice.weapon[1]];
    // Both models come off before either goes on, so neither hand carries two at once.
    for (Weapon* w : {slotA, slotB})
      if (w && w->model) GWRef::Detach(w->model);
    // The slots are not swapped yet: slotB is still b's weapon, on its way to a.
    IntoHand(slotB, a);
    IntoHand(slotA, b);
    std::swap(slotA, slotB);
    choice.weapon[0] = choice.weapon[1] = -1;
    kind = TradeKind::kWeapons;
  }
  return kind;
}

std::vector<Character*> RosterTradeCandidates(const std::vector<RosterEntry>& roster) {
  std::vector<Character*> all;
  for (const RosterEntry& e : roster)
    if (e.character) all.push_back(e.character);
  return all;
}

std::vector<Character*> BattleTradeCandidates(const GWList& squad, Character* selected) {
  std::vector<Character*> all;
  if (!selected) return all;
  all.push_back(selected);
  for (const GWList::Node* n = squad.head; n; n = n->next) {
    auto* unit = static_cast<Character*>(n->element);
    if (unit && unit != selected && Character::DistanceToLiving(selected, unit) == 1) all.push_back(unit);
  }
  return all;
}

int StepTradeCandidate(const std::vector<Character*>& candidates, int index, int direction,
                       const Character* otherSide) {
  const int count = static_cast<int>(candidates.size());
  const int step = direction < 0 ? -1 : 1;
  // The walk does not wrap round. With three candidates, index 0 and the other side's unit at 1, a
  // step of +1 returns 2 and a step of -1 returns -1.
  for (int i = index + step; i >= 0 && i < count; i += step)
    if (candidates[static_cast<size_t>(i)] != otherSide) return i;
  return -1;
}

}  // namespace Vulmoth
