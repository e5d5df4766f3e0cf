// A weapon: everything a unit attacks with (firearms, blades and clubs, the carrier
// pigeons, the spells and the creatures' natural attacks). Its numbers come from the JSON
// file of its type; each type has a thin class of its own, and the firearms and the
// spider's web carry their muzzle-fire effect holder. Also the weapon's reference inside
// unit records.
#pragma once
#include <cstdint>
#include <string>

#include "engine/framework/GWFile.h"
#include "engine/gfx/GWPluginHolder.h"
#include "game/units/JsonStats.h"

namespace GlimmerwickGfx {
class GWNode;
}

namespace Vulmoth {

enum WeaponTypeId : uint32_t {
  kWeaponLeeEnfield = 1,
  kWeaponBrowningShotgun = 2,
  kWeaponWinchesterShotgun = 3,
  kWeaponElephantGun = 4,
  kWeaponLancasterPistol = 5,
  kWeaponMauserPistol = 6,
  kWeaponWebleyRevolver = 7,
  kWeaponBayonet = 8,
  kWeaponTrenchKnife = 9,
  kWeaponClub = 10,
  kWeaponTrenchClub = 11,
  kWeaponLewis = 12,
  kWeaponHotchkiss = 13,
  kWeaponGewehr = 14,
  kWeaponPigeon = 15,
  kWeaponPigeonPlus = 16,
  kWeaponBaneOfNyogth = 17,
  kWeaponHeatOfGandeth = 18,
  kWeaponFixingAttack = 19,
  kWeaponVenomOfIlluyanka = 20,
  kWeaponWrackOfAges = 21,
  kWeaponWrackOfHate = 22,
  kWeaponZombieMelee = 23,
  kWeaponLengSpiderBite = 24,
  kWeaponLengSpiderWeb = 25,
  kWeaponFlyingPolypTentacle = 26,
  kWeaponDarkYoungTentacle = 27,
  kWeaponStarSpawnOfVulmothClaw = 28,
  kWeaponVulmothIdClaw = 29,
  kWeaponTentacleStrike = 30,
};

enum class WeaponGroup { kNone, kRifle, kShotgun, kHandgun, kHeavyMachineGun, kPigeon, kSpell, kMelee };

class Weapon;

// One row of the weapon type table. The three asset names are those the battle's weapon
// factory looks up; null where the type has none.
struct WeaponType {
  WeaponTypeId id;
  const char* className;
  const char* jsonFile;     // in the "Json" mount
  const char* displayName;  // also the key of the weapon's object in its file, and its save key
  WeaponGroup group;
  const char* holderClass;  // the muzzle-fire holder's class, null for none
  const char* model;
  const char* muzzleDummy;
  const char* effectDummy;
  Weapon* (*create)();  // a new weapon of the type's class with its defaults
};

class Weapon : public JsonStats {
 public:
  static constexpr int kTypeCount = 30;
  // The thirty types, ids 1 to 30 in order.
  static const WeaponType kTypes[kTypeCount];
  // Bytes that follow the name of a saved weapon.
  static constexpr uint32_t kRefBytes = 24;

  // The row of a type id, or null for one outside 1 to 30.
  static const WeaponType* FindType(uint32_t typeId);
  // The row whose display name equals `name` byte for byte, or null.
  static const WeaponType* FindTypeByName(const char* name);
  // The group of a type id (kNone for the spider's web and for unknown ids).
  static WeaponGroup GroupOf(uint32_t typeId);

  // A plain weapon (what roster copies are): type 0 and every default.
  Weapon() = default;
  // Every field equal to the source's, node links and ResetTime included; a plain weapon
  // without holder. No reference is taken on the model: the caller must leave the model
  // with only one of the two.
  Weapon(const Weapon& source);
  Weapon& operator=(const Weapon&) = delete;
  // Releases a held model (taken out of its parent first) and clears both node links.
  ~Weapon() override;

  // Keys, without regard to letter case: "ResetTime", "Name" (a text key),
  // "APspentHitPercent", "RangeModifier", "DamageRangeModifier", "Range", "RangeEffect",
  // "HIT", "APcost", "DAMAGEmin", "DAMAGEmax", "IndirectAttack", "SanityCostMin",
  // "SanityCostMax", "ArmourImmune", "Incapacitate", "APSpendCap" (bytes: the low 8 bits)
  // and "Value" (all 32 bits).
  bool ParseKey(const Json::Value& value, const char* key) override;

