// The level complete screen after a won mission of the main campaign: the mission's
// figures over the front end's animated background, the squad's minds set right again,
// the achievements the mission earned once the screen has appeared, and the tick that
// leads on to the team management hub (after the last mission, to the ending).
#pragma once
#include <cstdint>

#include "game/frontend/MenuScreen.h"

namespace Vulmoth {

class LevelComplete : public MenuScreen {
 public:
  static constexpr uint8_t kTickGreen = 0;

  LevelComplete();
  void Load() override;
  // Only a click on the tick is taken; keys are left alone.
  bool Update() override;
  // The end of the appearance makes the screen active and unlocks the achievements; the
  // end of the leaving switches.
  uint32_t OnAnimationNotify(uint32_t startTime, uint32_t time, uint32_t event,
                             GlimmerwickGfx::GWAnimationSet* set) override;

  // The tick's press: the hub, or the ending after the main campaign's last mission.
  void Confirm();

  // What a mission leaves in the squad's minds: after the two dream missions the first
  // investigator's sanity is whole again; every member is rid of madness, panic, frenzy
  // and the mark of an item used on it, and one whose sanity broke comes back with full
  // sanity and its action points. The roster entries' sanity follows.
  static void RestoreSanity(uint32_t finishedLevel);

  GlimmerwickGfx::GWSprite2D* tickButton = nullptr;
};

}  // namespace Vulmoth
