// The scripted cut scenes on a small battlefield over the sample data: a dialog's lines
// and the speakers facing, a guest walking in for its lines and out again with the mission
// moving on, scenes that must go on at once rather than wait for a walk that never comes,
// a boss's entrance, spawn messages started by their spawner, units leaving the battle
// while scenes point at them, and the saved records.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/framework/GWAudio.h"
#include "engine/framework/GWFrameClock.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWNode.h"
#include "engine/gfx/GWTypeId.h"
#include "game/battle/AICutScene.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/battle/Objective.h"
#include "game/units/Character.h"
#include "tests/battle/EventFixtures.h"

using namespace Vulmoth;
using EventsTest::Battlefield;
using UnitsTest::OpenBytes;
using UnitsTest::Str;
using UnitsTest::U32;
using UnitsTest::U8s;

namespace {

// A null speaker leaves the unit to be found from portraitType when the scene starts. The text id
// 7 is an arbitrary one that is not -1, the value used for a line without a text; flag and text
// keep their defaults.
AICutSceneStep Line(int32_t portraitType, Character* speaker, int32_t textId = 7) {
  AICutSceneStep step;
  step.portraitType = portraitType;
  step.speaker = speaker;
  step.textId = textId;
  return step;
}

GlimmerwickGfx::GWVector3 Centre(const LevelTile* t) {
  return GlimmerwickGfx::GWVector3(t->position[0], t->position[1], t->position[2]);
}

// True when the unit already faces the point (facing it again changes nothing).
bool Faces(Character* unit, const GlimmerwickGfx::GWVector3& point) {
  // The old yaw has to be read first, because FaceTowards overwrites it. When the check fails the
  // unit is left turned to the point, so a second check of the same unit and point would pass.
  const float before = unit->yaw;
  Character::FaceTowards(unit, point);
  return std::fabs(unit->yaw - before) < 1e-5f;
}

// The fixture drives a scene by hand: Update moves it one frame on, and OnStepFinished stands for
// the player dismissing the line on show.
class Scenes : public testing::Test {
 protected:
  // Each frame counts as a tenth of a second, so the default limit of 2000 frames in
  // RunUntilShownOrDone gives a walk 200 seconds.
  Scenes() { clock.frameSeconds = 0.1f; }
  // Runs the scene's frames until the battle may go on or a line is shown, at most `n`.
  int RunUntilShownOrDone(AICutScene& scene, int n = 2000) {
    // Counting from 1 lets a caller tell a scene that went on in its first frame (1) from one that
    // waited (more than 1) and one that never came to an end (-1). The level itself is not updated
    // here, so a guest's walk has to advance through scene.Update.
    for (int i = 1; i <= n; ++i) {
      // The mode is cleared before each Update, so a line shown earlier is not taken for a new
      // one. The finished flag is not cleared: a scene that has already ended returns 1.
      level().hud->mode = LevelCharacterHUD::kModeNone;
      scene.Update(clock);
      if (level().hud->mode == LevelCharacterHUD::kModeCutScene || scene.finished) return i;
    }
    return -1;
  }
  // The reference is good only while f owns its level; after f.level.reset() this must not be
  // called again.
  Level& level() { return *f.level; }
  // The status decides what the end of a scene does to the mission: a done objective hands over to
  // its next one, a pending one stays current.
  Objective* MakeObjective(uint32_t index, uint32_t status) {
    Objective* o = level().GetObjective(index);
    o->status = status;
    return o;
  }
  // The captain on the field and first in the queue; objective 1 done and current, with a
  // scene whose guest, a German soldier, comes in from (9, 0); objective 2 pending next.
  AIObjectiveCutScene& GuestScene(LevelTile* arrival, LevelTile* exit) {
    // The captain is spawned before anything else, so it is the head of the players list, and it
    // is queued so that the turn queue has a front when the scene ends.
    level().RequeueCharacter(f.Spawn(Character::GetTypeName(1), 1, 1));
    Objective* first = MakeObjective(1, Objective::kStatusDone);
    first->next = MakeObjective(2, Objective::kStatusPending);
    level().currentObjective = first;
    AIObjectiveCutScene& scene = first->cutScene;
    // Type 14 is an enemy type, so the guest counts in level().enemies for as long as it is on the
    // field.
    scene.guestType = 14;
    scene.startTile = f.Tile(9, 0);
    scene.arrivalTile = arrival;
    scene.exitTile = exit;
    return scene;
  }

