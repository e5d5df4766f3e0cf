// The battle's turn queue: the acting unit, removals by unit and by side, requeueing
// behind reaction shots and down a side's chain of linked units (a chain that loops ends),
// enemies leaving the fight and units leaving the battle with everything that pointed at
// them let go of; and the sound table's slots played only when idle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/framework/GWAudio.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/GWTriangleModel.h"
#include "tests/audio/SoundFixtures.h"
#include "tests/units/TurnFixtures.h"

using namespace Vulmoth;
using TurnsTest::Actor;
using TurnsTest::Field;
using Queue = std::vector<Character*>;

namespace {

class TurnQueue : public testing::Test {
 protected:
  void SetUp() override {
    GlimmerwickFramework::GWSeedRand(1234);
    UnitsTest::SetRuleTexts();
  }
  Field f{{"........", "........"}};
};

}  // namespace

TEST_F(TurnQueue, TheFrontActsAndLeavingTheFrontSelectsTheNext) {
  Actor* a = f.Add(1, 0, 0);
  Actor* b = f.Add(2, 1, 0);
  Actor* e = f.Add(14, 5, 0);
  EXPECT_EQ(f.level->GetActiveCharacter(), nullptr);
  f.level->turnQueue = {a, b, e, a};
  EXPECT_EQ(f.level->GetActiveCharacter(), a);

  f.level->cameraUnit = a;
  EXPECT_TRUE(f.level->RemoveFromTurnQueue(a));
  EXPECT_EQ(f.level->turnQueue, (Queue{b, e, a}));  // the first place only
  EXPECT_EQ(f.hud->selectedUnit, b);
  EXPECT_EQ(f.level->cameraUnit, nullptr);  // the camera lets go of it

  f.hud->selectedUnit = nullptr;
  EXPECT_FALSE(f.level->RemoveFromTurnQueue(f.Add(3, 2, 0)));
  EXPECT_EQ(f.hud->selectedUnit, nullptr);
  EXPECT_FALSE(f.level->RemoveFromTurnQueue(nullptr));
}

TEST_F(TurnQueue, ASideLeavesTheQueueAndTheOtherKeepsItsOrder) {
  Actor* a = f.Add(1, 0, 0);
  Actor* e = f.Add(14, 5, 0);
  Actor* b = f.Add(2, 1, 0);
  Actor* g = f.Add(15, 6, 0);
  Actor* guest = f.Add(40, 2, 0);  // above the enemies' ids: the player's side
  f.level->turnQueue = {e, a, g, b, guest, e};
  f.level->RemoveEnemiesFromTurnQueue();
  EXPECT_EQ(f.level->turnQueue, (Queue{a, b, guest}));
  f.level->turnQueue = {e, a, g, b, guest};
  f.level->RemovePlayersFromTurnQueue();
  EXPECT_EQ(f.level->turnQueue, (Queue{e, g}));
}

TEST_F(TurnQueue, ARequeuedUnitGoesBehindTheReactionShots) {
  Actor* a = f.Add(1, 0, 0);
  Actor* b = f.Add(2, 1, 0);
  Actor* e = f.Add(14, 5, 0);
  Actor* g = f.Add(15, 6, 0);
  e->flags |= Character::kFlagReactionShot;
  g->flags |= Character::kFlagReactionShot;
  f.level->turnQueue = {e, g, b};
  EXPECT_TRUE(f.level->RequeueCharacter(a));
  EXPECT_EQ(f.level->turnQueue, (Queue{e, g, a, b}));
  EXPECT_EQ(f.hud->selectedUnit, a);

  // Without a reaction shot in front, at the front; an enemy is not selected.
  f.level->turnQueue = {b, a};
  f.hud->selectedUnit = nullptr;
  Actor* h = f.Add(16, 7, 0);
  EXPECT_TRUE(f.level->RequeueCharacter(h));
  EXPECT_EQ(f.level->turnQueue, (Queue{h, b, a}));
  EXPECT_EQ(f.hud->selectedUnit, nullptr);
  // A queued unit moves rather than appearing twice.
  EXPECT_TRUE(f.level->RequeueCharacter(a));
  EXPECT_EQ(f.level->turnQueue, (Queue{a, h, b}));
  EXPECT_TRUE(f.level->RequeueCharacter(nullptr));
  EXPECT_EQ(f.level->turnQueue.size(), 3u);
}

