// Weapons: the type table, the shared JSON keys, copying, and the reference in saves.
#include "game/units/Weapon.h"

#include <cstring>

#include "engine/gfx/GWNode.h"
#include "game/units/ItemFactories.h"
#include "game/units/ItemKeys.h"
#include "game/units/ItemRef.h"
#include "game/units/WeaponClasses.h"

namespace Vulmoth {
using GlimmerwickFramework::GWFile;

namespace {
// One instance per weapon class, so that the type table can hold a plain function pointer. Unlike
// the unit makers this uses the ordinary new, which reports a lack of memory by throwing and not
// by a null result.
template <class Class>
Weapon* Make() {
  return new Class();
}

// The byte fields by key, in the order the keys are tried.
const ItemByteKey<Weapon> kByteKeys[] = {
    {"ResetTime", &Weapon::ResetTime},
    {"APspentHitPercent", &Weapon::APspentHitPercent},
    {"RangeModifier", &Weapon::RangeModifier},
    {"DamageRangeModifier", &Weapon::DamageRangeModifier},
    {"Range", &Weapon::Range},
    {"RangeEffect", &Weapon::RangeEffect},
    {"HIT", &Weapon::HIT},
    {"APcost", &Weapon::APcost},
    {"DAMAGEmin", &Weapon::DAMAGEmin},
    {"DAMAGEmax", &Weapon::DAMAGEmax},
    {"IndirectAttack", &Weapon::IndirectAttack},
    {"SanityCostMin", &Weapon::SanityCostMin},
    {"SanityCostMax", &Weapon::SanityCostMax},
    {"ArmourImmune", &Weapon::ArmourImmune},
    {"Incapacitate", &Weapon::Incapacitate},
    {"APSpendCap", &Weapon::APSpendCap},
};
}  // namespace

// A row's place is its id minus one, which FindType relies on, so rows must stay in id order
// without gaps. Display names must be unique and not null: the name search compares them with
// strcmp, and saves find the weapon again through them. Asset names may repeat, as the Gewehr uses
// the Lee Enfield's model and muzzle. The group does not tell whether a weapon has muzzle fire:
// the spider's web is in kNone and still names a holder.
const WeaponType Weapon::kTypes[kTypeCount] = {
    {kWeaponLeeEnfield, "LeeEnfield", "WeaponLeeEnfield.json", "Lee Enfield", WeaponGroup::kRifle,
     "PSys::MuzzleFire", "lee_enfield_low", "lee_muzzle", "MuzzleFire", &Make<LeeEnfield>},
    {kWeaponBrowningShotgun, "BrowningShotgun", "WeaponBrowningShotgun.json", "Browning Shotgun",
     WeaponGroup::kShotgun, "PSys::MuzzleFire", "browning_shotgun", "browning_muzzle", "MuzzleFire",
     &Make<BrowningShotgun>},
    {kWeaponWinchesterShotgun, "WinchesterShotgun", "WeaponWinchesterShotgun.json", "Winchester Shotgun",
     WeaponGroup::kShotgun, "PSys::MuzzleFire", "winchester", "winchester_muzzle", "MuzzleFire",
     &Make<WinchesterShotgun>},
    {kWeaponElephantGun, "ElephantGun", "WeaponElephantGun.json", "Elephant Gun", WeaponGroup::kRifle,
     "PSys::MuzzleFire", "elephant_gun", "elephant_muzzle", "MuzzleFire", &Make<ElephantGun>},
    {kWeaponLancasterPistol, "LancasterPistol", "WeaponLancasterPistol.json", "Lancaster Pistol",
     WeaponGroup::kHandgun, "PSys::PistolMuzzleFire", "lanc_pistol", "lanc_muzzle", "PistolMuzzleFire",
     &Make<LancasterPistol>},
    {kWeaponMauserPistol, "MauserPistol", "WeaponMauserPistol.json", "Mauser Pistol", WeaponGroup::kHandgun,
     "PSys::PistolMuzzleFire", "mauser", "mauser_muzzle", "PistolMuzzleFire", &Make<MauserPistol>},
    {kWeaponWebleyRevolver, "WebleyRevolver", "WeaponWebleyRevolver.json", "Webley Revolver",
     WeaponGroup::kHandgun, "PSys::PistolMuzzleFire", "webley", "webley_muzzle", "PistolMuzzleFire",
     &Make<WebleyRevolver>},
    {kWeaponBayonet, "Bayonet", "WeaponBayonet.json", "Bayonet", WeaponGroup::kMelee, nullptr,
     "knife_bayonette", nullptr, nullptr, &Make<Bayonet>},
    {kWeaponTrenchKnife, "TrenchKnife", "WeaponTrenchKnife.json", "Trench Knife", WeaponGroup::kMelee,
     nullptr, "knife_bayonette", nullptr, nullptr, &Make<TrenchKnife>},
    {kWeaponClub, "Club", "WeaponClub.json", "Club", WeaponGroup::kMelee, nullptr, "shovel", nullptr, nullptr,
     &Make<Club>},
    {kWeaponTrenchClub, "TrenchClub", "WeaponTrenchClub.json", "Trench Club", WeaponGroup::kMelee, nullptr,
     "trench_club", nullptr, nullptr, &Make<TrenchClub>},
    {kWeaponLewis, "Lewis", "WeaponLewisGun.json", "Lewis Gun", WeaponGroup::kHeavyMachineGun,
     "PSys::mgMuzzleFire", "lewis", "lewis_muzzle", "mgMuzzleFire", &Make<Lewis>},
    {kWeaponHotchkiss, "Hotchkiss", "WeaponHotchkiss.json", "Hotchkiss", WeaponGroup::kHeavyMachineGun,
     "PSys::mgMuzzleFire", "hotchkiss", "hotchkiss_muzzle", "mgMuzzleFire", &Make<Hotchkiss>},
    {kWeaponGewehr, "Gewehr", "WeaponGewehr.json", "Gewehr", WeaponGroup::kRifle, "PSys::MuzzleFire",
     "lee_enfield_low", "lee_muzzle", "MuzzleFire", &Make<Gewehr>},
    {kWeaponPigeon, "Pigeon", "WeaponCarrierPigeon.json", "Carrier Pigeon", WeaponGroup::kPigeon, nullptr,
     nullptr, nullptr, nullptr, &Make<Pigeon>},
    {kWeaponPigeonPlus, "PigeonPlus", "WeaponCarrierPigeonPedigree.json", "Pedigree Carrier Pigeon",
     WeaponGroup::kPigeon, nullptr, nullptr, nullptr, nullptr, &Make<PigeonPlus>},
    {kWeaponBaneOfNyogth, "BaneOfNyogth", "SpellBaneOfNyogth.json", "Bane of Nyogth", WeaponGroup::kSpell,
     nullptr, "book_A", nullptr, nullptr, &Make<BaneOfNyogth>},
    {kWeaponHeatOfGandeth, "HeatOfGandeth", "SpellHeatOfGandeth.json", "Heat of Gandeth", WeaponGroup::kSpell,
     nullptr, "book_A", nullptr, nullptr, &Make<HeatOfGandeth>},
    {kWeaponFixingAttack, "FixingAttack", "SpellFixingAttack.json", "Fixing Attack", WeaponGroup::kSpell,
     nullptr, "book_A", nullptr, nullptr, &Make<FixingAttack>},
    {kWeaponVenomOfIlluyanka, "VenomOfIlluyanka", "SpellVenomOfIlluyanka.json", "Venom of Illuyanka",
     WeaponGroup::kSpell, nullptr, "book_A", nullptr, nullptr, &Make<VenomOfIlluyanka>},
    {kWeaponWrackOfAges, "WrackOfAges", "SpellWrackOfAges.json", "Wrack of Ages", WeaponGroup::kSpell,
     nullptr, "book_A", nullptr, nullptr, &Make<WrackOfAges>},
    {kWeaponWrackOfHate, "WrackOfHate", "SpellWrackOfHate.json", "Wrack of Hate", WeaponGroup::kSpell,
     nullptr, "book_A", nullptr, nullptr, &Make<WrackOfHate>},
    {kWeaponZombieMelee, "ZombieMelee", "WeaponZombieMelee.json", "Zombie Attack", WeaponGroup::kMelee,
     nullptr, nullptr, nullptr, nullptr, &Make<ZombieMelee>},
    {kWeaponLengSpiderBite, "LengSpiderBite", "WeaponLengSpiderBite.json", "Leng Spider Bite",
     WeaponGroup::kMelee, nullptr, nullptr, nullptr, nullptr, &Make<LengSpiderBite>},
    {kWeaponLengSpiderWeb, "LengSpiderWeb", "WeaponLengSpiderWeb.json", "Leng Spider Web", WeaponGroup::kNone,
     "PSys::leng_MuzzleFire", "spider_gun", "leng_muzzle", "leng_MuzzleFire", &Make<LengSpiderWeb>},
    {kWeaponFlyingPolypTentacle, "FlyingPolypTentacle", "WeaponFlyingPolypTentacle.json",
     "Flying Polyp Tentacle", WeaponGroup::kMelee, nullptr, nullptr, nullptr, nullptr,
     &Make<FlyingPolypTentacle>},
    {kWeaponDarkYoungTentacle, "DarkYoungTentacle", "WeaponDarkYoungTentacle.json", "Dark Young Tentacle",
     WeaponGroup::kMelee, nullptr, nullptr, nullptr, nullptr, &Make<DarkYoungTentacle>},
    {kWeaponStarSpawnOfVulmothClaw, "StarSpawnOfVulmothClaw", "WeaponStarSpawnOfVulmothClaw.json",
     "Spawn of Vulmoth Claw", WeaponGroup::kMelee, nullptr, nullptr, nullptr, nullptr,
     &Make<StarSpawnOfVulmothClaw>},
    {kWeaponVulmothIdClaw, "VulmothIdClaw", "WeaponVulmothidClaw.json", "Vulmothid Claw", WeaponGroup::kMelee,
     nullptr, nullptr, nullptr, nullptr, &Make<VulmothIdClaw>},
    {kWeaponTentacleStrike, "TentacleStrike", "WeaponTentacleStrike.json", "Tentacle Strike",
     WeaponGroup::kMelee, nullptr, nullptr, nullptr, nullptr, &Make<TentacleStrike>},
};

const WeaponType* Weapon::FindType(uint32_t id) {
  // Id 0, the type of a plain weapon, must be turned away before the subtraction, or it would wrap
  // to a huge index. Id 30 reads kTypes[29].
  return id >= 1 && id <= static_cast<uint32_t>(kTypeCount) ? &kTypes[id - 1] : nullptr;
}

// The match is exact, so a name that differs in letter case or has a trailing space finds nothing.
const WeaponType* Weapon::FindTypeByName(const char* name) {
  if (!name) return nullptr;
  for (const WeaponType& type : kTypes)
    if (std::strcmp(type.displayName, name) == 0) return &type;
  return nullptr;
}

// An unknown id is not an error here, so the Is... tests on a plain weapon of type 0 simply answer
// false. Since the spider's web is in kNone too, a caller who must tell a bad id from that weapon
// has to ask FindType.
WeaponGroup Weapon::GroupOf(uint32_t id) {
  const WeaponType* type = FindType(id);
  return type ? type->group : WeaponGroup::kNone;
}

// Each field is listed by hand, so a new one must be added both here and in CopyFromPrototype; if
// it is forgotten here it silently gets its default. Both weapons point at the same model
// afterwards, and each destructor releases the model it finds, which is why one of the two must
// have its model pointer cleared before it is destroyed.
Weapon::Weapon(const Weapon& source)
    : JsonStats(source),
      model(source.model),
      muzzleNode(source.muzzleNode),
      nameTextId(source.nameTextId),
      typeId(source.typeId),
      Range(source.Range),
      RangeEffect(source.RangeEffect),
      ResetTime(source.ResetTime),
      HIT(source.HIT),
      APcost(source.APcost),
      APSpendCap(source.APSpendCap),
      Value(source.Value),
      SanityCostMin(source.SanityCostMin),
      SanityCostMax(source.SanityCostMax),
      DAMAGEmin(source.DAMAGEmin),
      DAMAGEmax(source.DAMAGEmax),
      IndirectAttack(source.IndirectAttack),
      Incapacitate(source.Incapacitate),
      ArmourImmune(source.ArmourImmune),
      RangeModifier(source.RangeModifier),
      APspentHitPercent(source.APspentHitPercent),
      DamageRangeModifier(source.DamageRangeModifier),
      displayName(source.displayName),
      prototype(source.prototype) {}

// In a FiringWeapon the holder is a member of the derived class, so it is already destroyed when
// this body runs and the model goes after the effect.
Weapon::~Weapon() {
  if (model) {
    // The node is unlinked while this weapon still has its reference, so it stays alive during the
    // removal; the reference is given up afterwards.
    if (model->parent) GlimmerwickGfx::GWRef::RemoveChild(model->parent, model);
    GlimmerwickGfx::GWRef::Release(model);
  }
  model = nullptr;
  // The muzzle node hangs under the model and was never counted by the weapon, so it is forgotten
  // and not released.
  muzzleNode = nullptr;
}

// The old model pointer is overwritten without a release, so the call is meant for a weapon that
// does not hold a model yet. No reference is added for the new one either: until this weapon gets
// a model of its own, both point at the prototype's node, and only one of them may release it.
void Weapon::CopyFromPrototype(const Weapon& p) {
  model = p.model;
  muzzleNode = p.muzzleNode;
  nameTextId = p.nameTextId;
  typeId = p.typeId;
  Range = p.Range;
  RangeEffect = p.RangeEffect;
  // The prototype's value can come from the "ResetTime" key of its file; copying it would make a
  // new weapon start with a wait.
  ResetTime = 0;
  HIT = p.HIT;
  APcost = p.APcost;
  APSpendCap = p.APSpendCap;
  Value = p.Value;
  SanityCostMin = p.SanityCostMin;
  SanityCostMax = p.SanityCostMax;
  DAMAGEmin = p.DAMAGEmin;
  DAMAGEmax = p.DAMAGEmax;
  IndirectAttack = p.IndirectAttack;
  Incapacitate = p.Incapacitate;
  ArmourImmune = p.ArmourImmune;
  RangeModifier = p.RangeModifier;
  APspentHitPercent = p.APspentHitPercent;
  DamageRangeModifier = p.DamageRangeModifier;
  displayName = p.displayName;
  // Takes over the link stored in p, not the address of p. The new weapon points at its prototype
  // only if p.prototype was set to p itself beforehand.
  prototype = p.prototype;
}

// The table covers the one-byte fields. "Name" and "Value" have no row in it because they fill
// 32-bit fields. A new byte field needs a row in kByteKeys to be read from the file.
bool Weapon::ParseKey(const Json::Value& value, const char* key) {
  return ParseItemKey(*this, value, key, kByteKeys);
}

// After the name come exactly kRefBytes bytes: 4 for the type, 6 single bytes, 4 for Value and 10
// more single bytes, 24 in total. LoadRef finds fields by position, so a changed order or width
// here must be matched there and in kRefBytes, and would make existing saves unreadable.
void Weapon::SaveRef(const Weapon* weapon, GWFile& file) {
  // A weapon named "None" could never be made again, and its bytes would not be read
  // back: it is saved as the empty slot it will load as.
  if (!weapon || weapon->displayName == kEmptyItemRef) {
    // An empty slot is the name alone, with no number bytes behind it. LoadRef returns right after
    // this name, so writing more would shift whatever is read next.
    file.WriteString(kEmptyItemRef);
    return;
  }
  const Weapon& w = *weapon;
  file.WriteString(w.displayName);
  file.WriteU32(w.typeId);
  // ResetTime is the third of these, at offset 6 of the record: 4 bytes of type, then Range and
  // RangeEffect. LoadRef depends on that place.
  for (uint8_t b : {w.Range, w.RangeEffect, w.ResetTime, w.HIT, w.APcost, w.APSpendCap}) file.WriteU8(b);
  file.WriteU32(w.Value);
  // These ten fill offsets 14 to 23 and complete the record. LoadRef passes over them, since a
  // loaded weapon takes these numbers from its definition.
  for (uint8_t b :
       {w.SanityCostMin, w.SanityCostMax, w.DAMAGEmin, w.DAMAGEmax, w.IndirectAttack, w.Incapacitate,
        w.ArmourImmune, w.RangeModifier, w.APspentHitPercent, w.DamageRangeModifier})
    file.WriteU8(b);
}

bool Weapon::LoadRef(GWFile& file, Weapon*& out) {
  // Cleared first, so that each early return leaves the caller with null and not with an old
  // pointer.
  out = nullptr;
  std::string name;
  const ItemRefName read = ReadItemRefName(file, name);
  if (read == ItemRefName::kTruncated) return false;
  // Only a name that was properly read may count as the empty slot. With any other result the code
  // goes on to consume the 24 bytes, so the file stays in step for the next record.
  if (read == ItemRefName::kRead && name == kEmptyItemRef) return true;
  // Checked before the first number is read, so a record cut short, say with 10 of its 24 bytes
  // left, is reported as a failure and never yields a weapon with made-up numbers.
  if (file.Remaining() < kRefBytes) {
    SkipItemRefRecord(file, kRefBytes);
    return false;
  }
  const uint32_t savedType = file.ReadU32();
  uint8_t rest[kRefBytes - 4];
  // Reads the 20 bytes after the type in one go, whether or not the name turns out to be known,
  // because the next reference starts right behind them.
  file.Read(rest, sizeof rest);
  // A name that could not be read is not looked up at all; it is treated like one that no type
  // has.
  Weapon* weapon = read == ItemRefName::kRead ? FindWeaponByName(name.c_str()) : nullptr;
  if (weapon) {
    // Keeps the name as it stood in the save, so that SaveRef writes the same one the next time.
    weapon->SetName(name.c_str());
    // Tables indexed by type must never be handed a type no weapon has: a damaged record
    // keeps the type of the class its name made.
    if (FindType(savedType)) weapon->typeId = savedType;
    // The index is the offset in the record less the 4 type bytes already read: 6 - 4 gives
    // rest[2], after Range in rest[0] and RangeEffect in rest[1].
    weapon->ResetTime = rest[6 - 4];  // the turns a pigeon still has to wait
  }
  // Null together with true means that the record was consumed but gave no weapon, so a caller can
  // leave the slot empty and go on loading.
  out = weapon;
  return true;
}

}  // namespace Vulmoth
