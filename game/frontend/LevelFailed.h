// The level failed screen after a lost mission: why it was lost, under the animated 3D
// scene of a defeat with a track and a looped sound of its own, and three ways on: the
// mission again from its start, from its last objective, or the main menu. The first two
// resume the campaign's save of that moment through the loading screen, or, without one,
// start a new battle of the mission with the squad that is left. Entering it deletes the
// lost battle's last-turn save, so the main menu does not resume it.
#pragma once
#include <cstdint>

#include "game/frontend/MenuScreen3D.h"

namespace Vulmoth {

class LevelFailed : public MenuScreen3D {
 public:
  static constexpr uint8_t kRestartGreen = 0;
  static constexpr uint8_t kLastObjectiveGreen = 10;
  static constexpr uint8_t kQuitGreen = 20;
  // The reasons the battle gives: the squad is down (or a unit that had to live died), an
  // objective failed.
  static constexpr uint32_t kSquadLost = 0x2007E;
  static constexpr uint32_t kObjectiveFailed = 0x2007F;

  explicit LevelFailed(uint32_t reasonTextId);
  // Unloads (the looped sound too), then the 3D frame.
  ~LevelFailed() override;

  void Load() override;
  void Unload() override;
  // A click on one of the three buttons (the last objective first); the screen stays
  // active while it leaves, so a later choice replaces an earlier one.
  bool Update() override;

  // Carries out a click on that button; false for none of the three.
  bool Choose(GlimmerwickGfx::GWSprite2D* button);

  uint32_t reason = 0;
  GlimmerwickGfx::GWTextPanel2D* restartButton = nullptr;
  GlimmerwickGfx::GWTextPanel2D* lastObjectiveButton = nullptr;  // the files may lack it
  GlimmerwickGfx::GWTextPanel2D* quitButton = nullptr;
  GlimmerwickGfx::GWSprite2D* restartGrey = nullptr;
  GlimmerwickGfx::GWSprite2D* lastObjectiveGrey = nullptr;
  GlimmerwickFramework::GWSound* loopSound = nullptr;

 private:
  // The way back into the mission through a save slot: the loading screen resuming the
  // slot's save when it exists, else a new battle of the level with the squad that is
  // left.
  GlimmerwickFramework::GWGameSection* Retry(uint32_t slot);
};

}  // namespace Vulmoth