TEST_F(TurnQueue, TheTurnPassesDownTheChainToTheFirstUnitThatMayAct) {
  // a -> b -> c -> d, linked as they were added.
  Actor* a = f.Add(1, 0, 0);
  Actor* b = f.Add(2, 1, 0);
  Actor* c = f.Add(3, 2, 0);
  Actor* d = f.Add(4, 3, 0);
  const struct {
    const char* what;
    uint32_t flags;
    uint8_t hp;
  } cannot[] = {{"panicking", Character::kFlagPanic, 20}, {"turn done", Character::kFlagTurnDone, 20},
                {"down", Character::kFlagIncapacitated, 20}, {"dead", Character::kFlagDead, 20},
                {"held at an objective", Character::kFlagAtObjective, 20}, {"at MinHP", 0, 0}};
  for (const auto& k : cannot) {
    SCOPED_TRACE(k.what);
    a->flags = k.flags;
    a->HP = k.hp;
    f.level->turnQueue = {a};
    EXPECT_TRUE(f.level->RequeueCharacter(a));
    EXPECT_EQ(f.level->turnQueue, Queue{b});
  }
  b->flags = c->flags = Character::kFlagTurnDone;
  f.level->turnQueue.clear();
  EXPECT_TRUE(f.level->RequeueCharacter(a));
  EXPECT_EQ(f.level->turnQueue, Queue{d});

  // The end of the chain: nobody.
  d->flags = Character::kFlagDead;
  f.level->turnQueue = {d};
  EXPECT_FALSE(f.level->RequeueCharacter(a));
  EXPECT_TRUE(f.level->turnQueue.empty());

  // A chain that loops back is followed once round, and ends.
  d->linkedUnit = a;
  EXPECT_FALSE(f.level->RequeueCharacter(b));
  EXPECT_TRUE(f.level->turnQueue.empty());
  a->flags = 0;
  a->HP = 20;
  EXPECT_TRUE(f.level->RequeueCharacter(c));
  EXPECT_EQ(f.level->turnQueue, Queue{a});
}

TEST_F(TurnQueue, AnEnemyLeavingTheFightIsPassedByAndCalledOff) {
  Actor* s = f.Add(1, 0, 0);
  Actor* e1 = f.Add(14, 4, 0);
  Actor* e2 = f.Add(15, 5, 0);
  Actor* e3 = f.Add(16, 6, 0);
  s->weapons[0] = UnitsTest::MakeWeapon(kWeaponLeeEnfield, 1, 1);
  ASSERT_TRUE(s->Attack(e2, 0, 1.0f));
  e2->QueueDelay(1.0f);
  f.level->turnQueue = {e2, e3};
  e2->HP = 0;
  f.level->RemoveDeadEnemies();
  EXPECT_EQ(e1->linkedUnit, e3);
  EXPECT_EQ(s->currentAction, nullptr);
  EXPECT_EQ(e2->currentAction, nullptr);
  EXPECT_EQ(f.level->turnQueue, Queue{e3});
  EXPECT_EQ(f.level->enemies.count, 2u);
  EXPECT_EQ(f.level->allUnits.count, 4u);  // the Level deletes it later
}

