// The non-human enemies: zombie soldiers, the tentacle, the Leng spiders, the two
// Vulmothid kinds, the dark young, the flying polyp and the star spawn. NoneHuman gives
// them a table of 13 clips (12 used) and their own, simpler choice among them; nothing
// guards a creature's reaction from being cut short. The big creatures derive from the
// Leng spider, which keeps their weapon models hidden and brings its own death dust; some
// of them bleed or crumble with effects of their own, and three play an effect from their
// spawn on. Each class's effect holders live as long as the unit and go, last made first,
// before the unit's base parts.
#pragma once
#include <cstdint>

#include "game/effects/EffectHolders.h"
#include "game/units/EnemyClasses.h"

namespace Vulmoth {

namespace CreatureClip {
enum : int {
  kCover = 0,
  kIdle = 1,
  kWalk = 2,
  kAttack = 3,
  kDeathEnemySide = 4,
  kDeathPlayerSide = 5,
  kHit = 6,
  kFlinch = 7,
  kCastSpell = 8,
  kState11 = 9,
  kRevive = 10,
  kKnockedOut = 11,
  // The entries a copy and a release touch; the last one of the table is never filled.
  kUsed = 12,
  kCount = 13,
};
constexpr uint32_t kOwn = 1u << kIdle | 1u << kDeathEnemySide | 1u << kHit | 1u << kFlinch;
}  // namespace CreatureClip

class NoneHuman
    : public AnimatedUnit<NPC, CreatureClip::kCount, CreatureClip::kUsed, CreatureClip::kOwn, false> {
 public:
  NoneHuman();
  ~NoneHuman() override;
  void PlayAnimation(uint32_t player, int32_t state, float speed, bool loop, bool force,
                     float factor) override;
};

class ZombieSoldierLv1 : public NoneHuman {
 public:
  ZombieSoldierLv1() {
    unitTypeId = 26;
    SetTypeName("Zombie Soldier Lv1");
  }
};
// The higher zombie levels keep the first level's type until the factory's copy.
class ZombieSoldierLv2 : public ZombieSoldierLv1 {
 public:
  ZombieSoldierLv2() { SetTypeName("Zombie Soldier Lv2"); }
};
class ZombieSoldierLv3 : public ZombieSoldierLv1 {
 public:
  ZombieSoldierLv3() { SetTypeName("Zombie Soldier Lv3"); }
};
class ZombieSoldierLv4 : public ZombieSoldierLv1 {
 public:
  ZombieSoldierLv4() { SetTypeName("Zombie Soldier Lv4"); }
};

class Tentacle : public NoneHuman {
 public:
  Tentacle() {
    unitTypeId = 37;
    SetTypeName("Tentacle");
  }
};

class LengSpiderLv1 : public NoneHuman {
 public:
  LengSpiderLv1();
  const char* GetDeathDustName() override { return "dust_spider"; }
  GlimmerwickGfx::GWParticleSystemPlugin::GWPluginHolder* GetDeathDust() override { return &spiderDust; }
  void SetDeathDustSystem(GlimmerwickGfx::GWNode* node) override { spiderDustNode = node; }
  GlimmerwickGfx::GWNode* GetDeathDustSystem() override { return spiderDustNode; }
  // Its weapons are part of its body: their models stay hidden whatever the slot.
  void SelectWeaponSlot(uint8_t slot, bool rebuildTargets) override;

  PSys::dust_spider spiderDust;
  GlimmerwickGfx::GWNode* spiderDustNode = nullptr;
};

class LengSpiderLv2 : public LengSpiderLv1 {
 public:
  LengSpiderLv2() {
    unitTypeId = 32;
    SetTypeName("Leng Spider Lv 2");
  }
};
class LengSpiderMage : public LengSpiderLv1 {
 public:
  LengSpiderMage() {
    unitTypeId = 33;
    SetTypeName("Leng Spider Mage");
  }
};

class VulmothId : public LengSpiderLv1 {
 public:
  VulmothId() {
    unitTypeId = 35;
    SetTypeName("Vulmothid");
  }
  const char* GetDeathDustName() override { return "dust_vulmothid"; }
  GlimmerwickGfx::GWParticleSystemPlugin::GWPluginHolder* GetDeathDust() override { return &vulmothidDust; }
  void SetDeathDustSystem(GlimmerwickGfx::GWNode* node) override { vulmothidDustNode = node; }
  GlimmerwickGfx::GWNode* GetDeathDustSystem() override { return vulmothidDustNode; }