  Battlefield f;
  GlimmerwickGfx::GWFrameClock clock;
};

}  // namespace

// Covers the life of a scene without a guest: Start refuses an empty one, otherwise it pauses the
// battle and shows the line, and dismissing the last line resumes the battle.
TEST_F(Scenes, AOneLineDialogStopsTheBattleUntilItsLineIsDismissed) {
  Character* hill = f.Spawn(Character::GetTypeName(1), 1, 1);
  ASSERT_NE(hill, nullptr);
  level().RequeueCharacter(hill);
  AIObjectiveCutScene& dialog = level().startDialog;
  EXPECT_FALSE(dialog.Start());  // nothing to say
  EXPECT_EQ(dialog.running, 0);
  dialog.steps.push_back(Line(1, nullptr));
  // Set to 1 first, so that the 0 after Start is known to be the scene's doing.
  level().battleActive = 1;
  ASSERT_TRUE(dialog.Start());
  EXPECT_EQ(dialog.steps[0].speaker, hill);  // found by type as the dialog starts
  EXPECT_EQ(dialog.running, 1);
  EXPECT_EQ(level().battleActive, 0);
  EXPECT_EQ(level().hud->mode, LevelCharacterHUD::kModeCutScene);
  ASSERT_EQ(dialog.focusUnits.size(), 1u);
  // The yaw and the camera are disturbed while the line is on show, so what is found afterwards
  // comes from the end of the dialog and not from its start.
  hill->yaw = 2.5f;
  level().cameraUnit = nullptr;
  dialog.OnStepFinished();
  EXPECT_TRUE(dialog.steps.empty());
  EXPECT_EQ(dialog.finished, 1);
  EXPECT_EQ(level().battleActive, 1);
  EXPECT_EQ(level().cameraUnit, hill);  // the front of the turn queue
  // Tile (5, 4) is the middle of the 10 by 8 grid (10 / 2, 8 / 2): a speaker with no partner is
  // left looking there.
  EXPECT_TRUE(Faces(hill, Centre(f.Tile(5, 4))));
  EXPECT_NE(hill->yaw, 2.5f);
}

TEST_F(Scenes, TheFirstTwoSpeakersFaceEachOtherOnlyWhenBothHaveAUnit) {
  Character* a = f.Spawn(Character::GetTypeName(1), 1, 1);
  Character* b = f.Spawn(Character::GetTypeName(2), 6, 3);
  Character* c = f.Spawn(Character::GetTypeName(3), 3, 6);
  AICutScene scene;
  scene.steps = {Line(1, a), Line(2, b), Line(3, c)};
  // A marker value: c speaks third, so Start must not touch it, and the exact comparison below
  // shows that it did not.
  c->yaw = 1.0f;
  ASSERT_TRUE(scene.Start());
  EXPECT_TRUE(Faces(a, Centre(b->tile)));
  EXPECT_TRUE(Faces(b, Centre(a->tile)));
  EXPECT_EQ(c->yaw, 1.0f);
  // The next pair: b and c.
  scene.OnStepFinished();
  // Dismissing a's line leaves b and c as the first two steps, so b has to turn away from a, at
  // (1, 1), towards c, at (3, 6).
  EXPECT_TRUE(Faces(b, Centre(c->tile)));
  EXPECT_TRUE(Faces(c, Centre(b->tile)));

  AICutScene alone;
  // The second line has neither a speaker nor a type that finds one, so there is no pair and a
  // keeps its yaw of 0.25 exactly.
  alone.steps = {Line(1, a), Line(0, nullptr)};
  a->yaw = 0.25f;
  ASSERT_TRUE(alone.Start());
  EXPECT_EQ(a->yaw, 0.25f);
}

