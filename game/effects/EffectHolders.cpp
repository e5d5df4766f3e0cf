// The effect holders' tables: each entry's plug-in in table order.
#include "game/effects/EffectHolders.h"

#include <new>

namespace PSys {

// The braced list binds to the base's array of 4 ids, so its length has to match the 4 of
// EffectHolder<4> in the header. A longer list does not compile, but a shorter one does: the
// missing places become PluginId 0, the first name of GW_EFFECT_PLUGINS. The same rule holds for
// the constructors below.
Artillery::Artillery()
    : EffectHolder({PluginId::artillery_smoke, PluginId::artillery_flame, PluginId::artillery_debris,
                    PluginId::artillery_flash}) {}
Artillery_miss::Artillery_miss()
    : EffectHolder({PluginId::artillery_smoke_miss, PluginId::artillery_debris_miss}) {}
// Neither stream's window closes for about 7.8 hours (134213440 ticks at 4800 a second), so ending
// the effect sooner is up to its owner.
boss_effect::boss_effect() : EffectHolder({PluginId::boss_flame, PluginId::boss_smoke}) {}
pigeon_feathers::pigeon_feathers() : EffectHolder({PluginId::pigeon_feathers_A}) {}
L3_rockfall::L3_rockfall() : EffectHolder({PluginId::L3_rockfallA}) {}
L7_ash::L7_ash() : EffectHolder({PluginId::L7_ash_p}) {}
MuzzleFire::MuzzleFire()
    : EffectHolder(
          {PluginId::rifle_muzzle_smoke, PluginId::rifle_muzzle_gunfire, PluginId::rifle_muzzle_flash}) {}
// The order B, D, C decides which random numbers each plug-in draws. Sorting the list by letter
// would give C the draws that D gets now, and so change the look tables of both.
spell_bane::spell_bane()
    : EffectHolder({PluginId::spell_bane_B, PluginId::spell_bane_D, PluginId::spell_bane_C}) {}
spell_heat::spell_heat()
    : EffectHolder({PluginId::spell_heat_B, PluginId::spell_heat_D, PluginId::spell_heat_C}) {}
spell_polyp::spell_polyp() : EffectHolder({PluginId::spell_polyp_B, PluginId::spell_polyp_A}) {}
spell_venom::spell_venom()
    : EffectHolder({PluginId::spell_venom_B, PluginId::spell_venom_D, PluginId::spell_venom_C}) {}
spell_wracka::spell_wracka()
    : EffectHolder({PluginId::spell_wracka_B, PluginId::spell_wracka_D, PluginId::spell_wracka_C}) {}
spell_wrackh::spell_wrackh()
    : EffectHolder({PluginId::spell_wrackh_B, PluginId::spell_wrackh_D, PluginId::spell_wrackh_C}) {}
spell_grasp::spell_grasp()
    : EffectHolder({PluginId::spell_grasp_B, PluginId::spell_grasp_D, PluginId::spell_grasp_C}) {}
spell_bane_effect::spell_bane_effect()
    : EffectHolder({PluginId::spell_bane_effect_B, PluginId::spell_bane_effect_A}) {}
// D is built second but starts last: its window opens at tick 2880 (0.6 seconds), while those of B
// and C open at 0. The list sets the order of construction, not the timing.
spell_grasp_effect::spell_grasp_effect()
    : EffectHolder(
          {PluginId::spell_grasp_effect_B, PluginId::spell_grasp_effect_D, PluginId::spell_grasp_effect_C}) {}
heat_effect::heat_effect()
    : EffectHolder({PluginId::heat_smoke, PluginId::heat_flame, PluginId::heat_debris}) {}
venom_effect::venom_effect()
    : EffectHolder({PluginId::venom_smoke, PluginId::venom_flame, PluginId::venom_debris}) {}
wracka_effect::wracka_effect() : EffectHolder({PluginId::wracka_effectA, PluginId::wracka_effectB}) {}
wrackh_effect::wrackh_effect() : EffectHolder({PluginId::wrackh_effectB, PluginId::wrackh_effectA}) {}
polyp_effect::polyp_effect() : EffectHolder({PluginId::polyp_effect_A}) {}
leng_effect::leng_effect() : EffectHolder({PluginId::leng_smoke, PluginId::leng_debris}) {}
PistolMuzzleFire::PistolMuzzleFire()
    : EffectHolder(
          {PluginId::pistol_muzzle_smoke, PluginId::pistol_muzzle_gunfire, PluginId::pistol_muzzle_flash}) {}
mgMuzzleFire::mgMuzzleFire()
    : EffectHolder({PluginId::mg_muzzle_smoke, PluginId::mg_muzzle_gunfire, PluginId::mg_muzzle_flash}) {}
leng_MuzzleFire::leng_MuzzleFire()
    : EffectHolder({PluginId::leng_muzzle_smoke, PluginId::leng_muzzle_gunfire}) {}
blood_small::blood_small() : EffectHolder({PluginId::blood_small_B, PluginId::blood_small_A}) {}
blood_big::blood_big() : EffectHolder({PluginId::blood_big_B, PluginId::blood_big_A}) {}
dust_small::dust_small() : EffectHolder({PluginId::dust_small_B, PluginId::dust_small_B01}) {}
dust_spider::dust_spider() : EffectHolder({PluginId::dust_spidB, PluginId::dust_spidA}) {}
dust_vulmothid::dust_vulmothid() : EffectHolder({PluginId::dust__vulmothidC, PluginId::dust__vulmothidB}) {}
dust_dark_young::dust_dark_young()
    : EffectHolder({PluginId::dust__dark_youngB, PluginId::dust__dark_youngA}) {}
// The letters do not tell the roles: here A is the slow cloud and B the faster grains, while in
// dust_spider B is the cloud. What the six dust holders share is that the cloud comes first.
dust_polyp::dust_polyp() : EffectHolder({PluginId::dust_polypA, PluginId::dust_polypB}) {}
dust_boss::dust_boss() : EffectHolder({PluginId::dust_bossC, PluginId::dust_bossB}) {}
vlm_particle::vlm_particle() : EffectHolder({PluginId::vlm_particleA}) {}
polyp_perpetual::polyp_perpetual() : EffectHolder({PluginId::polyp_perpetualA}) {}
smoke::smoke() : EffectHolder({PluginId::smokeA}) {}
mach_smoke::mach_smoke() : EffectHolder({PluginId::mach_smoke01}) {}

namespace {
// Returns the base pointer instead of Holder*, so that each instantiation has exactly the type of
// EffectInfo::create and can stand in the catalogue as a plain function pointer.
template <class Holder>
GlimmerwickGfx::GWParticleSystemPlugin::GWPluginHolder* Make() {
  // The null result covers the holder's own storage. Its plug-ins are allocated separately inside
  // the constructor, so a holder that is not null may still have entries without a plug-in.
  return new (std::nothrow) Holder();
}

// A new holder class needs a row added here by hand, since nothing checks this list against the
// classes. Code that walks it has to allow for a null dummy, as in the L7_ash row.
const EffectInfo kEffects[] = {
    {"Artillery", "Artillery", Make<Artillery>},
    {"Artillery_miss", "Artillery_miss", Make<Artillery_miss>},
    {"boss_effect", "boss_effect", Make<boss_effect>},
    {"pigeon_feathers", "pigeon_feathers", Make<pigeon_feathers>},
    {"L3_rockfall", "L3_rockfall", Make<L3_rockfall>},
    {"L7_ash", nullptr, Make<L7_ash>},
    {"MuzzleFire", "MuzzleFire", Make<MuzzleFire>},
    {"spell_bane", "spell_bane", Make<spell_bane>},
    {"spell_heat", "spell_heat", Make<spell_heat>},
    {"spell_polyp", "spell_polyp", Make<spell_polyp>},
    {"spell_venom", "spell_venom", Make<spell_venom>},
    {"spell_wracka", "spell_wracka", Make<spell_wracka>},
    {"spell_wrackh", "spell_wrackh", Make<spell_wrackh>},
    {"spell_grasp", "spell_grasp", Make<spell_grasp>},
    {"spell_bane_effect", "spell_bane_effect", Make<spell_bane_effect>},
    {"spell_grasp_effect", "spell_grasp_effect", Make<spell_grasp_effect>},
    {"heat_effect", "heat_effect", Make<heat_effect>},
    {"venom_effect", "venom_effect", Make<venom_effect>},
    {"wracka_effect", "wracka_effect", Make<wracka_effect>},
    {"wrackh_effect", "wrackh_effect", Make<wrackh_effect>},
    {"polyp_effect", "polyp_effect", Make<polyp_effect>},
    {"leng_effect", "leng_effect", Make<leng_effect>},
    {"PistolMuzzleFire", "PistolMuzzleFire", Make<PistolMuzzleFire>},
    {"mgMuzzleFire", "mgMuzzleFire", Make<mgMuzzleFire>},
    {"leng_MuzzleFire", "leng_MuzzleFire", Make<leng_MuzzleFire>},
    {"blood_small", "blood_small", Make<blood_small>},
    {"blood_big", "blood_big", Make<blood_big>},
    {"dust_small", "dust_small", Make<dust_small>},
    {"dust_spider", "dust_spider", Make<dust_spider>},
    {"dust_vulmothid", "dust_vulmothid", Make<dust_vulmothid>},
    {"dust_dark_young", "dust_dark_young", Make<dust_dark_young>},
    {"dust_polyp", "dust_polyp", Make<dust_polyp>},
    {"dust_boss", "dust_boss", Make<dust_boss>},
    {"vlm_particle", "vlm_particle", Make<vlm_particle>},
    {"polyp_perpetual", "polyp_perpetual", Make<polyp_perpetual>},
    {"smoke", "smoke", Make<smoke>},
    {"mach_smoke", "mach_smoke", Make<mach_smoke>},
};
}  // namespace

// The array has static storage, so the caller must not free it and may keep the pointer. It has no
// end marker; `count` is the only bound.
const EffectInfo* Effects(size_t& count) {
  // Taken from the array itself, so that added rows are counted without further edits.
  count = sizeof(kEffects) / sizeof(kEffects[0]);
  return kEffects;
}

}  // namespace PSys
