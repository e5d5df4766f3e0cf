// The thirty weapon classes, one per weapon type: each only fixes its type id and, for
// the firearms and the spider's web, the muzzle-fire holder it carries.
#pragma once

#include "game/effects/EffectHolders.h"
#include "game/units/Weapon.h"

namespace Vulmoth {

// Gives each weapon type id its own final C++ type by deriving an empty class from a template
// instance. As the bodies are empty, behaviour comes from the two bases: WeaponOfType takes the id
// alone, while FiringWeapon also takes the PSys holder type for its muzzle fire. Both arguments
// are fixed at compile time, so a weapon's id or effect is changed by editing its base here.
class LeeEnfield final : public FiringWeapon<kWeaponLeeEnfield, PSys::MuzzleFire> {};
class BrowningShotgun final : public FiringWeapon<kWeaponBrowningShotgun, PSys::MuzzleFire> {};
class WinchesterShotgun final : public FiringWeapon<kWeaponWinchesterShotgun, PSys::MuzzleFire> {};
class ElephantGun final : public FiringWeapon<kWeaponElephantGun, PSys::MuzzleFire> {};
// The pistols differ from the long guns above only in their ids and in taking PistolMuzzleFire as
// the holder.
class LancasterPistol final : public FiringWeapon<kWeaponLancasterPistol, PSys::PistolMuzzleFire> {};
class MauserPistol final : public FiringWeapon<kWeaponMauserPistol, PSys::PistolMuzzleFire> {};
class WebleyRevolver final : public FiringWeapon<kWeaponWebleyRevolver, PSys::PistolMuzzleFire> {};
// WeaponOfType has no holder argument, so giving such a weapon a muzzle-fire effect means moving
// it to FiringWeapon.
class Bayonet final : public WeaponOfType<kWeaponBayonet> {};
class TrenchKnife final : public WeaponOfType<kWeaponTrenchKnife> {};
class Club final : public WeaponOfType<kWeaponClub> {};
class TrenchClub final : public WeaponOfType<kWeaponTrenchClub> {};
class Lewis final : public FiringWeapon<kWeaponLewis, PSys::mgMuzzleFire> {};
class Hotchkiss final : public FiringWeapon<kWeaponHotchkiss, PSys::mgMuzzleFire> {};
class Gewehr final : public FiringWeapon<kWeaponGewehr, PSys::MuzzleFire> {};
class Pigeon final : public WeaponOfType<kWeaponPigeon> {};
class PigeonPlus final : public WeaponOfType<kWeaponPigeonPlus> {};
class BaneOfNyogth final : public WeaponOfType<kWeaponBaneOfNyogth> {};
class HeatOfGandeth final : public WeaponOfType<kWeaponHeatOfGandeth> {};
class FixingAttack final : public WeaponOfType<kWeaponFixingAttack> {};
class VenomOfIlluyanka final : public WeaponOfType<kWeaponVenomOfIlluyanka> {};
class WrackOfAges final : public WeaponOfType<kWeaponWrackOfAges> {};
class WrackOfHate final : public WeaponOfType<kWeaponWrackOfHate> {};
class ZombieMelee final : public WeaponOfType<kWeaponZombieMelee> {};
class LengSpiderBite final : public WeaponOfType<kWeaponLengSpiderBite> {};
// The one spider attack built on FiringWeapon, with a holder no other class here uses; the bite
// above stays on WeaponOfType.
class LengSpiderWeb final : public FiringWeapon<kWeaponLengSpiderWeb, PSys::leng_MuzzleFire> {};
class FlyingPolypTentacle final : public WeaponOfType<kWeaponFlyingPolypTentacle> {};
class DarkYoungTentacle final : public WeaponOfType<kWeaponDarkYoungTentacle> {};
class StarSpawnOfVulmothClaw final : public WeaponOfType<kWeaponStarSpawnOfVulmothClaw> {};
class VulmothIdClaw final : public WeaponOfType<kWeaponVulmothIdClaw> {};
class TentacleStrike final : public WeaponOfType<kWeaponTentacleStrike> {};

}  // namespace Vulmoth