TEST_F(Scenes, AGuestWalksInForItsLinesAndOutAgainAndTheMissionMovesOn) {
  AIObjectiveCutScene& scene = GuestScene(f.Tile(6, 2), f.Tile(9, 7));
  // GuestScene does not hand the captain back, so it is taken from the head of the players list,
  // where it is the first squad member spawned.
  Character* hill = level().players.head ? static_cast<Character*>(level().players.head->element) : nullptr;
  Objective* first = level().currentObjective;
  Objective* second = first->next;
  // Both speakers are left null to show the two ways they are filled in: type 14 becomes the unit
  // the scene spawns, type 1 the squad member already on the field.
  scene.steps = {Line(14, nullptr), Line(1, nullptr)};

  ASSERT_TRUE(scene.Start());
  Character* guest = scene.spawnedUnit;
  ASSERT_NE(guest, nullptr);
  EXPECT_EQ(guest->unitTypeId, 14);
  EXPECT_EQ(guest->tile, f.Tile(9, 0));
  EXPECT_EQ(guest->AP, 100);
  EXPECT_EQ(guest->labelNode, nullptr);
  EXPECT_EQ(scene.steps[0].speaker, guest);
  EXPECT_EQ(scene.steps[1].speaker, hill);
  EXPECT_EQ(level().battleActive, 0);
  EXPECT_NE(level().hud->mode, LevelCharacterHUD::kModeCutScene);  // not before it arrives

  // More than one frame means the line waited for the walk from (9, 0) to (6, 2); a walk that
  // never ended would give -1 and fail too.
  EXPECT_GT(RunUntilShownOrDone(scene), 1);
  EXPECT_EQ(guest->tile, f.Tile(6, 2));
  EXPECT_EQ(scene.finished, 0);
  scene.OnStepFinished();
  scene.OnStepFinished();
  // The last line sends it to the exit: the scene goes on while it walks.
  EXPECT_EQ(scene.finished, 0);
  EXPECT_EQ(level().battleActive, 0);
  EXPECT_EQ(level().currentObjective, first);
  // No line is left to show, so this run can stop only on the finished flag, once the guest has
  // reached the exit.
  EXPECT_GT(RunUntilShownOrDone(scene), 1);
  EXPECT_EQ(scene.finished, 1);
  EXPECT_EQ(scene.spawnedUnit, nullptr);
  EXPECT_EQ(level().enemies.count, 0u);  // out of the battle
  // The guest has left the battle by now, so the old pointer is compared as an address and never
  // followed.
  EXPECT_TRUE(scene.focusUnits.empty() || scene.focusUnits[0] != guest);
  EXPECT_EQ(level().currentObjective, second);
  EXPECT_EQ(level().battleActive, 1);
  EXPECT_EQ(level().IsActive(), 1);

  // After the last objective's scene the mission is won.
  second->status = Objective::kStatusDone;
  // The second objective has no next one, so the end of its scene leaves no current objective and
  // closes the level.
  AIObjectiveCutScene& last = second->cutScene;
  last.steps = {Line(1, nullptr)};
  ASSERT_TRUE(last.Start());
  last.OnStepFinished();
  EXPECT_EQ(level().currentObjective, nullptr);
  EXPECT_EQ(level().IsActive(), 0);
}

TEST_F(Scenes, TheStartDialogLeavesThePendingFirstObjectiveCurrent) {
  f.Spawn(Character::GetTypeName(1), 1, 1);
  // The start dialog is of the same class as an objective's scene and ends the same way, so the
  // pending status is what keeps its end from skipping the first objective.
  Objective* first = MakeObjective(1, Objective::kStatusPending);
  level().currentObjective = first;
  AIObjectiveCutScene& dialog = level().startDialog;
  dialog.steps = {Line(1, nullptr), Line(1, nullptr)};
  ASSERT_TRUE(dialog.Start());
  dialog.OnStepFinished();
  dialog.OnStepFinished();
  EXPECT_EQ(dialog.finished, 1);
  EXPECT_EQ(level().currentObjective, first);
  EXPECT_EQ(level().IsActive(), 1);
}

