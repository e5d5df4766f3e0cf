// The game intro, which opens a campaign after its difficulty has been chosen: an
// animated scene with its own track, a bell on marked frames of the scene and now and
// then a distant sound, and two pages of story, turned by the tick. The tick on the
// second page makes the campaign's first battle and hands it to the loading screen. The
// add-on campaign (levels 13 to 17) has pages of its own. There is no way back.
#pragma once
#include <cstdint>

#include "game/frontend/MenuScreen3D.h"

namespace Vulmoth {

class GameIntro : public MenuScreen3D {
 public:
  // The scene's frames (at its own frame rate) on which the bell sounds.
  static constexpr uint32_t kCueFrames[4] = {40, 140, 256, 369};
  // Of every 4000 frames, as many as this play an ambient sound, if it is not playing.
  static constexpr uint32_t kAmbientChance = 10;

  struct Pages {
    uint32_t first;
    uint32_t second;
  };
  // The pages of the campaign a level belongs to.
  static Pages PagesFor(uint32_t levelId);

  GameIntro();
  // Unloads (the sounds too), then the 3D frame.
  ~GameIntro() override;

  // The bell on the scene's marked frames.
  uint32_t OnAnimationEvent(uint32_t startTime, uint32_t time, uint32_t event,
                            GlimmerwickGfx::GWAnimation* animation) override;
  // Releases the three sounds, then what the 3D frame holds.
  void Unload() override;
  void Load() override;
  // Only a click on the tick is taken; Escape does nothing.
  bool Update() override;
  // Now and then an ambient sound, then the menu Tick.
  void Tick(uint32_t time) override;

  // The tick's press: the second page, or from it the battle and the loading screen.
  void Advance();

  GlimmerwickGfx::GWTextPanel2D* pageText = nullptr;
  GlimmerwickGfx::GWSprite2D* tickButton = nullptr;
  GlimmerwickFramework::GWSound* cueSound = nullptr;
  GlimmerwickFramework::GWSound* ambientA = nullptr;
  GlimmerwickFramework::GWSound* ambientB = nullptr;

 private:
  // The frame the bell last rang on, so that two reports of one frame ring it once.
  int32_t lastCueFrame = -1;
};

}  // namespace Vulmoth
