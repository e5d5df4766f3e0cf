// The campaign played in a real window under the virtual display: the application as the
// game starts it, its clock moved 16 ms a frame and its generator seeded, and a battle
// played to its end by the policy player, which decides before every frame. The window is
// half the layout's size each way (the picture scaled as on a small display), which keeps
// the software renderer's share of a frame small. Every click on a screen's or the
// interface's node lands on the node's centre in the next frame, where the screen's own
// pick pass finds it.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWRand.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "game/battle/Level.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/battle/LevelGrid.h"
#include "game/battle/Objective.h"
#include "game/frontend/LevelFailed.h"
#include "game/frontend/LoadingScreen.h"
#include "game/shell/DataMounts.h"
#include "game/shell/Databases.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Character.h"
#include "tests/campaign/PolicyPlayer.h"
#include "tests/support/AppRun.h"

namespace CampaignTest {

// The application with a clock that moves a fixed step a frame, as a scripted run of the
// game moves it.
class StepApp : public Vulmoth::VulmothApp {
 public:
  static constexpr uint32_t kStepMs = 48;
  uint32_t ReadTickCount() const override { return now; }
  void Tick() override {
    now += kStepMs;
    VulmothApp::Tick();
  }
  uint32_t now = 1000;
};

class CampaignRun : public AppRun::Fixture<StepApp> {
 protected:
  // Far more than any level of a few turns needs, few enough to fail in a minute or two.
  static constexpr int kBattleFrames = 12000;

  void SetUp() override {
    OpenApp("gw_campaign_run_", kLayoutWidth / 2, kLayoutHeight / 2);
    frameLimit = 600;
    Vulmoth::GameSettings::gameSpeed = 1.0f;
  }
  void TearDown() override {
    AppRun::Fixture<StepApp>::TearDown();
    Vulmoth::GameSettings::gameSpeed = 1.0f;
  }

  // The level's battle as the game makes it, started as the first section.
  Vulmoth::Level* StartBattle(uint32_t levelId, uint32_t seed) {
    GlimmerwickFramework::GWSeedRand(seed);
    app->SetLevel(levelId);
    Vulmoth::Level* battle = Vulmoth::NewBattleSection(levelId);
    Start(battle);
    return battle;
  }

  // Frames of the battle with the policy deciding before each, until the battle has
  // handed over to the next section (its name returned, empty when it never did). With
  // GW_POLICY_TRACE set, where the battle stands is printed at each change of side.
  std::string PlayBattle(Vulmoth::Level* battle) {
    PolicyPlayer player(battle, [this](const GlimmerwickGfx::GWSprite2D* node) { Point(node); });
    int frame = 0;
    uint32_t lastTurn = 0, lastSide = 0;
    std::string lastState;
    const bool trace = std::getenv("GW_POLICY_TRACE") != nullptr;
    for (; frame < kBattleFrames && app->currentSection == battle; ++frame) {
      if (battle->turnCounter != lastTurn || battle->sideToMove != lastSide) {
        lastTurn = battle->turnCounter;
        lastSide = battle->sideToMove;
        lastState = State(*battle);
        if (trace) std::printf("turn %u: %s\n", lastTurn, lastState.c_str());
      }
      player.Decide();
      Frame();
    }
    report = std::to_string(frame) + " frames, " + std::to_string(player.turnsEnded) + " turns ended, " +
             std::to_string(player.attacks) + " attacks, " + std::to_string(player.walks) + " walks, " +
             std::to_string(player.linesRead) + " lines read";
    if (app->currentSection == battle) {
      report += "; stuck: " + State(*battle);
      return std::string();
    }
    // The switch is carried out at the next frame's start.
    Frame();
    if (auto* failed = Current<Vulmoth::LevelFailed>())
      report += "; lost (text " + std::to_string(failed->reason) + ") after " + lastState;
    return app->currentSection ? app->currentSection->name : std::string();
  }

  // Where a battle that never ended stands, for the failure's message.
  static std::string State(const Vulmoth::Level& battle) {
    std::string s = "side " + std::to_string(battle.sideToMove) + ", turn " +
                    std::to_string(battle.turnCounter) + ", mode " +
                    std::to_string(battle.hud ? battle.hud->mode : -1) + ", active " +
                    std::to_string(battle.IsActive()) + "/" + std::to_string(battle.battleActive) +
                    ", scene " + std::to_string(battle.runningCutScene != nullptr) + ", objective " +
                    (battle.currentObjective ? std::to_string(battle.currentObjective->index) + " kind " +
                                                   std::to_string(battle.currentObjective->kind)
                                             : std::string("none"));
    const Vulmoth::Character* turn = battle.GetActiveCharacter();
    for (const GlimmerwickGfx::GWList* list : {&battle.players, &battle.enemies})
      for (const GlimmerwickGfx::GWList::Node* n = list->head; n; n = n->next) {
        const auto* u = static_cast<const Vulmoth::Character*>(n->element);
        s += std::string("; ") + (u == turn ? "*" : "") + "type " + std::to_string(u->unitTypeId) + " at " +
             (u->tile ? std::to_string(u->tile->x) + "," + std::to_string(u->tile->y) : std::string("-")) +
             " hp " + std::to_string(u->HP) + " ap " + std::to_string(u->AP) + " flags " +
             std::to_string(u->flags) + (u->currentAction ? " acting" : "");
      }
    return s;
  }

  // The briefing of the loading screen read once its tick is offered, and the battle
  // behind it entered; that battle, or null.
  Vulmoth::Level* PassBriefing() {
    if (!RunUntilSection("FE_LOADING")) return nullptr;
    auto* loading = Current<Vulmoth::LoadingScreen>();
    if (!loading || !loading->tickButton) return nullptr;
    if (!RunUntil([&] { return !(loading->tickButton->nodeFlags & GlimmerwickGfx::GW_NODE_HIDDEN); }))
      return nullptr;
    Click(loading->tickButton);
    if (!RunUntilSection("LEVEL")) return nullptr;
    return app->currentLevel;
  }

  // The pointer clicked on the node's centre, for the next frame to take.
  void Point(const GlimmerwickGfx::GWSprite2D* node) {
    if (!node) return;
    const GlimmerwickGfx::GWRenderer* r = GlimmerwickGfx::GWRenderer::Instance();
    const float* w = node->worldMatrix.m;
    GlimmerwickFramework::GWPointerEvent e;
    e.button = 1;
    e.x = e.prevX =
        (node->offsetX * w[0] + node->offsetY * w[8] + w[12]) / r->unitFactor + r->viewportOffsetX;
    e.y = e.prevY =
        -(node->offsetX * w[2] + node->offsetY * w[10] + w[14]) / r->unitFactor + r->viewportOffsetY;
    app->SetInputEvent(e);
    app->pointerPhase = GlimmerwickFramework::GW_POINTER_CLICK;
  }
  // A click on a screen's node, and the frame that takes it.
  void Click(const GlimmerwickGfx::GWSprite2D* node) {
    ASSERT_NE(node, nullptr);
    Point(node);
    Frame();
  }

  std::string report;
};

}  // namespace CampaignTest