// In each row the guest has no walk to make, so Start itself must show the line: no Update runs in
// this test, and a scene left waiting would hold the battle for ever.
TEST_F(Scenes, AnObjectiveSceneWhoseGuestDoesNotWalkSpeaksAtOnceAndEndsAtOnce) {
  const struct {
    const char* what;
    int32_t guestType;
    bool sameTile;   // arrival = start
    bool noArrival;
    bool blocked;    // the arrival tile cannot be walked on
  } cases[] = {
      {"no unit of the guest's type can be made", 40, false, false, false},
      {"the guest stands where it speaks", 14, true, false, false},
      {"no arrival tile", 14, false, true, false},
      {"the arrival tile is blocked", 6, false, false, true},
      {"an enemy guest whose walk is refused", 14, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets a field of its own beside the fixture's f, because it changes the terrain, the
    // units and the current objective.
    Battlefield g;
    Level& l = *g.level;
    l.hud->mode = LevelCharacterHUD::kModeNone;
    Objective* o = l.GetObjective(1);
    o->status = Objective::kStatusDone;
    o->next = l.GetObjective(2);
    l.currentObjective = o;
    AIObjectiveCutScene& scene = o->cutScene;
    scene.guestType = c.guestType;
    scene.startTile = g.Tile(0, 0);
    // noArrival wins over sameTile, and without either the guest is sent to (4, 4). Blocking (4,
    // 4) therefore matters only to the last two rows, which try it with a guest of type 6 and with
    // an enemy of type 14.
    scene.arrivalTile = c.noArrival ? nullptr : c.sameTile ? g.Tile(0, 0) : g.Tile(4, 4);
    if (c.blocked) g.Tile(4, 4)->terrain = 2;
    scene.exitTile = g.Tile(9, 7);
    g.Tile(9, 7)->terrain = 2;  // it cannot walk out either
    scene.steps = {Line(c.guestType, nullptr)};
    ASSERT_TRUE(scene.Start());
    EXPECT_EQ(l.hud->mode, LevelCharacterHUD::kModeCutScene);
    EXPECT_EQ(scene.awaitingGuest, 0);
    // Null in the first row, where no unit of type 40 could be made; the line is shown all the
    // same. In the other rows a refused walk must leave no action behind on the guest.
    if (scene.spawnedUnit) {
      EXPECT_EQ(scene.spawnedUnit->currentAction, nullptr);
    }
    // The exit is blocked too, so the guest has to leave the battle within this call; waiting for
    // it to walk out would never finish the scene.
    scene.OnStepFinished();
    EXPECT_EQ(scene.finished, 1);
    EXPECT_EQ(l.battleActive, 1);
    EXPECT_EQ(scene.spawnedUnit, nullptr);
    EXPECT_EQ(l.currentObjective, o->next);
  }
}

TEST_F(Scenes, AGuestThatLeavesTheBattleOnItsWayInLetsTheDialogStart) {
  Objective* o = MakeObjective(1, Objective::kStatusPending);
  AIObjectiveCutScene& scene = o->cutScene;
  scene.guestType = 14;
  scene.startTile = f.Tile(0, 0);
  scene.arrivalTile = f.Tile(7, 5);
  scene.steps = {Line(14, nullptr)};
  ASSERT_TRUE(scene.Start());
  ASSERT_NE(scene.spawnedUnit, nullptr);
  // The guest is taken away before its first step. The scene must drop both its pointer to the
  // unit and its wait, so the next Update shows the line without a speaker.
  level().RemoveCharacter(scene.spawnedUnit);
  EXPECT_EQ(scene.spawnedUnit, nullptr);
  EXPECT_EQ(scene.steps[0].speaker, nullptr);
  EXPECT_EQ(RunUntilShownOrDone(scene), 1);
  EXPECT_EQ(level().hud->mode, LevelCharacterHUD::kModeCutScene);
}

TEST_F(Scenes, AUnitLeavingTheBattleIsForgottenByEverySceneBeforeAnythingIsSaved) {
  Character* hill = f.Spawn(Character::GetTypeName(1), 1, 1);
  Character* green = f.Spawn(Character::GetTypeName(2), 2, 1);
  level().RequeueCharacter(hill);
  // The start dialog has been heard; an objective's scene is still to come; a spawn
  // message is waiting too.
  level().startDialog.steps = {Line(2, green)};
  ASSERT_TRUE(level().startDialog.Start());
  level().startDialog.OnStepFinished();
  ASSERT_EQ(level().startDialog.focusUnits.size(), 1u);
  Objective* o = MakeObjective(1, Objective::kStatusPending);
  o->cutScene.steps = {Line(2, green), Line(1, hill)};
  AISpawnEvent* event = level().GetSpawnMessage(1);
  event->cutScene.steps = {Line(2, green)};
  event->cutScene.focusUnits = {green, hill};
  level().cameraAnimation.refocusUnit = green;

  // One call has to clear green from the steps, the focus units and the camera's refocus unit. A
  // speaker becomes null so that its line is kept, while a focus unit is erased from its list;
  // hill stays in both.
  level().RemoveCharacter(green);
  EXPECT_TRUE(level().startDialog.focusUnits.empty());
  EXPECT_EQ(o->cutScene.steps[0].speaker, nullptr);
  EXPECT_EQ(o->cutScene.steps[1].speaker, hill);
  EXPECT_EQ(event->cutScene.steps[0].speaker, nullptr);
  ASSERT_EQ(event->cutScene.focusUnits.size(), 1u);
  EXPECT_EQ(event->cutScene.focusUnits[0], hill);
  EXPECT_EQ(level().cameraAnimation.refocusUnit, nullptr);
  // The records read no unit that has gone (AddressSanitizer would see it).
  const std::string saved = UnitsTest::Written([&](GlimmerwickFramework::GWFile& file) {
    level().startDialog.Save(file);
    o->cutScene.Save(file);
    event->cutScene.Save(file);
  });
  // The start dialog is written first, and these ten bytes are its whole common part: running,
  // finished, no lines, no focus units (2 + 4 + 4). Running stays 1 after the end.
  EXPECT_EQ(saved.substr(0, 10), U8s({1, 1}) + U32(0) + U32(0));
}

TEST_F(Scenes, AGuestRemovedAtItsExitIsNotInTheSaveTheNextObjectiveWrites) {
  AIObjectiveCutScene& scene = GuestScene(f.Tile(8, 1), f.Tile(9, 0));
  Objective* second = level().currentObjective->next;
  scene.steps = {Line(14, nullptr)};
  ASSERT_TRUE(scene.Start());
  ASSERT_GT(RunUntilShownOrDone(scene), 0);
  ASSERT_EQ(scene.focusUnits.size(), 1u);  // the guest opened the dialog
  // The id must be taken now, as the guest is gone from the battle once it reaches its exit.
  const uint32_t guestId = scene.spawnedUnit->uniqueId;
  scene.OnStepFinished();
  ASSERT_GT(RunUntilShownOrDone(scene), 0);
  ASSERT_EQ(level().currentObjective, second);
  const std::string saved = UnitsTest::Written([&](GlimmerwickFramework::GWFile& file) { scene.Save(file); });
  EXPECT_EQ(saved.substr(0, 10), U8s({1, 1}) + U32(0) + U32(0));
  // Looks for the id's four bytes anywhere in the record, so a leftover in the lines, the focus
  // units or the guest part would be found.
  EXPECT_EQ(saved.find(U32(guestId)), std::string::npos);
}

TEST_F(Scenes, ABossEntrancePlaysBeforeItsDialogAndTheBossThenIdles) {
  // Records the state asked for and plays nothing, so the entrance ends exactly when the test sets
  // animationFinished.
  class Boss : public Character {
   public:
    Boss() : Character(34) {}
    void PlayAnimation(uint32_t, int32_t state, float, bool, bool, float) override { animState = state; }
  };
  Boss boss;
  GlimmerwickGfx::GWAnimationSet clip;
  boss.currentAnimationSet = &clip;
  // Start has to clear this old flag; otherwise the scene would take the entrance as over and show
  // its line in the first frame.
  boss.animationFinished = 1;  // an earlier clip's end
  AISpawnMessageCutScene scene;
  scene.spawnTile = f.Tile(5, 5);
  scene.entranceState = AISpawnMessageCutScene::kBossEntrance;
  scene.animatedUnit = &boss;
  scene.steps = {Line(34, &boss)};
  level().shakeTime = 0.0f;
  ASSERT_TRUE(scene.Start());
  EXPECT_EQ(boss.animState, 11);
  EXPECT_FLOAT_EQ(level().shakeTime, 5.0f);
  EXPECT_EQ(level().battleActive, 0);
  // Five frames without the clip's end must neither show the line nor finish the scene, hence -1.
  EXPECT_EQ(RunUntilShownOrDone(scene, 5), -1);  // waits for the entrance
  boss.animationFinished = 1;
  EXPECT_EQ(RunUntilShownOrDone(scene, 1), 1);
  EXPECT_EQ(boss.animState, kAnimIdle);
  EXPECT_EQ(scene.animatedUnit, nullptr);
  // The clip is declared after the boss and so destroyed before it; the pointer is dropped while
  // the clip still exists.
  boss.currentAnimationSet = nullptr;
  scene.steps.clear();
}

TEST_F(Scenes, ASpawnerPlaysItsFirstMessageWhenItsUnitAppears) {
  AISpawner* s = f.Spawner(5, 3, 14, 0, 3);
  s->enabled = 1;
  AISpawnEvent* event = level().GetSpawnMessage(1);
  event->cutScene.steps = {Line(14, nullptr)};
  event->cutScene.spawnTile = f.Tile(0, 0);  // the marker's; the spawner puts its own
  s->events[0] = event;
  // Sits in the second slot with a line of its own, ready to play, so that its running flag
  // staying 0 shows the spawner passes it over.
  AISpawnEvent* second = level().GetSpawnMessage(2);
  second->cutScene.steps = {Line(14, nullptr)};
  second->cutScene.spawnTile = f.Tile(0, 0);
  s->events[1] = second;
  level().UpdateSpawners();
  EXPECT_EQ(level().runningCutScene, &event->cutScene);
  EXPECT_EQ(event->cutScene.spawnTile, f.Tile(5, 3));
  // Although a unit of type 14 has just appeared, the line keeps no speaker, and it is shown
  // nevertheless.
  EXPECT_EQ(event->cutScene.steps[0].speaker, nullptr);
  EXPECT_EQ(level().hud->mode, LevelCharacterHUD::kModeCutScene);
  event->cutScene.OnStepFinished();
  EXPECT_EQ(event->cutScene.finished, 1);
  EXPECT_EQ(level().battleActive, 1);
  // Its lines are spent: the next unit comes without a message, as does one whose
  // message is flagged; only the first message ever plays.
  level().runningCutScene = nullptr;
  // The running scene was cleared by hand just before, so any message started by this second round
  // would show up here.
  level().UpdateSpawners();
  EXPECT_EQ(level().runningCutScene, nullptr);
  EXPECT_EQ(second->cutScene.running, 0);
}

TEST_F(Scenes, ABossSpawnerGivesItsMessageTheEntranceAndTheBossTrack) {
  GlimmerwickFramework::GWAudio* audio = GlimmerwickFramework::GWAudio::GetInstance();
  AISpawner* s = f.Spawner(5, 3, 34, 0, 1);
  s->enabled = 1;
  AISpawnEvent* event = level().GetSpawnMessage(3);
  event->cutScene.steps = {Line(34, nullptr)};
  event->cutScene.spawnTile = f.Tile(5, 3);
  s->events[0] = event;
  level().UpdateSpawners();
  Character* boss = f.Tile(5, 3)->occupant;
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->unitTypeId, 34);
  // The test never sets the entrance: the spawner puts 11, the kBossEntrance state, into the
  // message because its unit is the boss type 34.
  EXPECT_EQ(event->cutScene.entranceState, 11);
  EXPECT_EQ(level().runningCutScene, &event->cutScene);
  ASSERT_NE(level().sounds[Level::kBackgroundTrack], nullptr);
  EXPECT_TRUE(audio->IsPlaying(level().sounds[Level::kBackgroundTrack]));
  // A boss class without an entrance clip has nothing to wait for.
  EXPECT_EQ(RunUntilShownOrDone(event->cutScene, 1), 1);
  EXPECT_EQ(event->cutScene.animatedUnit, nullptr);
  // The level goes before the audio instance, because its sounds belong to that instance.
  f.level.reset();
  GlimmerwickFramework::GWAudio::DestroyInstance();
}

