// The unit's life (construction, copying from a prototype, destruction), its kinds and
// names, its item slots and label, the statistics it takes from the generated tables,
// and its effect accessors and weapon slot.
#include "game/units/Character.h"

#include <cstring>
#include <vector>

#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWCloneOptions.h"
#include "engine/gfx/GWNode.h"
#include "engine/gfx/GWParticleManager.h"
#include "engine/gfx/GWParticleSystem.h"
#include "engine/gfx/GWScene.h"
#include "engine/gfx/GWSprite2D.h"
#include "game/battle/LevelGrid.h"
#include "game/units/BattleContext.h"
#include "game/units/Armour.h"
#include "game/units/Equipment.h"
#include "game/units/ItemFactories.h"
#include "game/units/StatTables.h"
#include "game/units/UnitTypes.h"
#include "game/units/Weapon.h"

namespace Vulmoth {
using namespace GlimmerwickGfx;

namespace {

// Takes the table's systems off the manager that plays them; a table nobody started
// touches no manager (and makes none).
void DetachTable(GWParticleSystemPlugin::GWPluginHolder& holder) {
  GWEffectTableEntry* table = holder.GetTable();
  // The table ends at an entry without a system name. Entries whose system was not made, or whose
  // manager is gone, are passed over until one leads to a living manager; that single call names
  // the whole table, so the search stops there.
  for (GWEffectTableEntry* e = table; e && e->systemName; ++e) {
    if (e->system && GWParticleManager::Exists(e->system->manager)) {
      e->system->manager->DetachEffectTable(table);
      return;
    }
  }
}

// Hides the node and everything below it (its later siblings stay as they are).
void HideSubtree(GWNode* node) {
  if (!node) return;
  node->nodeFlags |= GW_NODE_HIDDEN;
  GWNode::SetFlagsRecursive(node->firstChild, GW_NODE_HIDDEN);
}

// The pointer is taken by reference so that it can be cleared, which keeps a second call from
// releasing the same model twice.
void ReleaseModel(GWNode*& model) {
  if (model) GWRef::Release(model);
  model = nullptr;
}

template <class Item>
void Replace(Item*& slot, Item* item) {
  // Storing the item a slot already holds must not delete it. Otherwise the slot owns its item:
  // the old one is deleted, and a null item leaves the slot empty.
  if (slot == item) return;
  delete slot;
  slot = item;
}

}  // namespace

Character::Character(int32_t typeId) : GWRef(GW_TYPE_ANY), unitTypeId(typeId) { SetTypeName("NoName"); }

Character::~Character() {
  // The effect tables come off their managers first, because the holders they hang on die with
  // this unit.
  DetachTable(bloodEffect);
  DetachTable(deathDust);
  // The tile is freed only if it still names this unit; another may have taken it since.
  if (tile && tile->occupant == this) tile->occupant = nullptr;
  tile = nullptr;
  DeleteItems();
  ReleaseLabel(this, false);
  ReleaseModel(rootModel);
  ReleaseModel(headModel);
  ReleaseModel(bodyModel);
}

// The unit owns all six items. The slots are cleared as they are emptied, so a second call finds
// nothing to delete.
void Character::DeleteItems() {
  for (int i = 0; i < 2; ++i) {
    delete weapons[i];
    weapons[i] = nullptr;
    delete armour[i];
    armour[i] = nullptr;
    delete equipment[i];
    equipment[i] = nullptr;
  }
}

void Character::SetTypeName(const char* name) {
  std::strncpy(displayName, name ? name : "", kNameCapacity - 1);
  // strncpy writes no terminator when the name fills the space, so the last byte is set by hand
  // and longer names are cut.
  displayName[kNameCapacity - 1] = '\0';
}

const char* Character::GetTypeName(int32_t typeId) {
  // Ids of 0 and below are turned away before the cast, which would make a negative one a large
  // positive id.
  const UnitTypeRow* row = typeId > 0 ? UnitTypeRowById(static_cast<uint32_t>(typeId)) : nullptr;
  return row ? row->displayName : "";
}

bool Character::IsPlayerSide(const Character* unit) {
  // The other side is ids 14 to 39: 13 and 40 count as the player's, 14 and 39 do not. Ids of 0
  // and below count as the player's too.
  return unit && (unit->unitTypeId < 14 || unit->unitTypeId > 39);
}

// This range overlaps the other side's, so ids 14 to 25 are human without being the player's.
bool Character::IsHuman(const Character* unit) { return unit && unit->unitTypeId >= 1 && unit->unitTypeId <= 25; }

bool Character::IsStoryInvestigator(const Character* unit) {
  if (!unit) return false;
  const int32_t t = unit->unitTypeId;
  return (t >= 1 && t <= 5) || t == 13;
}

int Character::FindMeleeWeaponSlot(const Character* unit) {
  if (!unit) return -1;
  // When both slots hold a melee weapon, slot 0 wins.
  for (int i = 0; i < 2; ++i)
    if (unit->weapons[i] && unit->weapons[i]->IsMelee()) return i;
  return -1;
}

// A slot number of 2 or more means no weapon in hand and gives null instead of reading past the
// array.
Weapon* Character::CurrentWeapon() const { return currentWeapon < 2 ? weapons[currentWeapon] : nullptr; }

Equipment* Character::CurrentEquipment() const {
  return currentEquipment < 2 ? equipment[currentEquipment] : nullptr;
}

void Character::ReleaseLabel(Character* unit, bool releaseChildren) {
  // The unit must not be null. The label is a reference to the unit's own field, so clearing it at
  // the end empties the unit's slot.
  GWSprite2D*& label = unit->labelNode;
  if (!label) return;
  HideSubtree(label);
  // Others may still hold the label after this release, so its link and callbacks are cut first
  // and can no longer lead back to the unit.
  label->userValue = nullptr;
  label->preUpdateCallback = label->postUpdateCallback = nullptr;
  if (releaseChildren) {
    // A child whose count runs out leaves the label (and its loader) as it goes.
    std::vector<GWRef*> children;
    // The children are gathered before any is released, since a release can take a child off the
    // list being walked.
    for (GWRef* c = label->firstChild; c; c = c->nextSibling) children.push_back(c);
    for (GWRef* c : children) {
      if (GWNode* n = GWNode::AsNode(c)) n->preUpdateCallback = n->postUpdateCallback = nullptr;
      GWRef::Release(c);
    }
  }
  GWRef::Release(label);
  label = nullptr;
}

void Character::DetachFromScene(Character* unit, GWScene* scene) {
  if (!unit) return;
  ReleaseLabel(unit, false);
  // Without a scene only the label goes. With one, the models are taken out of it but the unit
  // keeps its pointers to them.
  if (!scene) return;
  for (Weapon* w : unit->weapons)
    if (w && w->model) scene->RemoveNodeTree(w->model);
  if (unit->rootModel) scene->RemoveNodeTree(unit->rootModel);
  if (unit->bodyModel) scene->RemoveNodeTree(unit->bodyModel);
}

void Character::Reset() {
  if (tile && tile->occupant == this) tile->occupant = nullptr;
  tile = nullptr;
  // The pointers are only forgotten here; unlike the destructor, this releases nothing.
  rootModel = bodyModel = headModel = nullptr;
  labelNode = nullptr;
}

// --- Copying from a prototype. ---

void Character::CopyFrom(const Character* source, AssetLoaderClass* loader) {
  if (!source || source == this) return;
  // The source's own flags are not carried over: the copy starts with this one alone.
  flags = kFlagOutOfReach;
  unitTypeId = source->unitTypeId;
  SetTypeName(source->displayName);
  std::memcpy(skills, source->skills, sizeof skills);
  SanityLossMin = source->SanityLossMin;
  SanityLossMax = source->SanityLossMax;
  PointsValue = source->PointsValue;
  XPValue = source->XPValue;
  Value = source->Value;
  MinHP = source->MinHP;
  MaxHP = source->MaxHP;
  STR = source->STR;
  DEX = source->DEX;
  INT = source->INT;
  CON = source->CON;
  POW = source->POW;
  AP = source->AP;
  LOS = source->LOS;
  Guile = source->Guile;
  HP = source->HP;
  MP = source->MP;
  SAN = source->SAN;
  RevivalTime = source->RevivalTime;
  GasEffect = source->GasEffect;
  currentEquipment = source->currentEquipment;
  currentArmour = source->currentArmour;
  currentWeapon = source->currentWeapon;
  Scale = source->Scale;
  WalkDistanceSpeed = source->WalkDistanceSpeed;
  WalkAnimSpeed = source->WalkAnimSpeed;
  // The copy stands nowhere yet; sharing the source's tile would put two units on a tile that has
  // one occupant.
  tile = nullptr;
  nextTile = nullptr;

  // Without a loader only the figures and the items are copied.
  if (loader) {
    GWCloneOptions options;
    options.words[GW_CLONE_WORD_ENTITY] = GW_CLONE_NAME;
    options.words[5] = 2;
    options.words[10] = 2;
    struct Pair {
      GWNode* Character::*mine;
      bool root;
    };
    const Pair models[] = {{&Character::rootModel, true}, {&Character::bodyModel, false},
                           {&Character::headModel, false}};
    for (const Pair& p : models) {
      GWNode* from = source->*p.mine;
      // A model the unit already has is kept, and one the source lacks is passed over.
      if (this->*p.mine || !from) continue;
      GWNode* clone = GWNode::AsNode(loader->CreateAsset(from->GetName(), from->typeId, false, nullptr));
      if (!clone) continue;
      clone->CopyFrom(from, &options, loader);
      this->*p.mine = clone;
      // Only the root takes the scale, using the value copied above, so that assignment must stay
      // ahead of this loop. The world transform is worked out again because the local matrix has
      // changed.
      if (p.root) {
        clone->GetLocalMatrixForWrite().SetScale(GWVector3(Scale, Scale, Scale));
        clone->UpdateWorldTransform(nullptr);
      }
    }
  }

  // Items are never shared: each is made again by name.
  for (int i = 0; i < 2; ++i) {
    // Only slots filled in the source are replaced; a piece the unit already has stays where the
    // source has none.
    if (source->armour[i]) Replace(armour[i], FindArmourByName(source->armour[i]->GetName()));
  }
  for (int i = 0; i < 2; ++i) {
    if (!source->equipment[i]) continue;
    Equipment* item = FindEquipmentByName(source->equipment[i]->GetName());
    Replace(equipment[i], item);
    // Any equipment made here selects slot 0, overriding the selection copied from the source. A
    // name that gives no item empties its slot instead.
    if (item) currentEquipment = 0;
  }
  for (int i = 0; i < 2; ++i) {
    if (source->weapons[i]) Replace(weapons[i], FindWeaponByName(source->weapons[i]->GetName()));
  }
  // This comes after the weapons are made, so that it hides and shows the new models rather than
  // those of the weapons just replaced.
  SelectWeaponSlot(currentWeapon, false);
}

// --- Statistics from the generated tables. ---

void Character::SetSkill(Character* unit, int index, uint8_t value) {
  if (!unit || index < 0 || index >= kSkillCount) return;
  unit->skills[index] = value;
  StatTables::APCostBonusFor(value, unit->apCostBonus);
  const uint8_t bonus = unit->apCostBonus;
  if (bonus == 0) return;
  // Each cost is worked out from the prototype's, not from the present one, so setting a skill
  // repeatedly does not reduce it again and again. An item without a prototype keeps its cost.
  for (Weapon* w : unit->weapons)
    if (w && w->prototype) w->APcost = StatTables::ReducedAPCost(w->prototype->APcost, bonus);
  for (Equipment* e : unit->equipment)
    if (e && e->prototype) e->APCost = StatTables::ReducedAPCost(e->prototype->APCost, bonus);
}

void Character::LoadStatTables() { StatTables::LoadStatTables(); }

void Character::GetSpellPowerBonus(const Character* unit, int32_t& min, int32_t& max) {
  // Zeroing first gives a missing unit or one of the other side the range 0 to 0.
  min = max = 0;
  if (unit && IsPlayerSide(unit)) StatTables::SpellPowerBonus(unit->POW, min, max);
}

void Character::GetMeleeDamageBonus(const Character* unit, int32_t& min, int32_t& max) {
  min = max = 0;
  if (unit && IsPlayerSide(unit)) StatTables::MeleeDamageBonus(unit->STR, min, max);
}

uint8_t Character::GetRevivalTime(const Character* unit) {
  // The table is asked for the sum of both: POW 10 and STR 12 look up 22.
  return unit && IsPlayerSide(unit) ? StatTables::RevivalTime(unit->POW + unit->STR) : 0;
}

void Character::UpdateRevivalTime(Character* unit) {
  if (!unit) return;
  if (!IsPlayerSide(unit)) {
    unit->RevivalTime = 0;
    return;
  }
  // A squad member that is down keeps its count-down.
  if (unit->flags & kFlagIncapacitated) return;
  unit->RevivalTime = StatTables::RevivalTime(unit->POW + unit->STR);
}

// --- Virtual operations: effects and weapon slots. ---

const char* Character::GetBloodEffectName() { return "blood_small"; }
GWParticleSystemPlugin::GWPluginHolder* Character::GetBloodEffect() { return &bloodEffect; }
void Character::SetBloodEffectSystem(GWNode* node) { bloodEffectNode = node; }
GWNode* Character::GetBloodEffectSystem() { return bloodEffectNode; }
const char* Character::GetDeathDustName() { return "dust_small"; }
GWParticleSystemPlugin::GWPluginHolder* Character::GetDeathDust() { return &deathDust; }
void Character::SetDeathDustSystem(GWNode* node) { deathDustNode = node; }
GWNode* Character::GetDeathDustSystem() { return deathDustNode; }

void Character::SelectWeaponSlot(uint8_t slot, bool rebuildTargets) {
  // Both models are hidden before the chosen one is shown, so at most one is visible. A slot of 2
  // or more leaves both hidden and the unit without a current weapon.
  for (Weapon* w : weapons)
    if (w && w->model) w->model->nodeFlags |= GW_NODE_HIDDEN;
  currentWeapon = slot;
  if (Weapon* w = CurrentWeapon())
    if (w->model) w->model->nodeFlags &= ~GW_NODE_HIDDEN;
  if (rebuildTargets) UpdateVisibleTargets(this);
}

}  // namespace Vulmoth
