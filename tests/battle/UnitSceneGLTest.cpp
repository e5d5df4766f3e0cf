// Spawned units drawn under the virtual display: a squad member, an enemy soldier and a
// creature standing on their tiles and playing their idle clips, seen from above the
// grid; each is drawn where its tile puts it, and a picking pass at its place finds its
// pick colour. The frame is written to the build folder as UnitsOnTheirTiles.png. And a
// squad member that walks three tiles along its searched path and then shoots at an
// enemy soldier: pictures before and after the walk (WalkBefore.png, WalkAfter.png) show
// it on its first tile and then on its new one, and the shot is decided when its attack
// animation ends. And the enemies' turn played by the game's own classes and clips.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/framework/GWFrameClock.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWScene.h"
#include "engine/platform/GWWindow.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/units/Weapon.h"
#include "tests/battle/BattleGLFixture.h"
#include "tests/units/CharacterFixtures.h"

using namespace GlimmerwickGfx;
using BattleTest::RecordingUnit;
using Vulmoth::Character;

namespace {

// The battlefield under the camera, with the unit classes the game has.
class BattleSceneGL : public BattleTest::BattleGL {
 protected:
  void SetUp() override {
    BattleGL::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    level = BattleTest::GridLevel(6, 4, r);
    // Above the middle of the grid, looking down at it from the squad's side.
    camera = Keep(new GWCamera());
    AimAtGrid(camera, 234, 200, 10);
    r->currentCamera = camera;
    level->scene.camera = camera;
  }
  void Frame(uint32_t ms) {
    GWFrameClock clock;
    // The clips run from their start to `ms`.
    for (uint32_t t = 0; t <= ms; t += 40) {
      clock.now = t;
      Draw(clock);
    }
  }
  // The scene at the clock's time.
  void Draw(const GWFrameClock& clock) {
    // Culling reads the camera's matrices.
    GWCamera::UpdateViewMatrix(camera);
    level->scene.Update(&clock);
    Clear(kGrey);
    r->Begin3D();
    level->scene.Render();
  }
  // How far from the background the pixel 25 above the tile's centre is.
  int Shown(const Vulmoth::LevelTile* tile) const {
    float x, y;
    Screen(GWVector3(tile->position[0], tile->position[1], 25.0f), x, y);
    const GLTest::Colour at = At(static_cast<int>(x), static_cast<int>(y));
    const int grey = static_cast<int>(kGrey * 255.0f + 0.5f);
    return std::abs(at.r - grey) + std::abs(at.g - grey) + std::abs(at.b - grey);
  }

};

// The same with units of a class that records the sets the factory gives them.
class UnitSceneGL : public BattleSceneGL {
 protected:
  // Spawns the unit, plays its prototype's idle clip on it and puts it in the scene.
  Character* Place(const char* name, int x, int y, int idleSlot) {
    Character* unit = level->SpawnCharacter(&level->tiles[y * level->width + x], name);
    if (!unit) return nullptr;
    GWAnimationSet* idle = static_cast<RecordingUnit*>(unit->prototype)->table[idleSlot];
    if (idle) {
      idle->Bind(unit->rootModel, 1.0f);
      idle->Play(0, 1, 1.0f, nullptr, -1);
    }
    level->scene.AddNodeTree(unit->rootModel);
    return unit;
  }
  BattleTest::RecordedClasses classes;
};

}  // namespace