TEST_F(Scenes, AnAnimationScenePlaysOnceWithTheCameraOnItsNodeAndEndsWithIt) {
  Character* hill = f.Spawn(Character::GetTypeName(1), 1, 1);
  Character* enemy = f.Spawn("German Soldier", 5, 5);
  level().hud->selectedUnit = enemy;  // an enemy is no unit to come back to
  AIAnimationCutScene& scene = level().cameraAnimation;
  // Without a node and a set, Update must not mark the scene as played, or the real one set up
  // below would never run.
  scene.Update(clock);  // nothing to play yet
  EXPECT_EQ(scene.played, 0);
  GlimmerwickGfx::GWNode* node = GlimmerwickGfx::GWNode::AsNode(
      level().loader.CreateAsset("door", GlimmerwickGfx::GW_TYPE_DUMMY, false, nullptr));
  auto* set = static_cast<GlimmerwickGfx::GWAnimationSet*>(
      level().loader.CreateAsset("door_shuts", GlimmerwickGfx::GW_TYPE_ANIMATION_SET, false, nullptr));
  scene.animatedNode = node;
  scene.animationSet = set;
  // Stopping a scene that has not played yet does not use it up: the next Update still plays it.
  scene.Stop();
  level().battleActive = 0;
  scene.Update(clock);
  EXPECT_EQ(scene.played, 1);
  // The selected unit is an enemy, so the camera's return goes to hill, the one squad member,
  // though it was never put in the turn queue.
  EXPECT_EQ(scene.refocusUnit, hill);
  EXPECT_EQ(set->playSerial, 1u);
  // A set that drives nothing of the node ends at once.
  EXPECT_EQ(scene.finished, 1);
  EXPECT_EQ(level().battleActive, 1);
  EXPECT_EQ(level().cameraUnit, hill);
  // Stop does not arm the scene again; the play count staying at 1 shows that played holds it
  // back.
  scene.Stop();
  scene.Update(clock);
  EXPECT_EQ(set->playSerial, 1u);  // one scene plays once
}

