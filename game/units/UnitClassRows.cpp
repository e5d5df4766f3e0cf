// The unit classes by the class names of the unit type table, with the effect the
// Vulmothid, the second dark young and the polyp play from their spawn on.
#include <iterator>
#include <new>

#include "game/units/CreatureClasses.h"
#include "game/units/EnemyClasses.h"
#include "game/units/SquadClasses.h"
#include "game/units/UnitClasses.h"

namespace Vulmoth {
using GlimmerwickGfx::GWParticleSystemPlugin;

namespace {

// One instance per unit class gives the table a plain function pointer to call, since a
// constructor has no address that could be stored.
template <class T>
Character* Make() {
  // The nothrow form answers null when memory runs out instead of throwing, which is the null that
  // UnitClass::make promises its callers.
  return new (std::nothrow) T();
}

// The holder's type and the member pointer are template arguments, so each instance is an ordinary
// function with the signature of UnitClass::spawnEffect and needs no captured state.
template <class T, class Holder, Holder T::*member>
GWParticleSystemPlugin::GWPluginHolder* Member(Character* unit) {
  // The cast is checked because the caller picks the row and the unit separately: a unit of
  // another class, or a null unit, gives null instead of a pointer into an object that has no such
  // member.
  T* of = dynamic_cast<T*>(unit);
  return of ? &(of->*member) : nullptr;
}

// Builds the common row, whose null second pointer means no spawn effect. A class with an effect
// has to be written out in full in the table.
template <class T>
constexpr NamedUnitClass Row(const char* name) {
  return {name, {&Make<T>, nullptr}};
}

// Each name must equal the className in the unit type table exactly, because the lookup is by
// string and a misspelt name quietly yields a plain Character. Order carries no meaning here, as
// the rows are copied into a map.
const NamedUnitClass kClasses[] = {
    Row<CaptainHill>("CaptainHill"),
    Row<ZidododGreen>("ZidododGreen"),
    Row<DedeGold>("DedeGold"),
    Row<ProfessorDaruvezizo>("ProfessorDaruvezizo"),
    Row<BillRorud>("BillRorud"),
    Row<BritishSoldier>("BritishSoldier"),
    Row<BritishSoldierEquip>("BritishSoldierEquip"),
    Row<FemaleAntiquarian>("FemaleAntiquarian"),
    Row<BritishSergeant>("BritishSergeant"),
    Row<FemaleInvest>("FemaleInvest"),
    Row<MaleDilettante>("MaleDilettante"),
    Row<MaleInvest>("MaleInvest"),
    Row<SapperBrown>("SapperBrown"),
    Row<GermanSoldier>("GermanSoldier"),
    Row<GermanOfficer>("GermanOfficer"),
    Row<GermanDummy1>("GermanDummy1"),
    Row<GermanDummy2>("GermanDummy2"),
    Row<GermanDummy3>("GermanDummy3"),
    Row<GermanStormTrooper>("GermanStormTrooper"),
    Row<CultistOfficer>("CultistOfficer"),
    Row<CultistSoldierType1>("CultistSoldierType1"),
    Row<CultistSoldierType2>("CultistSoldierType2"),
    Row<CultistShockTrooperType1>("CultistShockTrooperType1"),
    Row<CultistShockTrooperType2>("CultistShockTrooperType2"),
    Row<DocktorZedod>("DocktorZedod"),
    Row<ZombieSoldierLv1>("ZombieSoldierLv1"),
    Row<ZombieSoldierLv2>("ZombieSoldierLv2"),
    Row<ZombieSoldierLv3>("ZombieSoldierLv3"),
    Row<ZombieSoldierLv4>("ZombieSoldierLv4"),
    Row<VulmothIdZom>("VulmothIdZom"),
    Row<LengSpiderLv1>("LengSpiderLv1"),
    Row<LengSpiderLv2>("LengSpiderLv2"),
    Row<LengSpiderMage>("LengSpiderMage"),
    Row<StarSpawn>("StarSpawn"),
    {"VulmothId", {&Make<VulmothId>, &Member<VulmothId, PSys::vlm_particle, &VulmothId::glow>}},
    {"Polyp", {&Make<Polyp>, &Member<Polyp, PSys::polyp_perpetual, &Polyp::perpetual>}},
    Row<Tentacle>("Tentacle"),
    {"DarkYoung2", {&Make<DarkYoung2>, &Member<DarkYoung2, PSys::vlm_particle, &DarkYoung2::glow>}},
    Row<DarkYoung>("DarkYoung"),
};

}  // namespace

// The size is taken from the array itself, so a new row is counted without a further edit. The
// array is static and the pointer stays good for the whole run.
const NamedUnitClass* BuiltInUnitClasses(size_t& count) {
  count = std::size(kClasses);
  return kClasses;
}

}  // namespace Vulmoth