TEST_F(UnitSceneGL, UnitsOnTheirTiles) {
  Character* squad = Place("British Soldier", 1, 2, 4);
  Character* enemy = Place("German Soldier", 3, 1, 2);
  Character* creature = Place("Leng Spider Lv 1", 5, 2, 1);
  ASSERT_TRUE(squad && enemy && creature);
  Frame(600);
  r->Window()->SaveFrame(std::string(GW_TEST_BINARY_DIR) + "/UnitsOnTheirTiles.png");

  const int grey = static_cast<int>(kGrey * 255.0f + 0.5f);
  for (Character* unit : {squad, enemy, creature}) {
    SCOPED_TRACE(unit->GetName());
    float x, y;
    Chest(unit, x, y);
    // Drawn over its tile: something other than the background at its chest, and the
    // background half a tile beside it (the next tile is empty).
    const GLTest::Colour at = At(static_cast<int>(x), static_cast<int>(y));
    EXPECT_GT(std::abs(at.r - grey) + std::abs(at.g - grey) + std::abs(at.b - grey), 30);
    float bx, by;
    Screen(GWVector3(unit->tile->position[0] + 36.0f, unit->tile->position[1], 25.0f), bx, by);
    EXPECT_COLOUR_NEAR(At(static_cast<int>(bx), static_cast<int>(by)), grey, grey, grey, 2);

    // Picked at its place in its own colour, and in no other unit's.
    PickAt(x, y, [&] {
      EXPECT_TRUE(Picked(unit));
      for (Character* other : {squad, enemy, creature}) {
        if (other != unit) {
          EXPECT_FALSE(Picked(other)) << other->GetName();
        }
      }
    });
  }
}

TEST_F(UnitSceneGL, ASquadMemberWalksThreeTilesAndShoots) {
  Character* soldier = Place("British Soldier", 1, 2, 4);
  Character* enemy = Place("German Soldier", 5, 1, 2);
  ASSERT_TRUE(soldier && enemy);
  Vulmoth::LevelTile* start = soldier->tile;
  Vulmoth::LevelTile* goal = &level->tiles[2 * level->width + 4];
  soldier->AP = 12;
  Frame(0);
  r->Window()->SaveFrame(std::string(GW_TEST_BINARY_DIR) + "/WalkBefore.png");
  EXPECT_GT(Shown(start), 30);
  EXPECT_LE(Shown(goal), 6);

  ASSERT_TRUE(soldier->MoveTo(goal, 0, 0.0f));
  GWFrameClock clock;
  clock.frameSeconds = 1.0f / 30.0f;
  int frames = 0;
  while (!Character::UpdateMovement(soldier, clock) && frames < 1000) ++frames;
  EXPECT_LT(frames, 1000);
  EXPECT_EQ(soldier->tile, goal);
  EXPECT_EQ(soldier->AP, 9);
  Frame(0);
  r->Window()->SaveFrame(std::string(GW_TEST_BINARY_DIR) + "/WalkAfter.png");
  EXPECT_GT(Shown(goal), 30);
  EXPECT_LE(Shown(start), 6);

  // The shot: decided when the attack animation reports its end, and not before.
  const Vulmoth::Weapon* rifle = soldier->CurrentWeapon();
  ASSERT_NE(rifle, nullptr);
  soldier->aimBonus = 99;
  const uint8_t hp = enemy->HP;
  ASSERT_TRUE(soldier->Attack(enemy, rifle->APcost, static_cast<float>(Character::TileDistance(soldier, enemy))));
  Character::UpdateMovement(soldier, clock);
  EXPECT_EQ(enemy->HP, hp);
  // The recording class chooses no clips: the state is the one its class would play.
  soldier->animState = Vulmoth::kAnimAttack;
  soldier->OnAnimationNotify(0, 900, 3, nullptr);
  EXPECT_LT(enemy->HP, hp);
}