TEST(CutSceneRecord, TheEmptyGuestPartIsTypeFortyTwoEightFreeCoordinatesAndTheFlag) {
  Battlefield f;
  AIObjectiveCutScene scene;
  const std::string bytes = UnitsTest::Written([&](GlimmerwickFramework::GWFile& file) { scene.Save(file); });
  // The layout is running, finished, line count, focus count, guest type 42 for no guest, four
  // tiles of x and y (start, arrival, return start, exit) with 255 for no tile, and scriptedGuest,
  // 1 by default: 2 + 4 + 4 + 4 + 8 + 1 = 23 bytes. Numbers are stored low byte first.
  EXPECT_EQ(bytes, U8s({0, 0}) + U32(0) + U32(0) + U8s({0x2A, 0, 0, 0}) + std::string(8, '\xFF') + U8s({1}));
  AISpawnMessageCutScene message;
  message.spawnTile = f.Tile(3, 4);
  const std::string withTile = UnitsTest::Written([&](GlimmerwickFramework::GWFile& file) { message.Save(file); });
  // A spawn message is the same record with the two coordinates of its spawn tile added at the
  // end.
  EXPECT_EQ(withTile, bytes + U8s({3, 4}));
}

TEST(CutSceneRecord, LinesSpeakersFocusTilesAndGuestComeBack) {
  Battlefield f;
  Character* hill = f.Spawn(Character::GetTypeName(1), 1, 1);
  Character* enemy = f.Spawn("German Soldier", 4, 4);
  AISpawnMessageCutScene scene;
  scene.running = 1;
  AICutSceneStep first = Line(1, hill, 0x10005);
  first.flag = 1;
  first.text = "Steady";
  scene.steps = {first, Line(14, enemy, -1)};
  scene.focusUnits = {hill, enemy};
  scene.guestType = 14;
  scene.startTile = f.Tile(0, 0);
  scene.arrivalTile = f.Tile(2, 3);
  scene.exitTile = f.Tile(9, 7);
  // Differs from the default of 1, so the 0 found after loading must have come from the record.
  scene.scriptedGuest = 0;
  scene.spawnTile = f.Tile(5, 5);
  const std::string bytes = UnitsTest::Written([&](GlimmerwickFramework::GWFile& file) { scene.Save(file); });
  // Each line is written as flag, portrait type, text id, text and speaker id, and a text id of -1
  // becomes 0xFFFFFFFF. The pair 255, 255 is the return start tile, which was left unset.
  const std::string expected = U8s({1, 0}) + U32(2) + U8s({1}) + U32(1) + U32(0x10005) + Str("Steady") +
                               U32(hill->uniqueId) + U8s({0}) + U32(14) + U32(0xFFFFFFFF) + Str("") +
                               U32(enemy->uniqueId) + U32(2) + U32(hill->uniqueId) + U32(enemy->uniqueId) +
                               U32(14) + U8s({0, 0, 2, 3, 255, 255, 9, 7, 0}) + U8s({5, 5});
  EXPECT_EQ(bytes, expected);

  AISpawnMessageCutScene back;
  back.steps = {Line(3, nullptr)};  // replaced by what is read
  GlimmerwickFramework::GWFile in;
  OpenBytes(in, bytes);
  ASSERT_TRUE(back.Load(in));
  // The load must use up exactly what Save wrote, or whatever follows the scene in a save would be
  // read from the wrong place.
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(back.running, 1);
  ASSERT_EQ(back.steps.size(), 2u);
  EXPECT_EQ(back.steps[0].flag, 1);
  EXPECT_EQ(back.steps[0].speaker, hill);
  EXPECT_EQ(back.steps[0].text, "Steady");
  EXPECT_EQ(back.steps[1].textId, -1);
  EXPECT_EQ(back.steps[1].speaker, nullptr);  // speakers come back from the squad only
  // Two ids were written, but the enemy's is not found in the squad. A focus unit that is not
  // found is dropped from the list, where a speaker leaves its line with a null.
  ASSERT_EQ(back.focusUnits.size(), 1u);
  EXPECT_EQ(back.focusUnits[0], hill);
  EXPECT_EQ(back.startTile, f.Tile(0, 0));
  EXPECT_EQ(back.arrivalTile, f.Tile(2, 3));
  EXPECT_EQ(back.returnStartTile, nullptr);
  EXPECT_EQ(back.exitTile, f.Tile(9, 7));
  EXPECT_EQ(back.scriptedGuest, 0);
  EXPECT_EQ(back.spawnTile, f.Tile(5, 5));
}

