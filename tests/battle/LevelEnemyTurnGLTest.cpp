// Level 2 as the game loads it, under the virtual display: the squad ends its turn through
// the interface, the enemy side's turn is started and played by the game's own classes and
// clips, and the squad's turn starts again. Each sentry either shoots at a squad member it
// sees or walks towards the squad (the one in the trench is within rifle shot, the one in
// the far corner beyond it), the turn goes down their chain, and every squad member gets
// its action points back. Pictures over the field before the enemies' turn and once the
// squad's has come back:
// Level2EnemyTurnBefore.png, Level2EnemyTurnAfter.png.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/battle/LevelGrid.h"
#include "game/units/Weapon.h"
#include "tests/battle/LevelBattleGL.h"

using Vulmoth::Character;
using Vulmoth::LevelCharacterHUD;

namespace {

class LevelEnemyTurnGL : public BattleTest::LevelBattleGL {
 protected:
  void SetUp() override {
    LevelBattleGL::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // High over the field, so that the squad's slots and both posts show; aimed a little
    // short of the middle, so that the near side clears the interface's bar.
    UseCamera(OverGrid(430, 700, -110, 0));
  }
};

}  // namespace

TEST_F(LevelEnemyTurnGL, TheSentriesActAndTheSquadsTurnComesBack) {
  for (Character* s : squad) {
    // Hardy enough to live through the turn; its points spent in its own.
    s->HP = s->MaxHP = 99;
    Character::SetAP(s, 0, false);
  }
  Picture("Level2EnemyTurnBefore.png");

  // The squad's turn ends through the interface: its end-turn button, then the tick of
  // the question it asks.
  LevelCharacterHUD* hud = level->hud;
  const uint32_t turn = level->turnCounter;
  EXPECT_TRUE(ClickOn(hud->endTurnButton));
  ASSERT_EQ(hud->mode, LevelCharacterHUD::kModeEndTurn);
  Step();
  EXPECT_TRUE(ClickOn(hud->confirmButton));
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeNone);
  EXPECT_EQ(level->turnCounter, turn + 1);
  for (Character* s : squad) {
    EXPECT_TRUE(s->flags & Character::kFlagTurnDone) << s->GetName();
    EXPECT_EQ(std::count(level->turnQueue.begin(), level->turnQueue.end(), s), 0) << s->GetName();
  }

  // The enemy side's turn starts: each enemy's, and the first of their chain acts.
  const std::vector<BattleTest::TurnStart> before = BattleTest::BeginSideTurn(*level, 1, enemies, squad);
  ASSERT_FALSE(level->turnQueue.empty());
  std::vector<Character*> acted;
  std::vector<std::pair<Character*, Character*>> shots;  // who at whom
  const int frames = PlayUntil([&] {
    Character* active = level->GetActiveCharacter();
    if (!active) return true;
    if (acted.empty() || acted.back() != active) acted.push_back(active);
    const Vulmoth::CharacterAction* action = active->currentAction;
    if (action && action->kind == Vulmoth::CharacterAction::kAttack &&
        (shots.empty() || shots.back().first != active))
      shots.push_back({active, action->targetUnit});
    return false;
  });
  EXPECT_LT(frames, 3000) << "the enemies' turn ends";
  EXPECT_TRUE(level->turnQueue.empty());
  EXPECT_EQ(acted, enemies) << "one after the other, down their chain";

  int walkers = 0;
  for (size_t i = 0; i < enemies.size(); ++i) {
    Character* e = enemies[i];
    SCOPED_TRACE(e->GetName() + std::string(" from (") + std::to_string(before[i].tile->x) + ", " +
                 std::to_string(before[i].tile->y) + ")");
    const auto shot = std::find_if(shots.begin(), shots.end(), [&](const auto& s) { return s.first == e; });
    const bool walked = e->tile != before[i].tile;
    EXPECT_TRUE(walked || shot != shots.end()) << "a walk or a shot";
    if (walked) {
      ++walkers;
      EXPECT_LT(BattleTest::NearestDistance(e, squad), before[i].distance) << "towards the squad";
      EXPECT_EQ(e->tile->occupant, e);
    }
    if (shot != shots.end()) {
      // From where it stands at the end: a walk comes first, and only one.
      Character* target = shot->second;
      ASSERT_NE(target, nullptr);
      EXPECT_NE(std::find(squad.begin(), squad.end(), target), squad.end()) << "at a squad member";
      EXPECT_TRUE(level->grid.HasLineOfSight(e->tile->x, e->tile->y, target->tile->x, target->tile->y));
      EXPECT_LE(Character::TileDistance(e, target), e->CurrentWeapon()->Range);
      EXPECT_LE(e->AP, before[i].ap - e->CurrentWeapon()->APcost);
    }
    EXPECT_TRUE(e->flags & Character::kFlagTurnDone);
  }
  // The level's posts give both: the sentry in the trench shoots from where it stands, the
  // one in the corner is out of reach and walks first.
  ASSERT_EQ(enemies.size(), 2u);
  EXPECT_EQ(enemies[0]->tile, before[0].tile);
  EXPECT_NE(enemies[1]->tile, before[1].tile);
  EXPECT_EQ(walkers, 1);
  EXPECT_GE(shots.size(), 1u);

  // The squad's turn: each member starts it with its points back, and one has the turn.
  BattleTest::BeginSideTurn(*level, 0, squad, enemies);
  for (Character* s : squad) {
    SCOPED_TRACE(s->GetName());
    EXPECT_GT(s->AP, 0);
    EXPECT_EQ(s->AP, Character::GetMaxAP(s));
    EXPECT_FALSE(s->flags & Character::kFlagTurnDone);
  }
  EXPECT_TRUE(Character::IsPlayerSide(level->GetActiveCharacter()));
  Step();
  Picture("Level2EnemyTurnAfter.png");
}