// The enemy side's turn with the game's own classes and clips: each enemy either shoots at
// a squad member it sees or walks towards one, the turn passes from one enemy to the next
// as their clips end, and the squad's turn then begins with its action points refilled.
// Pictures before and after the enemies' turn: EnemyTurnBefore.png, EnemyTurnAfter.png.
TEST_F(BattleSceneGL, TheEnemiesTakeTheirTurnAndTheSquadsComesBack) {
  Character::LoadStatTables();
  UnitsTest::MakeLabelTemplate(level->hud);
  struct Placed {
    const char* name;
    int x, y;
  };
  const Placed squadAt[] = {{"British Soldier", 0, 3}, {"Captain Zuve", 1, 3}};
  const Placed enemyAt[] = {{"German Soldier", 4, 0}, {"Zombie Soldier Lv1", 5, 1}};
  std::vector<Character*> squad, enemies;
  for (const Placed& p : squadAt)
    squad.push_back(level->SpawnCharacter(&level->tiles[p.y * level->width + p.x], p.name));
  for (const Placed& p : enemyAt)
    enemies.push_back(level->SpawnCharacter(&level->tiles[p.y * level->width + p.x], p.name));
  for (Character* unit : squad) ASSERT_NE(unit, nullptr);
  for (Character* unit : enemies) ASSERT_NE(unit, nullptr);
  for (Character* unit : squad) {
    // Hardy enough to live through the turn; its action points spent in its own.
    unit->HP = unit->MaxHP = 99;
    unit->AP = 0;
  }
  for (Character* unit : squad) level->hud->CreateHPLabel(unit);
  for (Character* unit : enemies) level->hud->CreateHPLabel(unit);
  for (Character* unit : squad) level->scene.AddNodeTree(unit->rootModel);
  for (Character* unit : enemies) level->scene.AddNodeTree(unit->rootModel);
  level->frameClock.Reset(0);
  Draw(level->frameClock);
  r->Window()->SaveFrame(std::string(GW_TEST_BINARY_DIR) + "/EnemyTurnBefore.png");

  auto nearestSquad = [&](const Character* enemy) {
    uint32_t best = 0xFFFFFFFF;
    for (Character* s : squad) best = std::min(best, Character::TileDistance(enemy, s));
    return best;
  };
  struct Before {
    Vulmoth::LevelTile* tile;
    uint8_t ap;
    uint32_t distance;
  };
  std::vector<Before> before;
  // The enemy side's turn starts: each enemy's, and the first of their chain acts.
  level->sideToMove = 1;
  for (Character* e : enemies) {
    e->StartTurn();
    before.push_back({e->tile, e->AP, nearestSquad(e)});
  }
  ASSERT_TRUE(level->RequeueCharacter(enemies.front()));
  uint32_t raw = 0;
  int frames = 0;
  std::vector<Character*> acted;
  for (; !level->turnQueue.empty() && frames < 3000; ++frames) {
    raw += 33;
    level->frameClock.Tick(raw);
    if (Character* active = level->GetActiveCharacter()) {
      if (acted.empty() || acted.back() != active) acted.push_back(active);
      EXPECT_TRUE(active->UpdateTurn());
      Character::UpdateMovement(active, level->frameClock);
    }
    level->scene.Update(&level->frameClock);
  }
  EXPECT_LT(frames, 3000) << "the enemies' turn ends";
  EXPECT_EQ(acted, enemies) << "one after the other, down their chain";
  for (size_t i = 0; i < enemies.size(); ++i) {
    Character* e = enemies[i];
    SCOPED_TRACE(e->GetName());
    const bool walked = e->tile != before[i].tile;
    const bool attacked = !walked && e->AP < before[i].ap;
    EXPECT_TRUE(walked || attacked);
    if (walked) {
      EXPECT_LT(nearestSquad(e), before[i].distance) << "towards the squad";
    }
    EXPECT_TRUE(e->flags & Character::kFlagTurnDone);
  }
  Draw(level->frameClock);
  r->Window()->SaveFrame(std::string(GW_TEST_BINARY_DIR) + "/EnemyTurnAfter.png");
  // The squad's turn: its members start theirs with their points back.
  level->sideToMove = 0;
  for (Character* s : squad) {
    s->StartTurn();
    EXPECT_GT(s->AP, 0);
    EXPECT_EQ(s->AP, Character::GetMaxAP(s)) << s->GetName();
  }
}
