// Fixtures of the unit class tests: a battle with a sound in every slot of its table, a
// unit of a family with a full animation table (every set one clip of 1000 ms driving the
// bone "BONE_x" under the unit's root model), weapons of every group, an attacker holding
// one, and the muzzle fire of a weapon bound to particle systems that report what is done
// to them.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWAnimationSetData.h"
#include "engine/gfx/GWAnimationTRS.h"
#include "engine/gfx/GWDummy.h"
#include "engine/gfx/GWParticleManager.h"
#include "engine/gfx/GWParticleSystem.h"
#include "engine/gfx/GWParticleSystemNotify.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Weapon.h"
#include "tests/units/CharacterFixtures.h"

namespace ClassesTest {

constexpr uint32_t kClipLength = 1000;
// The slots the probes' hit and pain sounds come from.
constexpr int32_t kHitSlot = 5;
constexpr int32_t kPainSlot = 6;

inline GlimmerwickFramework::GWSound* FakeSound(int slot) {
  return reinterpret_cast<GlimmerwickFramework::GWSound*>(static_cast<uintptr_t>(0x1000 + 0x10 * slot));
}

// A set of one clip that drives "BONE_x".
inline GlimmerwickGfx::GWAnimationSet* MakeSet(const std::string& name) {
  using namespace GlimmerwickGfx;
  auto* set = new GWAnimationSet();
  set->name = name;
  auto* clip = new GWAnimationTRS();
  clip->length = kClipLength;
  set->AddAnimation("BONE_x", GW_TYPE_DUMMY, clip);
  GWRef::Release(clip);
  return set;
}

// A root model that lets go of the nodes under it when it goes, as a loader lets go of a
// loaded model's tree.
class OwningRoot : public GlimmerwickGfx::GWDummy {
 public:
  ~OwningRoot() override {
    while (GlimmerwickGfx::GWRef* child = firstChild) {
      GlimmerwickGfx::GWRef::Detach(child);
      GlimmerwickGfx::GWRef::Release(child);
    }
  }
};

// Gives the unit a root model with the bone, and a set at each index of its table (the
// unit holds them; the test keeps pointers).
template <class Unit>
std::vector<GlimmerwickGfx::GWAnimationSet*> Animate(Unit& unit, int count) {
  using namespace GlimmerwickGfx;
  if (!unit.rootModel) {
    unit.rootModel = new OwningRoot();
    auto* bone = new GWDummy();
    bone->name = "BONE_x";
    GWRef::AddChild(unit.rootModel, bone);
  }
  std::vector<GWAnimationSet*> sets;
  for (int i = 0; i < count; ++i) {
    GWAnimationSet* set = MakeSet("clip" + std::to_string(i));
    unit.SetAnimation(set, i);
    GWRef::Release(set);
    sets.push_back(set);
  }
  return sets;
}

// The bone a unit's clips drive, and the clip playing on it.
inline GlimmerwickGfx::GWNode* Bone(const Vulmoth::Character& unit) {
  return unit.rootModel ? static_cast<GlimmerwickGfx::GWNode*>(unit.rootModel->firstChild) : nullptr;
}
inline GlimmerwickGfx::GWAnimation* Clip(const GlimmerwickGfx::GWAnimationSet* set) {
  return set ? set->GetEntry(0)->animation : nullptr;
}

// Takes the particle systems' reports: 1 restarted, 3 stopped.
struct Reports : GlimmerwickGfx::GWParticleSystemNotify {
  uint32_t OnParticleSystemEvent(uint32_t, uint32_t event, GlimmerwickGfx::GWEffectTableEntry*) override {
    events.push_back(event);
    return 0;
  }
  std::vector<uint32_t> events;
};

// The weapon's muzzle-fire table bound to systems of its entries' names under a dummy of
// the test's; the dummy goes when the test is done with it, after the weapon.
class BoundMuzzle {
 public:
  explicit BoundMuzzle(Vulmoth::Weapon* weapon) {
    using namespace GlimmerwickGfx;
    dummy_ = new GWDummy();
    GWParticleSystemPlugin::GWPluginHolder* holder = weapon->GetMuzzleFire();
    for (GWEffectTableEntry* e = holder->GetTable(); e->systemName; ++e) {
      auto* system = new GWParticleSystem();
      system->name = e->systemName;
      GWRef::AddChild(dummy_, system);
      systems_.push_back(system);
    }
    GWParticleManager::Instance()->StartEffectTable(dummy_, holder->GetTable(), &reports);
  }
  ~BoundMuzzle() {
    for (auto* s : systems_) GlimmerwickGfx::GWRef::Release(s);
    GlimmerwickGfx::GWRef::Release(dummy_);
  }
  // What the first system reported since the last call.
  std::vector<uint32_t> Take() {
    std::vector<uint32_t> out;
    const size_t n = systems_.size();
    for (size_t i = 0; i < reports.events.size(); i += n) out.push_back(reports.events[i]);
    reports.events.clear();
    return out;
  }
  Reports reports;

 private:
  GlimmerwickGfx::GWDummy* dummy_ = nullptr;
  std::vector<GlimmerwickGfx::GWParticleSystem*> systems_;
};

// A battle whose sound table holds a fake sound in every slot, at game speed 2.
class SoundBattle : public ::testing::Test {
 protected:
  void SetUp() override {
    battle = std::make_unique<UnitsTest::Battle>();
    for (int i = 0; i < Vulmoth::Level::kSoundSlots; ++i) battle->level->sounds[i] = FakeSound(i);
    Vulmoth::GameSettings::gameSpeed = 2.0f;
  }
  void TearDown() override {
    for (auto*& s : battle->level->sounds) s = nullptr;
    battle.reset();
    Vulmoth::GameSettings::gameSpeed = 1.0f;
  }
  std::unique_ptr<UnitsTest::Battle> battle;
};

// The weapon of a type in the unit's first slot, current; none for type 0.
inline Vulmoth::Weapon* Arm(Vulmoth::Character& unit, uint32_t type) {
  delete unit.weapons[0];
  unit.weapons[0] = type ? UnitsTest::MakeWeapon(static_cast<Vulmoth::WeaponTypeId>(type)) : nullptr;
  unit.currentWeapon = 0;
  return unit.weapons[0];
}

}  // namespace ClassesTest
