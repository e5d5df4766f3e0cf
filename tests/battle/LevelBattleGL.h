// The fixture of the battle tests played on level 2 under the virtual display: the level
// loaded by the game from its level file, with a roster of the captain and one soldier
// that the mission set-up places beside the level's own units and its two sentries; the
// battle's frames run by the test as the battle runs them (its clock and its interface's,
// the active unit's turn and movement, the scene), clicks on the interface where the
// window shows its buttons, and pictures written to the build folder. The battle opens as
// the game opens it: the interface fades in and the level's start dialog is read through.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/GWFrameClock.h"
#include "engine/framework/GWGameApp.h"
#include "engine/framework/GWInput.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWList.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWScene.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/platform/GWWindow.h"
#include "game/battle/Level.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/shell/Roster.h"
#include "game/units/Character.h"
#include "tests/battle/BattleGLFixture.h"
#include "tests/battle/LevelFixtures.h"

namespace BattleTest {

class LevelBattleGL : public BattleGL {
 protected:
  static constexpr uint32_t kFrameMs = 33;

  void SetUp() override {
    BattleGL::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const struct {
      const char* type;
      const char* name;
    } roster[] = {{"Captain Zuve", "Capt Zuve"}, {"British Soldier", "Pte Ashdown"}};
    for (const auto& m : roster) {
      Vulmoth::Character* member = Vulmoth::CreateCharacterByName(m.type);
      ASSERT_NE(member, nullptr) << m.type;
      member->SetTypeName(m.name);
      data->app->roster.push_back(Vulmoth::RosterEntryFor(member));
    }
    level = LevelTest::LoadLevel(*data->app, 2, "LevelTheBattleOfPuddingLane.json");
    ASSERT_TRUE(level->flags & GlimmerwickFramework::GWGameSection::kFlagLoaded);
    ASSERT_NE(level->hud, nullptr);
    squad = Units(level->players);
    enemies = Units(level->enemies);
    ASSERT_EQ(squad.size(), 4u) << "the roster's two and the level's own two";
    ASSERT_EQ(enemies.size(), 2u) << "the level's sentries";
    raw = level->frameClock.lastRaw;
    UseCamera(level->camera);
    // The interface fades in and opens the start dialog; each line is confirmed.
    Vulmoth::LevelCharacterHUD* hud = level->hud;
    EXPECT_LT(PlayUntil([&] { return level->runningCutScene != nullptr; }, 300), 300) << "the start dialog opens";
    ASSERT_EQ(level->runningCutScene, &level->startDialog);
    for (int line = 0; line < 10 && !level->startDialog.finished; ++line) {
      ASSERT_EQ(hud->mode, Vulmoth::LevelCharacterHUD::kModeCutScene);
      EXPECT_TRUE(ClickOn(hud->confirmButton));
      Step();
    }
    ASSERT_EQ(level->startDialog.finished, 1);
    ASSERT_EQ(level->battleActive, 1);
    // As the battle's frame lets go of a scene that has finished.
    level->runningCutScene = nullptr;
  }

  static std::vector<Vulmoth::Character*> Units(const GlimmerwickGfx::GWList& list) {
    std::vector<Vulmoth::Character*> units;
    for (GlimmerwickGfx::GWList::Node* n = list.head; n; n = n->next)
      units.push_back(static_cast<Vulmoth::Character*>(n->element));
    return units;
  }
  Vulmoth::Character* SquadMember(int32_t type) const {
    for (Vulmoth::Character* unit : squad)
      if (unit->unitTypeId == type) return unit;
    return nullptr;
  }

  void UseCamera(GlimmerwickGfx::GWCamera* c) {
    ASSERT_NE(c, nullptr);
    camera = c;
    r->currentCamera = camera;
    level->scene.camera = camera;
    // The scene culls as it updates: what the new camera sees is drawn from now on.
    GlimmerwickGfx::GWCamera::UpdateViewMatrix(camera);
    level->scene.Update(&level->frameClock);
  }

  // One frame of the battle: the clocks tick, the active unit takes its turn (an enemy's
  // decision; a squad member only leaves the queue when its turn is done) and moves, and
  // the frame is drawn (the interface's animations run as it draws).
  void Step() {
    raw += kFrameMs;
    level->frameClock.Tick(raw);
    level->hud->Tick(raw);
    if (Vulmoth::Character* active = level->GetActiveCharacter()) {
      active->UpdateTurn();
      Vulmoth::Character::UpdateMovement(active, level->frameClock);
    }
    level->scene.Update(&level->frameClock);
    Draw();
  }
  // Frames until `done`, at most `limit`; the number of frames played.
  template <class Done>
  int PlayUntil(Done done, int limit = 3000) {
    int frames = 0;
    while (!done() && frames < limit) {
      Step();
      ++frames;
    }
    return frames;
  }

  // The scene from the current camera, and the interface over it.
  void Draw() {
    // An attack's end hands the renderer the level's camera; the test looks through its own.
    r->currentCamera = camera;
    GlimmerwickGfx::GWCamera::UpdateViewMatrix(camera);
    Clear(kGrey);
    r->Begin3D();
    level->scene.Render();
    level->hud->Render();
  }
  // The frame written to the build folder.
  void Picture(const std::string& name) {
    Draw();
    r->Window()->SaveFrame(std::string(GW_TEST_BINARY_DIR) + "/" + name);
  }
  // A click where the window shows the middle of the interface's node: the interface's
  // own picking pass finds what lies under the pointer. True when the interface took it.
  bool ClickOn(const GlimmerwickGfx::GWSprite2D* node) {
    EXPECT_NE(node, nullptr);
    GlimmerwickFramework::GWGameApp* app = GlimmerwickFramework::GWGameApp::Get();
    if (!node || !app) return false;
    // As the 2D pass places it: world X across, world Z up from the top of the view.
    const float* w = node->worldMatrix.m;
    const float k = r->unitFactor;
    const float x = (node->offsetX * w[0] + node->offsetY * w[8] + w[12]) / k;
    const float z = (node->offsetX * w[2] + node->offsetY * w[10] + w[14]) / k;
    app->pointerEvent.x = x + static_cast<float>(static_cast<int>(r->viewportOffsetX));
    app->pointerEvent.y =
        static_cast<float>(r->viewportHeight) + z + static_cast<float>(static_cast<int>(r->viewportOffsetY));
    app->pointerPhase = GlimmerwickFramework::GW_POINTER_CLICK;
    return level->hud->Update();
  }
  // Whether the picking pass finds the unit at the chest of a unit standing on the tile.
  bool PickedOnTile(const Vulmoth::Character* unit, const Vulmoth::LevelTile* tile) {
    float x, y;
    Screen(GlimmerwickGfx::GWVector3(tile->position[0], tile->position[1], 25.0f), x, y);
    bool found = false;
    PickAt(x, y, [&] { found = Picked(unit); });
    return found;
  }

  std::vector<Vulmoth::Character*> squad, enemies;
  uint32_t raw = 0;
};

}  // namespace BattleTest
