// A battle for the tests of units acting: the application (which seeds the generator as
// the game does), a Level with its interface and the label template, and a grid drawn in
// the test ('.' ground, '~' mud, '#' blocked, '=' trench, 'g' ground with gas), tiles 48
// world units apart. Units are Actors: their animation states change as a unit class's
// would, every play is recorded, and the tests feed them the animation events.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/framework/GWFrameClock.h"
#include "engine/gfx/GWNode.h"
#include "game/battle/Level.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/units/Character.h"
#include "game/units/Weapon.h"
#include "tests/units/CharacterFixtures.h"

namespace TurnsTest {

struct Play {
  int32_t state;
  bool loop;
  bool force;
  float speed;
};

class Actor : public Vulmoth::Character {
 public:
  explicit Actor(int32_t type) : Character(type) {}
  void PlayAnimation(uint32_t, int32_t state, float speed, bool loop, bool force, float) override {
    previousAnimState = animState;
    animState = state;
    plays.push_back({state, loop, force, speed});
  }
  bool Played(int32_t state) const {
    for (const Play& p : plays)
      if (p.state == state) return true;
    return false;
  }
  // The end of the animation it plays now, as its animation set reports it.
  void Finish() { OnAnimationNotify(0, 600, 3, nullptr); }
  void Start() { OnAnimationNotify(0, 0, 2, nullptr); }
  std::vector<Play> plays;
};

class Field : public UnitsTest::Battle {
 public:
  explicit Field(std::initializer_list<const char*> rows)
      : Battle(static_cast<int>(std::string(*rows.begin()).size()), static_cast<int>(rows.size())) {
    int y = 0;
    for (const char* row : rows) {
      for (int x = 0; row[x]; ++x) {
        Vulmoth::LevelTile* t = Tile(x, y);
        t->position[0] = 48.0f * static_cast<float>(x) + 24.0f;
        t->position[1] = -48.0f * static_cast<float>(y) - 24.0f;
        switch (row[x]) {
          case '~': t->terrain = Vulmoth::kTerrainMud; break;
          case '#': t->terrain = Vulmoth::kTerrainBlocked; break;
          case '=': t->terrain = Vulmoth::kTerrainTrench; break;
          case 'g': t->flags |= Vulmoth::kTileGas; break;
          default: break;
        }
      }
      ++y;
    }
    level->grid.LinkNeighbours();
    clock.frameSeconds = 0.1f;
  }

  // A unit of the type on (x, y) with its label and a root model, listed on its side
  // and chained behind the side's last unit: 20 hit points, 10 action points, sanity 50.
  Actor* Add(int32_t type, int x, int y) {
    Actor* unit = Put(new Actor(type), x, y);
    unit->plays.clear();
    return unit;
  }
  // The same for a unit of any class.
  template <class Unit>
  Unit* Put(Unit* unit, int x, int y) {
    unit->HP = unit->MaxHP = 20;
    unit->POW = 10;
    unit->AP = 10;
    unit->rootModel = new GlimmerwickGfx::GWNode(GlimmerwickGfx::GW_TYPE_DUMMY);
    hud->CreateHPLabel(unit);
    Vulmoth::Character::PlaceOnTile(unit, Tile(x, y), nullptr);
    unit->AP = 10;
    GlimmerwickGfx::GWList& side = Vulmoth::Character::IsPlayerSide(unit) ? level->players : level->enemies;
    if (side.head) {
      Vulmoth::Character* last = nullptr;
      for (auto* n = side.head; n; n = n->next) last = static_cast<Vulmoth::Character*>(n->element);
      last->linkedUnit = unit;
    }
    side.PushBack(unit);
    level->allUnits.PushBack(unit);
    return unit;
  }

  // Runs the unit's per-frame step until a move ends (at most `frames` frames); the
  // number of frames it took, or -1.
  int Walk(Vulmoth::Character* unit, int frames = 1000) {
    for (int i = 1; i <= frames; ++i)
      if (Vulmoth::Character::UpdateMovement(unit, clock)) return i;
    return -1;
  }

  GlimmerwickGfx::GWFrameClock clock;
};

inline Vulmoth::Weapon* Give(Vulmoth::Character* unit, int slot, Vulmoth::WeaponTypeId type, uint8_t range,
                             uint8_t damage = 5) {
  Vulmoth::Weapon* w = UnitsTest::MakeWeapon(type, damage, damage);
  w->Range = range;
  w->APcost = 4;
  delete unit->weapons[slot];
  unit->weapons[slot] = w;
  return w;
}

}  // namespace TurnsTest