  // The glow it carries from its spawn on (its zombie kind carries it unlit).
  PSys::vlm_particle glow;
  PSys::dust_vulmothid vulmothidDust;
  GlimmerwickGfx::GWNode* vulmothidDustNode = nullptr;
};
class VulmothIdZom : public VulmothId {
 public:
  VulmothIdZom() {
    unitTypeId = 30;
    SetTypeName("VulmothidZom");
  }
};

class DarkYoung : public LengSpiderLv1 {
 public:
  DarkYoung() {
    unitTypeId = 39;
    SetTypeName("Dark Young");
  }
  const char* GetBloodEffectName() override { return "blood_big"; }
  GlimmerwickGfx::GWParticleSystemPlugin::GWPluginHolder* GetBloodEffect() override { return &bigBlood; }
  void SetBloodEffectSystem(GlimmerwickGfx::GWNode* node) override { bigBloodNode = node; }
  GlimmerwickGfx::GWNode* GetBloodEffectSystem() override { return bigBloodNode; }
  const char* GetDeathDustName() override { return "dust_dark_young"; }
  GlimmerwickGfx::GWParticleSystemPlugin::GWPluginHolder* GetDeathDust() override { return &darkYoungDust; }
  void SetDeathDustSystem(GlimmerwickGfx::GWNode* node) override { darkYoungDustNode = node; }
  GlimmerwickGfx::GWNode* GetDeathDustSystem() override { return darkYoungDustNode; }

  PSys::blood_big bigBlood;
  GlimmerwickGfx::GWNode* bigBloodNode = nullptr;
  PSys::dust_dark_young darkYoungDust;
  GlimmerwickGfx::GWNode* darkYoungDustNode = nullptr;
};
class DarkYoung2 : public DarkYoung {
 public:
  DarkYoung2() {
    unitTypeId = 38;
    SetTypeName("Dark Young 2");
  }
  PSys::vlm_particle glow;
};

class Polyp : public LengSpiderLv1 {
 public:
  Polyp() {
    unitTypeId = 36;
    SetTypeName("Flying Polyp");
  }
  const char* GetDeathDustName() override { return "dust_polyp"; }
  GlimmerwickGfx::GWParticleSystemPlugin::GWPluginHolder* GetDeathDust() override { return &polypDust; }
  void SetDeathDustSystem(GlimmerwickGfx::GWNode* node) override { polypDustNode = node; }
  GlimmerwickGfx::GWNode* GetDeathDustSystem() override { return polypDustNode; }

  PSys::polyp_perpetual perpetual;
  PSys::dust_polyp polypDust;
  GlimmerwickGfx::GWNode* polypDustNode = nullptr;
};

class StarSpawn : public LengSpiderLv1 {
 public:
  StarSpawn() {
    unitTypeId = 34;
    SetTypeName("Star Spawn Of Vulmoth");
  }
  const char* GetDeathDustName() override { return "dust_boss"; }
  GlimmerwickGfx::GWParticleSystemPlugin::GWPluginHolder* GetDeathDust() override { return &bossDust; }
  void SetDeathDustSystem(GlimmerwickGfx::GWNode* node) override { bossDustNode = node; }
  GlimmerwickGfx::GWNode* GetDeathDustSystem() override { return bossDustNode; }

  PSys::dust_boss bossDust;
  GlimmerwickGfx::GWNode* bossDustNode = nullptr;
};

}  // namespace Vulmoth
