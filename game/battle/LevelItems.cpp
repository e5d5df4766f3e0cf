// The battle's items: armour and equipment copied from the Level's templates, and weapons
// copied from a prototype per type, each with its own clone of the type's model and its
// muzzle-fire effect under the clone's muzzle dummy.
#include "engine/gfx/GWCloneOptions.h"
#include "engine/gfx/GWNode.h"
#include "engine/gfx/GWParticleManager.h"
#include "engine/gfx/GWTypeId.h"
#include "game/battle/Level.h"
#include "game/units/ItemFactories.h"

namespace Vulmoth {
using namespace GlimmerwickGfx;

namespace {
template <class Item>
void LoadTemplates(Item (&templates)[Item::kKindCount], uint32_t Item::*number) {
  for (int i = 0; i < Item::kKindCount; ++i) {
    const ItemKind& kind = Item::kKinds[i];
    Json::Value member;
    // A kind whose file or member is missing keeps its template as made (kind 0).
    if (!FindItemMember(kind.jsonFile, kind.displayName, member)) continue;
    templates[i].*number = kind.id;
    ReadItemMember(templates[i], member);
  }
}

template <class Item>
Item* CopyTemplate(const Item (&templates)[Item::kKindCount], const char* name) {
  const ItemKind* kind = FindItemKind(Item::kKinds, Item::kKindCount, name);
  if (!kind) return nullptr;
  Item* item = new Item(templates[kind - Item::kKinds]);
  item->SetName(name);
  return item;
}

// Children cloned and named as their sources; a mesh builds its own skeleton.
GWCloneOptions CloneWithChildren() {
  GWCloneOptions options;
  options.words[GW_CLONE_WORD_ENTITY] = GW_CLONE_CHILDREN | GW_CLONE_NAME;
  options.words[5] = 0x2;
  return options;
}

// A new object of the source's name and kind made through the loader and copied from it,
// or null.
GWNode* Clone(AssetFileLoadClass* loader, GWRef* source, const GWCloneOptions& options) {
  GWRef* copy =
      loader->CreateAsset(source->GetName() ? source->GetName() : "", source->typeId, false, nullptr);
  if (!copy) return nullptr;
  copy->CopyFrom(source, &options, loader);
  return GWNode::AsNode(copy);
}
}  // namespace

void Level::LoadItemTemplates() {
  LoadTemplates(equipmentTemplates, &Equipment::kind);
  LoadTemplates(armourTemplates, &Armour::armourId);
}

Armour* Level::CreateArmourByName(const char* name) const { return CopyTemplate(armourTemplates, name); }

Equipment* Level::CreateEquipmentByName(const char* name) const {
  return CopyTemplate(equipmentTemplates, name);
}

Weapon* Level::CreateWeapon(const char* name) {
  const WeaponType* type = Weapon::FindTypeByName(name);
  if (!type) return nullptr;
  Weapon*& prototype = weaponPrototypes[type->id - 1];
  // The file is read at every call, but a prototype once built is never read again.
  Json::Value member;
  if (FindItemMember(type->jsonFile, type->displayName, member) && !prototype) {
    prototype = type->create();
    if (!prototype) return nullptr;
    if (type->model) {
      prototype->model = GWNode::AsNode(loader.FindAsset(GW_TYPE_TRIANGLE_MODEL, type->model));
      if (prototype->model) prototype->model->AddRef();
    }
    if (type->effectDummy)
      prototype->muzzleNode = GWNode::AsNode(loader.FindAsset(GW_TYPE_DUMMY, type->effectDummy));
    prototype->typeId = type->id;
    ReadItemMember(*prototype, member);
  }
  if (!prototype) return nullptr;

  Weapon* weapon = type->create();
  if (!weapon) return nullptr;
  weapon->CopyFromPrototype(*prototype);
  weapon->prototype = prototype;
  weapon->SetName(name);
  if (!weapon->model) return weapon;

  // The copy holds the prototype's model until it has its own clone: it must never give
  // back a reference it does not hold.
  GWNode* source = weapon->model;
  weapon->model = nullptr;
  const GWCloneOptions options = CloneWithChildren();
  GetAssetRegistry().count = 0;
  AssetFileLoadClass* owner = source->owner ? source->owner : &loader;
  GWNode* clone = Clone(owner, source, options);
  if (!clone) return weapon;
  clone->nodeFlags |= GW_NODE_DIRTY;
  clone->GetLocalMatrixForWrite() = GWMatrix44();
  clone->UpdateWorldTransform(nullptr);
  GWParticleSystemPlugin::GWPluginHolder* holder = weapon->GetMuzzleFire();
  GWRef* muzzle = type->muzzleDummy ? clone->FindChild(type->muzzleDummy, GW_TYPE_DUMMY) : nullptr;
  if (holder && muzzle && weapon->muzzleNode) {
    if (GWNode* effect = Clone(owner, weapon->muzzleNode, options)) {
      GWRef::AddChild(muzzle, effect);
      weapon->muzzleNode = effect;
      GWParticleManager::Instance()->StartEffectTable(effect, holder->GetTable(), nullptr);
    }
  }
  weapon->model = clone;
  return weapon;
}

}  // namespace Vulmoth
