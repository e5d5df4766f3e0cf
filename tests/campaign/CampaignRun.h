// The campaign played in a real window under the virtual display: the application as the
// game starts it, its clock moved 16 ms a frame and its generator seeded, and a battle
// played to its end by the policy player, which decides before every frame. A click the
// player asks for on an interface node lands on the node's centre in the next frame,
// where the interface's own pick pass finds it.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/framework/GWRand.h"
#include "engine/gfx/GWSprite2D.h"
#include "game/battle/Level.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/frontend/LoadingScreen.h"
#include "tests/campaign/PolicyPlayer.h"
#include "tests/frontend/ScreenRun.h"

namespace CampaignTest {

class CampaignRun : public ScreenRun::Screens {
 protected:
  // Far more than any level of a few turns needs, few enough to fail in a minute or two.
  static constexpr int kBattleFrames = 40000;

  // The level's battle as the game makes it, started as the first section.
  Vulmoth::Level* StartBattle(uint32_t levelId, uint32_t seed) {
    GlimmerwickFramework::GWSeedRand(seed);
    app->SetLevel(levelId);
    Vulmoth::Level* battle = Vulmoth::NewBattleSection(levelId);
    Start(battle);
    return battle;
  }

  // Frames of the battle with the policy deciding before each, until the battle has
  // handed over to the next section (its name returned, empty when it never did).
  std::string PlayBattle(Vulmoth::Level* battle, PolicyPlayer** seen = nullptr) {
    PolicyPlayer player(battle, [this](const GlimmerwickGfx::GWSprite2D* node) { Point(node); });
    if (seen) *seen = &player;
    for (int frame = 0; frame < kBattleFrames; ++frame) {
      if (app->currentSection != battle) break;
      player.Decide();
      Run(1);
    }
    report = "turns ended " + std::to_string(player.turnsEnded) + ", attacks " + std::to_string(player.attacks) +
             ", walks " + std::to_string(player.walks) + ", lines " + std::to_string(player.linesRead);
    if (seen) *seen = nullptr;
    if (app->currentSection == battle) return std::string();
    // The switch is carried out at the next frame start.
    Run(1);
    return app->currentSection ? app->currentSection->name : std::string();
  }

  // The pointer on the node's centre, clicked, for the next frame to take.
  void Point(const GlimmerwickGfx::GWSprite2D* entity) {
    const GlimmerwickGfx::GWSprite2D* node = entity;
    if (!node) return;
    const float x = (node->worldMatrix.m[12] + node->offsetX) / 10.0f;
    const float y = -(node->worldMatrix.m[14] + node->offsetY) / 10.0f;
    GlimmerwickFramework::GWPointerEvent e;
    e.button = 1;
    e.x = e.prevX = x;
    e.y = e.prevY = y;
    app->SetInputEvent(e);
    app->pointerPhase = GlimmerwickFramework::GW_POINTER_CLICK;
  }

  std::string report;
};

}  // namespace CampaignTest
