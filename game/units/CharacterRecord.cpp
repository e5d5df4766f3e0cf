// The unit record of saves: the squad roster of a campaign save and the units of a saved
// battle. Little-endian, strings counted with their terminating zero, the matrix column
// by column, the items as their references.
//
// A record is read whole, every count and length checked against the bytes left, before
// its unit is made: a short record makes nothing. `Value` keeps its high byte in the byte
// after its low one, which older files leave 0.
#include <cstring>
#include <string>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileTake.h"
#include "engine/gfx/GWMatrix44.h"
#include "engine/gfx/GWNode.h"
#include "game/battle/Level.h"
#include "game/units/Armour.h"
#include "game/units/BattleContext.h"
#include "game/units/Character.h"
#include "game/units/Equipment.h"
#include "game/units/ItemRef.h"
#include "game/units/Weapon.h"

namespace Vulmoth {
using GlimmerwickFramework::GWFile;
using GlimmerwickFramework::TakeBytes;
using GlimmerwickFramework::TakeFloat;
using GlimmerwickFramework::TakeString;
using GlimmerwickFramework::TakeU32;
using GlimmerwickFramework::TakeU8;
using namespace GlimmerwickGfx;

namespace {

constexpr uint8_t kNoTile = 255;
constexpr uint32_t kAnyType = 42;
constexpr uint8_t kSavedSkills = Character::kSkillCount;

// The record as it stands in the file.
struct UnitRecord {
  uint32_t type = 0;
  std::string name;
  uint32_t id = 0;
  uint8_t tileX = kNoTile, tileY = kNoTile;
  uint32_t flags = 0;
  float yaw = 0, targetYaw = 0, scale = 1, walkDistanceSpeed = 0, walkAnimSpeed = 0;
  uint8_t looping = 0;
  uint8_t skills[kSavedSkills] = {};
  GWMatrix44 matrix;
  uint32_t animState = 0;
  uint8_t bytes[27] = {};  // SanityLossMin to the current weapon slot
  std::string items[6];    // each reference's own bytes
};

// The fields from SanityLossMin to the current weapon slot, in file order.
enum Field {
  kSanityLossMin,
  kSanityLossMax,
  kPointsValue,
  kXPValue,
  kValueLow,
  kValueHigh,
  kSTR,
  kDEX,
  kINT,
  kCON,
  kPOW,
  kAP,
  kAPCostBonus,
  kLOS,
  kGuile,
  kHP,
  kMinHP,
  kMaxHP,
  kMP,
  kSAN,
  kInsanityTurns,
  kRevivalTime,
  kAPPenalty,
  kGasEffect,
  kCurrentEquipment,
  kCurrentArmour,
  kCurrentWeapon,
  kFieldCount
};
static_assert(kFieldCount == sizeof(UnitRecord::bytes), "one byte a field");

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// One item reference, kept as its own bytes: the name, and after any name but the empty
// slot's the fixed bytes of its class, whether or not the name still names an item.
bool TakeItemRef(GWFile& f, uint32_t fixedBytes, std::string& out) {
  uint32_t length = 0;
  if (!TakeU32(f, length) || f.Remaining() < length) return false;
  std::string raw(length, '\0');
  if (length) f.Read(&raw[0], length);
  out.clear();
  PutU32(out, length);
  out += raw;
  // The readers take a name up to its first zero, and only a name they can hold.
  if (length <= kMaxItemRefName + 1 && std::strcmp(raw.c_str(), kEmptyItemRef) == 0) return true;
  if (f.Remaining() < fixedBytes) return false;
  std::string rest(fixedBytes, '\0');
  f.Read(&rest[0], fixedBytes);
  out += rest;
  return true;
}

bool ReadRecord(GWFile& f, UnitRecord& r) {
  if (!TakeU32(f, r.type) || !TakeString(f, r.name) || !TakeU32(f, r.id) || !TakeU8(f, r.tileX) ||
      !TakeU8(f, r.tileY) || !TakeU32(f, r.flags) || !TakeFloat(f, r.yaw) || !TakeFloat(f, r.targetYaw) ||
      !TakeFloat(f, r.scale) || !TakeFloat(f, r.walkDistanceSpeed) || !TakeFloat(f, r.walkAnimSpeed) ||
      !TakeU8(f, r.looping))
    return false;
  uint8_t count = 0;
  if (!TakeU8(f, count) || f.Remaining() < count) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t skill = f.ReadU8();
    if (i < kSavedSkills) r.skills[i] = skill;
  }
  if (f.Remaining() < 64) return false;
  f.ReadMatrix(r.matrix.m);
  if (!TakeU32(f, r.animState) || !TakeBytes(f, r.bytes, kFieldCount)) return false;
  const uint32_t fixed[6] = {Weapon::kRefBytes, Weapon::kRefBytes, Armour::kRefBytes,
                             Armour::kRefBytes, Equipment::kRefBytes, Equipment::kRefBytes};
  for (int i = 0; i < 6; ++i)
    if (!TakeItemRef(f, fixed[i], r.items[i])) return false;
  return true;
}

// Makes the unit of a record: bare outside a battle, spawned on its tile inside one.
Character* MakeUnit(const UnitRecord& r) {
  const uint32_t type = r.type > kAnyType ? kAnyType : r.type;
  const char* name = Character::GetTypeName(static_cast<int32_t>(type));
  if (!*name) return nullptr;
  Level* level = CurrentLevel();
  if (!level) return CreateCharacterByName(name);
  BattleUnitSpawner spawn = GetBattleUnitSpawner();
  if (!spawn) return nullptr;
  // No tile outside the grid (255 is always outside).
  return spawn(level->grid.GetTile(r.tileX, r.tileY), name);
}

template <class Item>
Item* LoadItem(const std::string& bytes) {
  GWFile f;
  f.OpenMemory(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
  Item* item = nullptr;
  Item::LoadRef(f, item);
  return item;
}

}  // namespace

void Character::SaveState(const Character* unit, GWFile& file) {
  if (!unit) return;
  file.WriteU32(static_cast<uint32_t>(unit->unitTypeId));
  file.WriteString(unit->GetName());
  file.WriteU32(unit->uniqueId);
  file.WriteU8(unit->tile ? unit->tile->x : kNoTile);
  file.WriteU8(unit->tile ? unit->tile->y : kNoTile);
  file.WriteU32(unit->flags);
  file.WriteFloat(unit->yaw);
  file.WriteFloat(unit->targetYaw);
  file.WriteFloat(unit->Scale);
  file.WriteFloat(unit->WalkDistanceSpeed);
  file.WriteFloat(unit->WalkAnimSpeed);
  file.WriteU8(unit->animationLooping ? 1 : 0);
  file.WriteU8(kSavedSkills);
  file.Write(unit->skills, kSavedSkills);
  file.WriteMatrix((unit->rootModel ? unit->rootModel->GetLocalMatrix() : GWMatrix44()).m);
  file.WriteU32(static_cast<uint32_t>(unit->animState));
  const uint8_t bytes[kFieldCount] = {
      unit->SanityLossMin, unit->SanityLossMax, unit->PointsValue,
      unit->XPValue,       static_cast<uint8_t>(unit->Value & 0xFF),
      static_cast<uint8_t>(unit->Value >> 8),
      unit->STR,           unit->DEX,           unit->INT,
      unit->CON,           unit->POW,           unit->AP,
      unit->apCostBonus,   unit->LOS,           unit->Guile,
      unit->HP,            unit->MinHP,         unit->MaxHP,
      unit->MP,            unit->SAN,           unit->insanityTurns,
      unit->RevivalTime,   unit->apPenalty,     static_cast<uint8_t>(unit->GasEffect ? 1 : 0),
      unit->currentEquipment, unit->currentArmour, unit->currentWeapon};
  file.Write(bytes, kFieldCount);
  Weapon::SaveRef(unit->weapons[0], file);
  Weapon::SaveRef(unit->weapons[1], file);
  Armour::SaveRef(unit->armour[0], file);
  Armour::SaveRef(unit->armour[1], file);
  Equipment::SaveRef(unit->equipment[0], file);
  Equipment::SaveRef(unit->equipment[1], file);
}

bool Character::LoadState(GWFile& file, Character*& out) {
  out = nullptr;
  UnitRecord r;
  if (!ReadRecord(file, r)) return false;
  Character* unit = MakeUnit(r);
  if (!unit) return true;

  unit->SetTypeName(r.name.c_str());
  unit->uniqueId = r.id;
  // No attack is in progress when a save is read.
  unit->flags = r.flags & ~kFlagBeingAttacked;
  unit->yaw = r.yaw;
  unit->targetYaw = r.targetYaw;
  unit->Scale = r.scale;
  unit->WalkDistanceSpeed = r.walkDistanceSpeed;
  unit->WalkAnimSpeed = r.walkAnimSpeed;
  unit->animationLooping = r.looping;
  std::memcpy(unit->skills, r.skills, sizeof unit->skills);
  if (unit->rootModel) unit->rootModel->GetLocalMatrixForWrite() = r.matrix;
  unit->animState = static_cast<int32_t>(r.animState);
  const uint8_t* b = r.bytes;
  unit->SanityLossMin = b[kSanityLossMin];
  unit->SanityLossMax = b[kSanityLossMax];
  unit->PointsValue = b[kPointsValue];
  unit->XPValue = b[kXPValue];
  unit->Value = static_cast<uint16_t>(b[kValueLow] | b[kValueHigh] << 8);
  unit->STR = b[kSTR];
  unit->DEX = b[kDEX];
  unit->INT = b[kINT];
  unit->CON = b[kCON];
  unit->POW = b[kPOW];
  unit->AP = b[kAP];
  unit->apCostBonus = b[kAPCostBonus];
  unit->LOS = b[kLOS];
  unit->Guile = b[kGuile];
  unit->HP = b[kHP];
  unit->MinHP = b[kMinHP];
  unit->MaxHP = b[kMaxHP];
  unit->MP = b[kMP];
  unit->SAN = b[kSAN];
  unit->insanityTurns = b[kInsanityTurns];
  unit->RevivalTime = b[kRevivalTime];
  unit->apPenalty = b[kAPPenalty];
  unit->GasEffect = b[kGasEffect] ? 1 : 0;
  unit->currentEquipment = b[kCurrentEquipment];
  unit->currentArmour = b[kCurrentArmour];
  unit->currentWeapon = b[kCurrentWeapon];

  // The items the factory gave the unit make way for the saved ones.
  unit->DeleteItems();
  unit->weapons[0] = LoadItem<Weapon>(r.items[0]);
  unit->weapons[1] = LoadItem<Weapon>(r.items[1]);
  unit->armour[0] = LoadItem<Armour>(r.items[2]);
  unit->armour[1] = LoadItem<Armour>(r.items[3]);
  for (int i = 0; i < 2; ++i) {
    unit->equipment[i] = LoadItem<Equipment>(r.items[4 + i]);
    if (unit->equipment[i]) unit->currentEquipment = 0;
  }
  if (unit->bodyModel) {
    for (Weapon* w : unit->weapons) {
      if (!w || !w->model) continue;
      GWRef* bone = unit->bodyModel->FindChild(w->typeId == kWeaponLengSpiderWeb ? "BONE_chest" : "BONE_rh", GW_TYPE_BONE);
      if (bone) GWRef::AddChild(bone, w->model);
    }
  }
  unit->SelectWeaponSlot(unit->currentWeapon, false);
  out = unit;
  return true;
}

}  // namespace Vulmoth