  // The weapon's muzzle-fire effect holder, null for a class without one.
  virtual GlimmerwickGfx::GWParticleSystemPlugin::GWPluginHolder* GetMuzzleFire() { return nullptr; }

  // Every field becomes the prototype's, node and prototype links included, except
  // ResetTime, which becomes 0: a new weapon is ready at once. The class (and so the
  // holder) stays this weapon's own.
  void CopyFromPrototype(const Weapon& prototype);

  void SetName(const char* name) { displayName = name ? name : ""; }
  const char* GetName() const { return displayName.c_str(); }

  bool IsRifle() const { return GroupOf(typeId) == WeaponGroup::kRifle; }
  bool IsShotgun() const { return GroupOf(typeId) == WeaponGroup::kShotgun; }
  bool IsHandgun() const { return GroupOf(typeId) == WeaponGroup::kHandgun; }
  bool IsHeavyMachineGun() const { return GroupOf(typeId) == WeaponGroup::kHeavyMachineGun; }
  bool IsPigeon() const { return GroupOf(typeId) == WeaponGroup::kPigeon; }
  bool IsSpell() const { return GroupOf(typeId) == WeaponGroup::kSpell; }
  bool IsMelee() const { return GroupOf(typeId) == WeaponGroup::kMelee; }
  // Rifles, shotguns, handguns and heavy machine guns.
  bool IsFirearm() const { return IsRifle() || IsShotgun() || IsHandgun() || IsHeavyMachineGun(); }

  // The weapon's reference in a unit record: its display name, or "None" alone for an
  // empty slot, then the 24 bytes of its numbers.
  static void SaveRef(const Weapon* weapon, GlimmerwickFramework::GWFile& file);
  // Reads a reference and makes the weapon again by its name, from the current battle or
  // else from its file: its numbers are those of its definition, except the type id and
  // ResetTime, which come from the record. `out` is null for an empty slot or a name no
  // type has; the record's bytes are consumed all the same. False when the file ends
  // inside the reference.
  static bool LoadRef(GlimmerwickFramework::GWFile& file, Weapon*& out);

  GlimmerwickGfx::GWNode* model = nullptr;       // owned: one reference
  GlimmerwickGfx::GWNode* muzzleNode = nullptr;  // under the model's muzzle dummy; not owned
  int32_t nameTextId = 0;
  uint32_t typeId = 0;
  uint8_t Range = 1;
  uint8_t RangeEffect = 1;
  uint8_t ResetTime = 0;
  uint8_t HIT = 0;  // kept, copied and saved; no rule reads it
  uint8_t APcost = 0;
  uint8_t APSpendCap = 10;
  uint32_t Value = 0;
  uint8_t SanityCostMin = 0;
  uint8_t SanityCostMax = 0;
  uint8_t DAMAGEmin = 0;
  uint8_t DAMAGEmax = 0;
  uint8_t IndirectAttack = 0;
  uint8_t Incapacitate = 0;
  uint8_t ArmourImmune = 0;
  uint8_t RangeModifier = 0;  // the data files give both; 0 when one does not
  uint8_t APspentHitPercent = 3;
  uint8_t DamageRangeModifier = 0;
  std::string displayName;
  const Weapon* prototype = nullptr;  // the battle's prototype; not owned

 protected:
  explicit Weapon(WeaponTypeId type) : typeId(type) {}
};

// A weapon type's class without an effect holder.
template <WeaponTypeId Type>
class WeaponOfType : public Weapon {
 public:
  WeaponOfType() : Weapon(Type) {}
};

// A weapon type's class that carries a muzzle-fire holder, made after the weapon part and
// destroyed before it; the holder's destruction takes its systems out of the particle
// manager.
template <WeaponTypeId Type, class Holder>
class FiringWeapon : public Weapon {
 public:
  FiringWeapon() : Weapon(Type) {}
  GlimmerwickGfx::GWParticleSystemPlugin::GWPluginHolder* GetMuzzleFire() override { return &muzzleFire; }
  Holder muzzleFire;
};

}  // namespace Vulmoth
