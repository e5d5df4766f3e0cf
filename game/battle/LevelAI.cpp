// The unit factory: units made by display name inside a battle, from their type's
// prototype, with their models, animations, effects, pick colour and place on the grid;
// and the prototypes' models given back when the battle ends.
#include <cmath>
#include <cstring>
#include <string>

#include "engine/framework/GWFileDatabase.h"
#include "engine/framework/GWRand.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWCloneOptions.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWMaterialList.h"
#include "engine/gfx/GWParticleManager.h"
#include "engine/gfx/GWBaseRenderer.h"
#include "engine/gfx/GWScene.h"
#include "engine/gfx/GWTriangleMesh.h"
#include "engine/gfx/GWTriangleModel.h"
#include "engine/platform/GWMessageBox.h"
#include "game/battle/Level.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Character.h"
#include "game/units/ItemFactories.h"
#include "game/units/UnitClasses.h"
#include "game/units/UnitTypes.h"

namespace Vulmoth {
using GlimmerwickFramework::GWFileDatabase;
using GlimmerwickFramework::GWTextDatabase;
using namespace GlimmerwickGfx;

namespace {
// The factory's boxes show its source file and line, with no caption.
void FactoryError(int line) {
  GlimmerwickPlatform::GWMessageBox("LevelAI," + std::to_string(line), "",
                                    GlimmerwickPlatform::GWMessageIcon::None);
}

const Level::SpawnEffect kSpawnEffects[] = {
    {"Flying Polyp", "polyp_perpetual", "BONE_top"},
    {"Dark Young 2", "vlm_particle", "BONE_dy_top"},
    {"Vulmothid", "vlm_particle", "BONE_vlm07"},
};

// An effect dummy of the Level's loaded ones, copied with its particle systems through the
// loader; null when the Level holds no dummy of the name.
GWNode* CloneEffectDummy(AssetLoaderClass& loader, const char* name) {
  GWRef* loaded = loader.FindNamedAsset(GW_TYPE_DUMMY, name);
  if (!loaded) return nullptr;
  GWNode* dummy = GWNode::AsNode(loader.CreateAsset(name, GW_TYPE_DUMMY, false, nullptr));
  if (!dummy) return nullptr;
  GWCloneOptions options;
  options.words[GW_CLONE_WORD_ENTITY] = GW_CLONE_CHILDREN | GW_CLONE_NAME;
  dummy->CopyFrom(loaded, &options, &loader);
  return dummy;
}

GWRef* Bone(GWNode* body, const char* name) {
  return body && name ? body->FindChild(name, GW_TYPE_BONE) : nullptr;
}

// Loads an asset file named by the file-name table into the loader.
void LoadAssetFile(AssetLoaderClass& loader, uint32_t fileId) {
  const std::string& name = GWFileDatabase::GetString(fileId, GWFileDatabase::GetInstance());
  AssetFileChunkFile::LoadAsset(GWBaseRenderer::Active(), name.c_str(), &loader);
}

// The last unit of a side list, or null.
Character* LastOf(const GWList& list) {
  GWList::Node* n = list.head;
  while (n && n->next) n = n->next;
  return n ? static_cast<Character*>(n->element) : nullptr;
}

bool UsesColour(const GWList& side, uint8_t red, uint8_t value) {
  for (GWList::Node* n = side.head; n; n = n->next) {
    auto* unit = static_cast<Character*>(n->element);
    const GWEntity* body = unit->bodyModel;
    if (body && body->pickColour[0] == red && body->pickColour[1] == value && body->pickColour[2] == value)
      return true;
  }
  return false;
}

void Tint(GWNode* node, const float rgb[3]) {
  auto* model = dynamic_cast<GWTriangleModel*>(node);
  if (!model || !model->mesh || !model->mesh->materialList) return;
  GWMaterialList* list = model->mesh->materialList;
  for (uint32_t i = 0; i < list->count; ++i) {
    auto* material = dynamic_cast<GWFixedMaterial*>(list->Entry(i));
    if (!material) continue;
    material->diffuseColour.value.kind = GW_VALUE_VECTOR3;
    for (int c = 0; c < 3; ++c) material->diffuseColour.SetFloat(c, rgb[c]);
  }
}

void ReleaseModels(Character* unit) {
  unit->ReleaseAnimations();
  for (GWNode** model : {&unit->rootModel, &unit->bodyModel, &unit->headModel}) {
    GWRef::Release(*model);
    *model = nullptr;
  }
  for (Weapon* w : unit->weapons)
    if (w) w->model = nullptr;
}
}  // namespace

const char* Level::DeathDustBone(uint32_t type) {
  if (type == 37) return "BONE_tent_02";
  if (type == 38 || type == 39) return "BONE_dy_top";
  if (type == 30 || type == 34 || type == 35) return "BONE_vlm_top";
  return "BONE_chest";
}

bool Level::DrawsBloodBone(uint32_t type) {
  const bool fixed =
      (type >= 26 && type <= 30) || type == 34 || type == 35 || type == 37 || type == 38 || type == 39;
  return !fixed;
}

const char* Level::BloodBone(uint32_t type, int draw) {
  if (type >= 26 && type <= 29) return "BONE_head";
  if (type == 37) return "BONE_tent_02";
  if (type == 38 || type == 39) return "BONE_dy_top";
  if (type == 30 || type == 34 || type == 35) return "BONE_vlm20";
  return draw < 25 ? "BONE_top" : draw < 50 ? "BONE_head" : "BONE_chest";
}

const Level::SpawnEffect* Level::SpawnEffectOf(const char* displayName) {
  for (const SpawnEffect& e : kSpawnEffects)
    if (displayName && std::strcmp(e.displayName, displayName) == 0) return &e;
  return nullptr;
}

const char* Level::WeaponBone(uint32_t weaponType) {
  return weaponType == kWeaponLengSpiderWeb ? "BONE_chest" : "BONE_rh";
}

bool Level::KeepsWeaponModel(uint32_t unitType, uint32_t weaponType) {
  return (unitType >= 1 && unitType <= 25) || Weapon::GroupOf(weaponType) != WeaponGroup::kSpell;
}

Character* Level::GetCharacterTemplate(int32_t type) {
  const UnitTypeRow* row = UnitTypeRowById(static_cast<uint32_t>(type));
  if (!row) return nullptr;
  Character*& prototype = unitPrototypes[type - 1];
  if (!prototype) prototype = MakeUnitOfClass(*row);
  return prototype;
}

void Level::RefreshPrototype(const UnitTypeRow& row) {
  Json::Value member;
  if (!FindItemMember(row.statsFile, row.displayName, member)) return;
  Character* prototype = GetCharacterTemplate(static_cast<int32_t>(row.type));
  if (!prototype) return;
  prototype->unitTypeId = static_cast<int32_t>(row.type);
  ReadItemMember(*prototype, member);

  // Models by name: a missing body or head loads the type's model files, once.
  auto findModels = [&] {
    const std::string* names[3] = {&prototype->rootModelName, &prototype->bodyModelName,
                                   &prototype->headModelName};
    GWNode** models[3] = {&prototype->rootModel, &prototype->bodyModel, &prototype->headModel};
    for (int i = 0; i < 3; ++i) {
      GWNode* found = GWNode::AsNode(loader.FindAsset(GW_TYPE_TRIANGLE_MODEL, names[i]->c_str()));
      // The new reference before the old one goes: the two may be the same model.
      if (found) found->AddRef();
      GWRef::Release(*models[i]);
      *models[i] = found;
    }
  };
  findModels();
  if (!prototype->headModel || !prototype->bodyModel) {
    for (uint8_t i = 0; i < row.modelFileCount; ++i) LoadAssetFile(loader, row.modelFiles[i]);
    if (row.modelFileCount == 0) FactoryError(3075);
    findModels();
  }

  // Animation sets by the name their file gives them, loaded when missing.
  const UnitAnimationList* list = UnitAnimationListOf(row.type);
  for (uint8_t i = 0; list && i < list->count; ++i) {
    const UnitAnimationEntry& entry = list->entries[i];
    const std::string& file = GWFileDatabase::GetString(entry.fileId, GWFileDatabase::GetInstance());
    const std::string set = file.substr(0, file.find('.'));
    GWRef* found = loader.FindAsset(GW_TYPE_ANIMATION_SET, set.c_str());
    if (!found) {
      LoadAssetFile(loader, entry.fileId);
      found = loader.FindAsset(GW_TYPE_ANIMATION_SET, set.c_str());
    }
    prototype->SetAnimation(dynamic_cast<GWAnimationSet*>(found), entry.index);
  }
}

Character* Level::SpawnCharacter(LevelTile* tile, const char* displayName) {
  // Steps 2 to 5: the prototype from the stats file, its models and animations. A file
  // that cannot be read leaves the prototype as it was.
  const UnitTypeRow* row = FindUnitTypeRow(displayName);
  if (row) RefreshPrototype(*row);

  // The class by its exact display name; a type whose file never loaded has no prototype
  // to copy, and makes no unit either.
  Character* prototype = row ? unitPrototypes[row->type - 1] : nullptr;
  Character* unit = prototype ? MakeUnitOfClass(*row) : nullptr;
  if (!unit) {
    FactoryError(3974);
    return nullptr;
  }
  unit->prototype = prototype;
  // The copy builds the unit's own skeleton from bones found by name among the objects
  // made since the registry was emptied: another unit's bones must not be among them.
  GetAssetRegistry().count = 0;
  unit->CopyFrom(prototype, &loader);
  if (row->nameTextId) {
    unit->SetTypeName(GWTextDatabase::GetString(row->nameTextId, GWTextDatabase::GetInstance()).c_str());
  } else if (App()) {
    unit->SetTypeName(App()->MakeRandomName().c_str());
  }

  // The polyp's and two others' effect, playing from the spawn on.
  if (const SpawnEffect* effect = SpawnEffectOf(displayName)) {
    GWRef* bone = Bone(unit->bodyModel, effect->bone);
    GWNode* dummy = bone ? CloneEffectDummy(loader, effect->dummy) : nullptr;
    if (dummy) {
      GWRef::AddChild(bone, dummy);
      if (auto* holder = UnitSpawnEffect(*row, unit)) {
        GWParticleManager* particles = GWParticleManager::Instance();
        particles->StartEffectTable(dummy, holder->GetTable(), nullptr);
        particles->ClearEffectTable(holder->GetTable());
        particles->RestartEffectTable(holder->GetTable());
      }
    }
  }

  // The pick colour: the side's count before this spawn. The count wraps after 255;
  // then a colour still worn by a unit of the side on the field is passed over.
  const bool player = Character::IsPlayerSide(unit);
  uint8_t& count = player ? playerSpawnCount : enemySpawnCount;
  const uint8_t red = player ? 16 : 32;
  for (int tries = 0; tries < 255 && UsesColour(player ? players : enemies, red, count); ++tries) ++count;
  const uint8_t colour[3] = {red, count, count};
  ++count;

  unit->grid = &grid;
  Character::PlaceOnTile(unit, tile, colour);

  // Enemies face the squad's first unit; everyone else the grid's centre.
  LevelTile* facing = nullptr;
  if (!player && players.head) facing = static_cast<Character*>(players.head->element)->tile;
  if (!facing) {
    const int32_t x = grid.width >> 1, y = grid.height >> 1;
    if (grid.tiles && x < grid.width && y < grid.height) facing = &grid.tiles[y * grid.width + x];
  }
  if (facing)
    Character::FaceTowards(unit, GWVector3(facing->position[0], facing->position[1], facing->position[2]));

  // The side lists: the turn passes from the side's last unit to this one.
  GWList& side = player ? players : enemies;
  if (Character* last = LastOf(side)) last->linkedUnit = unit;
  if (!player) unit->flags |= Character::kFlagReactionReady;
  side.PushBack(unit);

  for (Weapon* w : unit->weapons) {
    if (!w || !w->model) continue;
    if (GWRef* bone = Bone(unit->bodyModel, WeaponBone(w->typeId))) GWRef::AddChild(bone, w->model);
  }
  unit->SelectWeaponSlot(unit->currentWeapon, false);

  const uint32_t type = static_cast<uint32_t>(unit->unitTypeId);
  if (GWRef* bone = Bone(unit->bodyModel, DeathDustBone(type))) {
    if (GWNode* dust = CloneEffectDummy(loader, unit->GetDeathDustName())) {
      GWRef::Detach(dust);
      GWRef::AddChild(bone, dust);
      dust->GetLocalMatrixForWrite() = GWMatrix44();
      // It follows the bone's place, not its turns.
      dust->nodeFlags |= GW_NODE_DIRTY | GW_NODE_PARENT_TRANSLATION_ONLY;
      unit->SetDeathDustSystem(dust);
      GWParticleManager::Instance()->StartEffectTable(GWNode::AsNode(bone), unit->GetDeathDust()->GetTable(),
                                                      nullptr);
    }
  }
  const int draw = DrawsBloodBone(type) ? GlimmerwickFramework::GWRand() % 101 : 0;
  if (GWRef* bone = Bone(unit->bodyModel, BloodBone(type, draw))) {
    if (GWNode* blood = CloneEffectDummy(loader, unit->GetBloodEffectName())) {
      GWRef::AddChild(bone, blood);
      unit->SetBloodEffectSystem(blood);
      GWParticleManager::Instance()->StartEffectTable(GWNode::AsNode(bone),
                                                      unit->GetBloodEffect()->GetTable(), nullptr);
    }
  }

  for (Weapon* w : unit->weapons) {
    if (!w || !w->model || KeepsWeaponModel(type, w->typeId)) continue;
    GWRef::Detach(w->model);
    GWRef::Release(w->model);
    w->model = nullptr;
  }

  Character::RefillAP(unit);
  Character::UpdateRevivalTime(unit);
  allUnits.PushBack(unit);
  allUnits.Sort(CharacterSide);

  const float rgb[3] = {ambient[0] * 0.003921568859368563f, ambient[1] * 0.003921568859368563f,
                        ambient[2] * 0.003921568859368563f};
  Tint(unit->bodyModel, rgb);
  for (Weapon* w : unit->weapons)
    if (w) Tint(w->model, rgb);
  Tint(unit->headModel, rgb);
  return unit;
}

void Level::ReleaseCharacterModels() {
  for (GWList::Node* n = allUnits.head; n; n = n->next) {
    auto* unit = static_cast<Character*>(n->element);
    Character::DetachFromScene(unit, &scene);
    ReleaseModels(unit);
  }
  // The squad's named prototypes (types 1 to 5) give theirs back when they are deleted.
  for (int type = 6; type <= kUnitPrototypes; ++type)
    if (Character* prototype = unitPrototypes[type - 1]) ReleaseModels(prototype);
}

}  // namespace Vulmoth