TEST(CutSceneRecord, ALongTextIsCutAGuestTypeCappedAndAShortRecordRefused) {
  Battlefield f;
  const std::string longText(300, 'x');
  const std::string base = U8s({0, 0}) + U32(1) + U8s({0}) + U32(1) + U32(5) + Str(longText) + U32(0) + U32(0);
  // Guest type 50 is above the cap of 42. The four tiles are (0, 0), (10, 0), none and (0, 8), so
  // on the 10 by 8 grid the second and the fourth each miss by one.
  const std::string record = base + U32(50) + U8s({0, 0, 10, 0, 255, 255, 0, 8, 1});
  AIObjectiveCutScene scene;
  GlimmerwickFramework::GWFile in;
  OpenBytes(in, record);
  ASSERT_TRUE(scene.Load(in));
  // The 45 characters cut off must still be read past: the guest type and the tiles checked below
  // come after them in the record.
  EXPECT_EQ(scene.steps[0].text, std::string(255, 'x'));
  EXPECT_EQ(scene.guestType, 42);
  EXPECT_EQ(scene.startTile, f.Tile(0, 0));
  EXPECT_EQ(scene.arrivalTile, nullptr);  // x 10 is past the last column
  EXPECT_EQ(scene.exitTile, nullptr);     // y 8 is past the last row

  // Cuts the record at each length from 0 to one byte short, so a field that is read without
  // checking for its end shows up with its offset.
  for (size_t n = 0; n < record.size(); ++n) {
    AIObjectiveCutScene part;
    GlimmerwickFramework::GWFile cut;
    const std::string bytes = record.substr(0, n);
    OpenBytes(cut, bytes);
    EXPECT_FALSE(part.Load(cut)) << n;
  }
  // More lines or focus units announced than the bytes left could hold.
  for (const std::string& claim : {U8s({0, 0}) + U32(0x40000000) + U32(0), U8s({0, 0}) + U32(0) + U32(0x40000000)}) {
    // The first claim leaves four bytes after its line count and the second none after its focus
    // count, against 1,073,741,824 entries announced. The count has to be held against the bytes
    // left before room is made for it.
    AICutScene greedy;
    GlimmerwickFramework::GWFile bad;
    OpenBytes(bad, claim);
    EXPECT_FALSE(greedy.Load(bad));
  }
}
