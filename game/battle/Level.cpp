// The battle section's life: what its construction builds (it becomes the application's
// current level and runs its interface as its child section), the game rules read at its
// first Begin, the sound table's lookups, and the teardown in its fixed order.
#include "game/battle/Level.h"

#include <cmath>

#include "engine/framework/GWAudio.h"
#include "engine/framework/GWJson.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWBaseRenderer.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWNode.h"
#include "engine/gfx/GWParticleManager.h"
#include "engine/gfx/GWPluginHolder.h"
#include "engine/gfx/GWTriangleModel.h"
#include "game/battle/AISpawnEvent.h"
#include "game/battle/AISpawner.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/battle/Objective.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Character.h"
#include "game/units/GameRules.h"
#include "game/units/ItemFactories.h"
#include "game/units/StatusGlyphs.h"

namespace Vulmoth {
using GlimmerwickFramework::GWAudio;
using GlimmerwickFramework::GWJson;
using GlimmerwickFramework::GWSound;
using namespace GlimmerwickGfx;

namespace {
void DeleteEffectHolder(void* holder) {
  delete static_cast<GlimmerwickGfx::GWParticleSystemPlugin::GWPluginHolder*>(holder);
}
void DeleteObjective(void* objective) { delete static_cast<Objective*>(objective); }
void DeleteSpawnEvent(void* event) { delete static_cast<AISpawnEvent*>(event); }

// The terrain kinds each cost key sets. Blocked and raised ground (2 and 7) are never
// walked on and keep 1.
const struct {
  const char* key;
  int kinds[2];
} kTerrainCosts[] = {
    {"APTileCost_Normal", {0, -1}},
    {"APTileCost_Mud", {1, -1}},
    {"APTileCost_Trench", {4, 5}},
    {"APTileCost_RaisedCover", {3, 6}},
};

void ReadTerrainCosts(const Json::Value& document, LevelGrid& grid) {
  for (const auto& c : kTerrainCosts) {
    if (!GWJson::Has(document, c.key)) continue;
    Json::Value found;
    GWJson::Find(found, document, c.key);
    int32_t cost = 0;
    if (!found.isNumeric() || !found.isConvertibleTo(Json::intValue)) continue;
    cost = GWJson::AsInt(found, 1);
    for (int kind : c.kinds)
      if (kind >= 0) grid.terrainCost[kind] = static_cast<uint8_t>(cost & 0xFF);
  }
}

// The file-name ids Load reads into the sound table; -1 for the track and empty slots.
const int kSoundFileIds[Level::kSoundSlots] = {-1, 35, 50, 82, 83, 80, 81, 84, 85, 51, 78, 52, 54, 57, 58,
                                               56, 55, 53, 73, 48, 47, 76, 77, 45, -1, 60, 74, 59, 75, 70,
                                               46, 22, 21, 29, 25, 20, 27, 24, 30, 26, 49, 31, 28, -1};

// The in-battle texts, which the Level's Load reads into their table.
constexpr uint32_t kBattleTextTable = 1;

// A fixed material made through the loader, drawn in white and blended.
GWFixedMaterial* CreateOverlayMaterial(AssetLoaderClass& loader, const char* name, uint32_t flags) {
  auto* material =
      static_cast<GWFixedMaterial*>(loader.CreateAsset(name, GW_TYPE_FIXED_MATERIAL, false, nullptr));
  if (!material) return nullptr;
  material->diffuseColour.value.kind = GW_VALUE_VECTOR3;
  for (int i = 0; i < 3; ++i) material->diffuseColour.SetFloat(i, 1.0f);
  material->materialFlags |= flags;
  return material;
}

// While a Level is current, items made by name (unit files, saves) are the battle's.
Level* Current() { return App() ? App()->currentLevel : nullptr; }
Armour* BattleArmour(const char* name) { return Current() ? Current()->CreateArmourByName(name) : nullptr; }
Equipment* BattleEquipment(const char* name) {
  return Current() ? Current()->CreateEquipmentByName(name) : nullptr;
}
Weapon* BattleWeapon(const char* name) { return Current() ? Current()->CreateWeapon(name) : nullptr; }
Character* BattleUnit(LevelTile* tile, const char* name) {
  return Current() ? Current()->SpawnCharacter(tile, name) : nullptr;
}

// The side lists own their units but destroy none when a unit leaves them.
void DeleteUnits(GWList& list) {
  for (GWList::Node* n = list.head; n; n = n->next) delete static_cast<Character*>(n->element);
  list.Clear();
}

bool Holds(const GWList& list, const void* element) {
  for (GWList::Node* n = list.head; n; n = n->next)
    if (n->element == element) return true;
  return false;
}

template <class T>
void ReleaseAndClear(T*& object) {
  GWRef::Release(object);
  object = nullptr;
}
}  // namespace

Level::Level() : Level(App() ? App()->levelId : 0) {}

Level::Level(uint32_t number) : GWGameSection("LEVEL", kSectionFlags), levelNumber(number) {
  levelEffects.destroyCallback = DeleteEffectHolder;
  objectives.destroyCallback = DeleteObjective;
  spawnEvents.destroyCallback = DeleteSpawnEvent;
  if (App()) App()->currentLevel = this;
  SetBattleItemFactories(BattleArmour, BattleEquipment);
  SetBattleWeaponFactory(BattleWeapon);
  SetBattleUnitSpawner(BattleUnit);
  grid.path.reserve(100);
  // Bit 0 of both: blended; the objective area also writes no depth.
  objectiveMaterial = CreateOverlayMaterial(loader, "ObjMat", 0x23);
  routeMaterial = CreateOverlayMaterial(loader, "SelRMat", 0x21);
  hud = new LevelCharacterHUD(this);
  hud->parentSection = this;
  childSection = hud;
}

Level::~Level() {
  // The renderer keeps the battle's camera from frame to frame; it goes with the loader.
  if (GWBaseRenderer* r = GWBaseRenderer::Active()) {
    if (camera && r->currentCamera == camera) r->currentCamera = nullptr;
  }
  // 1. No particle system may outlive the holders and loader torn down below.
  GWParticleManager::Instance()->RemoveAllSystems();
  // 2.
  if (GWAudio* audio = GWAudio::PeekInstance()) {
    for (GWSound*& sound : sounds) {
      if (sound) audio->ReleaseSound(sound);
      sound = nullptr;
    }
  }
  // 3.
  for (GWAnimationSet* set : levelAnimations)
    for (GWNode* node : levelAnimationNodes)
      if (set) set->Unbind(node);
  // 4.
  for (std::vector<LingeringEffect>& list : lingeringEffects) {
    for (LingeringEffect& effect : list) {
      // The copies of the on and off sets are the records' own.
      for (GWAnimationSet** set : {&effect.onAnimation, &effect.offAnimation}) {
        if (*set) (*set)->Unbind(nullptr);
        ReleaseAndClear(*set);
      }
      if (effect.node) scene.RemoveNodeTree(effect.node);
      ReleaseAndClear(effect.node);
    }
    list.clear();
  }
  // The smoke holders' systems and the props belong to the loader's nodes: they go while
  // the loader and the scene still stand.
  levelEffects.Clear();
  for (GWAnimationSet* set : firstAidAnimations) {
    set->Unbind(nullptr);
    GWRef::Release(set);
  }
  firstAidAnimations.clear();
  for (GWNode* prop : firstAidProps) GWRef::Release(prop);
  firstAidProps.clear();
  // 5.
  if (App() && App()->currentLevel == this) App()->currentLevel = nullptr;
  if (!Current()) {
    SetBattleItemFactories(nullptr, nullptr);
    SetBattleWeaponFactory(nullptr);
    SetBattleUnitSpawner(nullptr);
  }
  // 6.
  ReleaseCharacterModels();
  // 7.
  for (Weapon*& prototype : weaponPrototypes) {
    delete prototype;
    prototype = nullptr;
  }
  for (Character*& prototype : unitPrototypes) {
    delete prototype;
    prototype = nullptr;
  }
  // 8: the status glyphs are the label code's own, built again at every first Begin.
  // 9.
  objectives.Clear();
  currentObjective = nullptr;
  // A unit's last pose, played as it is deleted, looks at the unit that attacked it, which
  // may be gone by then: no unit points at another while they are deleted.
  for (const GWList* list : {&allUnits, &players, &enemies})
    for (GWList::Node* n = list->head; n; n = n->next)
      if (auto* unit = static_cast<Character*>(n->element)) unit->attacker = nullptr;
  // 10. A unit taken off its side's list but still in the all-units list (an enemy whose
  // death was still playing) is the Level's too.
  for (GWList::Node* n = allUnits.head; n; n = n->next)
    if (!Holds(enemies, n->element) && !Holds(players, n->element))
      delete static_cast<Character*>(n->element);
  DeleteUnits(enemies);
  DeleteUnits(players);
  turnQueue.clear();
  allUnits.Clear();
  // 11.
  spawnEvents.Clear();
  ForgetTiles();
  // 12.
  ReleaseAndClear(selectRing);
  ReleaseAndClear(selectRingMonster);
  // The scene goes with the members.
  childSection = nullptr;
  delete hud;
  hud = nullptr;
  grid.path.clear();
  grid.path.shrink_to_fit();
  delete[] tiles;
  tiles = nullptr;
  grid.tiles = nullptr;
  // 13.
  ReleaseAndClear(routeMaterial);
  ReleaseAndClear(objectiveMaterial);
  ReleaseAndClear(routeModel);
  ReleaseAndClear(objectiveModel);
  // 14.
  GlimmerwickFramework::GWTextDatabase::GetInstance()->ClearTable(kBattleTextTable);
  // 15: the members, in reverse order: the muzzle-fire holder, the effect holders, the
  // loader (which releases what is left), the templates.
}

void Level::Begin(uint32_t startTime) {
  // The second Begin (after the loading screen) leaves the rules and the running clock.
  if (flags & kFlagBegun) {
    if (childSection) childSection->Begin(startTime);
    return;
  }
  GWJson rules;
  if (rules.Load("LevelGeneral.json")) {
    GameRules::Read(rules.root);
    ReadTerrainCosts(rules.root, grid);
    if (GWJson::Has(rules.root, "CameraScrollSpeedX")) {
      const double speed = GWJson::FindDouble(rules.root, "CameraScrollSpeedX", cameraScrollSpeed);
      if (std::isfinite(speed)) cameraScrollSpeed = static_cast<float>(speed);
    }
  }
  StatusGlyphs::Build();
  GWGameSection::Begin(startTime);
}

uint32_t Level::OnParticleSystemEvent(uint32_t, uint32_t, GWEffectTableEntry*) { return 3; }

int Level::UnitSoundSlot(uint32_t type) {
  if (type < 14 || type > 39) return 40;
  if (type == 34) return 34;
  if (type == 30 || type == 35) return 35;
  if (type == 36) return 31;
  if (type == 38 || type == 39) return 32;
  if (type >= 31 && type <= 33) return 37;
  if (type >= 26 && type <= 29) return 39;
  if (type <= 25) return -1;
  return 31;
}

int Level::WeaponSoundSlot(uint32_t type) {
  switch (type) {
    case kWeaponLeeEnfield:
    case kWeaponGewehr:
      return 3;
    case kWeaponElephantGun:
      return 4;
    case kWeaponMauserPistol:
    case kWeaponWebleyRevolver:
      return 5;
    case kWeaponLancasterPistol:
      return 6;
    case kWeaponBrowningShotgun:
      return 7;
    case kWeaponWinchesterShotgun:
      return 8;
    case kWeaponLewis:
    case kWeaponHotchkiss:
      return 10;
    case kWeaponBayonet:
    case kWeaponTrenchKnife:
      return 21;
    case kWeaponClub:
    case kWeaponTrenchClub:
      return 22;
    default:
      return Weapon::GroupOf(type) == WeaponGroup::kSpell ? 9 : -1;
  }
}

int Level::SoundFileId(int slot) { return slot >= 0 && slot < kSoundSlots ? kSoundFileIds[slot] : -1; }

GWSound* Level::GetUnitSound(const Character* unit) const {
  const int slot = unit ? UnitSoundSlot(static_cast<uint32_t>(unit->unitTypeId)) : -1;
  return slot < 0 ? nullptr : sounds[slot];
}

GWSound* Level::GetWeaponSound(const Weapon* weapon) const {
  const int slot = weapon ? WeaponSoundSlot(weapon->typeId) : -1;
  return slot < 0 ? nullptr : sounds[slot];
}

}  // namespace Vulmoth
