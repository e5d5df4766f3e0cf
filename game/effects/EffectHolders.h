// The game's effect holders, one class per effect: each owns the plug-ins of its effect's
// particle systems in an effect table that the particle manager binds under the effect's
// dummy node. Owners (the battle, units, weapons, smoke markers) make them with their own
// construction and destroy them with their own destruction. The catalogue lists every
// holder with the dummy it is played under, for the data checks and tests.
#pragma once
#include <cstddef>

#include "game/effects/EffectHolder.h"

namespace PSys {

class Artillery : public EffectHolder<4> {
 public:
  Artillery();
};
class Artillery_miss : public EffectHolder<2> {
 public:
  Artillery_miss();
};
class boss_effect : public EffectHolder<2> {
 public:
  boss_effect();
};
class pigeon_feathers : public EffectHolder<1> {
 public:
  pigeon_feathers();
};
class L3_rockfall : public EffectHolder<1> {
 public:
  L3_rockfall();
};
class L7_ash : public EffectHolder<1> {
 public:
  L7_ash();
};
class MuzzleFire : public EffectHolder<3> {
 public:
  MuzzleFire();
};
class spell_bane : public EffectHolder<3> {
 public:
  spell_bane();
};
class spell_heat : public EffectHolder<3> {
 public:
  spell_heat();
};
class spell_polyp : public EffectHolder<2> {
 public:
  spell_polyp();
};
class spell_venom : public EffectHolder<3> {
 public:
  spell_venom();
};
class spell_wracka : public EffectHolder<3> {
 public:
  spell_wracka();
};
class spell_wrackh : public EffectHolder<3> {
 public:
  spell_wrackh();
};
class spell_grasp : public EffectHolder<3> {
 public:
  spell_grasp();
};
class spell_bane_effect : public EffectHolder<2> {
 public:
  spell_bane_effect();
};
class spell_grasp_effect : public EffectHolder<3> {
 public:
  spell_grasp_effect();
};
class heat_effect : public EffectHolder<3> {
 public:
  heat_effect();
};
class venom_effect : public EffectHolder<3> {
 public:
  venom_effect();
};
class wracka_effect : public EffectHolder<2> {
 public:
  wracka_effect();
};
class wrackh_effect : public EffectHolder<2> {
 public:
  wrackh_effect();
};
class polyp_effect : public EffectHolder<1> {
 public:
  polyp_effect();
};
class leng_effect : public EffectHolder<2> {
 public:
  leng_effect();
};
class PistolMuzzleFire : public EffectHolder<3> {
 public:
  PistolMuzzleFire();
};
class mgMuzzleFire : public EffectHolder<3> {
 public:
  mgMuzzleFire();
};
class leng_MuzzleFire : public EffectHolder<2> {
 public:
  leng_MuzzleFire();
};
class blood_small : public EffectHolder<2> {
 public:
  blood_small();
};
class blood_big : public EffectHolder<2> {
 public:
  blood_big();
};
class dust_small : public EffectHolder<2> {
 public:
  dust_small();
};
class dust_spider : public EffectHolder<2> {
 public:
  dust_spider();
};
class dust_vulmothid : public EffectHolder<2> {
 public:
  dust_vulmothid();
};
class dust_dark_young : public EffectHolder<2> {
 public:
  dust_dark_young();
};
class dust_polyp : public EffectHolder<2> {
 public:
  dust_polyp();
};
class dust_boss : public EffectHolder<2> {
 public:
  dust_boss();
};
class vlm_particle : public EffectHolder<1> {
 public:
  vlm_particle();
};
class polyp_perpetual : public EffectHolder<1> {
 public:
  polyp_perpetual();
};
class smoke : public EffectHolder<1> {
 public:
  smoke();
};
class mach_smoke : public EffectHolder<1> {
 public:
  mach_smoke();
};

// One effect: its holder's class name, the dummy its owners play it under (null for the ash,
// which nothing plays) and a maker of a new holder (null when none could be allocated).
struct EffectInfo {
  const char* holder;
  const char* dummy;
  GlimmerwickGfx::GWParticleSystemPlugin::GWPluginHolder* (*create)();
};
// Every effect, in a fixed order; `count` receives their number.
const EffectInfo* Effects(size_t& count);

}  // namespace PSys