TEST_F(TurnQueue, RemovingTheActiveUnitSelectsTheNextAndLeavesNothingPointingAtIt) {
  using namespace GlimmerwickGfx;
  Actor* a = f.Add(1, 0, 0);
  Actor* b = f.Add(2, 1, 0);
  Actor* c = f.Add(3, 2, 0);
  Actor* e = f.Add(14, 6, 0);
  b->weapons[0] = UnitsTest::MakeWeapon(kWeaponLeeEnfield, 1, 1);
  e->weapons[0] = UnitsTest::MakeWeapon(kWeaponLeeEnfield, 1, 1);
  e->weapons[0]->Range = 20;
  e->Attack(b, 0, 5.0f);
  Character::UpdateVisibleTargets(e);
  ASSERT_TRUE(Character::FindVisibleTarget(e, b, nullptr));
  a->attacker = b;
  f.level->turnQueue = {b, c};
  f.hud->SelectCharacter(b, true);
  f.level->cameraUnit = b;
  f.level->refocusUnit = b;
  auto* ring = new GWTriangleModel();
  GWRef::AddChild(b->rootModel, ring);
  f.level->selectRing = ring;

  f.level->RemoveCharacter(b);
  EXPECT_EQ(f.level->turnQueue, Queue{c});
  EXPECT_EQ(f.hud->selectedUnit, c);
  EXPECT_EQ(a->linkedUnit, c);
  EXPECT_EQ(a->attacker, nullptr);
  EXPECT_EQ(e->currentAction, nullptr);
  EXPECT_FALSE(Character::FindVisibleTarget(e, b, nullptr));
  EXPECT_EQ(f.level->cameraUnit, nullptr);
  EXPECT_EQ(f.level->refocusUnit, nullptr);
  EXPECT_EQ(f.level->players.count, 2u);
  EXPECT_EQ(f.level->allUnits.count, 3u);
  EXPECT_EQ(f.Tile(1, 0)->occupant, nullptr);
  // The ring left the removed unit's model for the model of the unit selected now.
  EXPECT_EQ(ring->parent, c->rootModel);
  EXPECT_EQ(ring->nodeFlags & GW_NODE_HIDDEN, 0u);
  // Everything still standing goes on without it.
  Character::UpdateVisibleTargets(e);
  EXPECT_TRUE(Character::FindVisibleTarget(e, a, nullptr));
  EXPECT_TRUE(f.level->RequeueCharacter(a));

  // The selected unit when it is not queued: nobody is selected afterwards.
  f.hud->SelectCharacter(c, true);
  f.level->turnQueue.clear();
  f.level->RemoveCharacter(c);
  EXPECT_EQ(f.hud->selectedUnit, nullptr);
  EXPECT_EQ(a->linkedUnit, nullptr);
  f.level->RemoveCharacter(nullptr);
}

TEST_F(TurnQueue, TheSoundTableHas44SlotsAndAPlayingSoundIsNotStartedAgain) {
  using namespace GlimmerwickFramework;
  EXPECT_EQ(sizeof f.level->sounds / sizeof f.level->sounds[0], 44u);
  const std::string dir = testing::TempDir() + "gw_turn_queue_sounds";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/cry.wav", std::ios::binary)
      << SoundFixtures::Encode(SoundFixtures::Tone(22050, 1, 440.0, 22050, 0.5f), 1, 22050, SoundFixtures::Kind::Wav16);
  GWFileSystem::Instance()->Mount(nullptr, dir, "Audio", true);
  GWAudio* audio = GWAudio::GetInstance();
  ASSERT_TRUE(audio->system);
  for (int slot : {41, 42}) {
    f.level->sounds[slot] = audio->LoadSound("cry.wav");
    ASSERT_NE(f.level->sounds[slot], nullptr);
    f.level->PlaySoundIfIdle(slot, false);
    EXPECT_TRUE(audio->IsPlaying(f.level->sounds[slot])) << slot;
    auto same = [&](const GlimmerwickPlatform::GWSoundChannel& c) {
      return f.level->sounds[slot]->channel.index == c.index && f.level->sounds[slot]->channel.serial == c.serial;
    };
    const auto channel = f.level->sounds[slot]->channel;
    f.level->PlaySoundIfIdle(slot, false);
    EXPECT_TRUE(same(channel)) << slot;
    f.level->PlaySoundSlot(slot, false);  // a plain play starts it once more
    EXPECT_FALSE(same(channel)) << slot;
  }
  // Nothing for an empty or a slot the table does not have.
  for (int slot : {-1, 0, 43, 44, 1000}) f.level->PlaySoundIfIdle(slot, false);
  delete f.level;  // gives its sounds back to the service
  f.level = nullptr;
  EXPECT_TRUE(audio->sounds.empty());
  GWAudio::DestroyInstance();
  GWFileSystem::DeleteInstance();
}
