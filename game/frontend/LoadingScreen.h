// The loading screen: it stands between a menu and the section that follows, as a rule a
// battle. Over the mission's picture it shows the mission's title and briefing (or, when
// a campaign is resumed, a tip) with a track of its own, loads the next section behind
// them once it has appeared, and switches to it when the player presses its tick. It has
// no way back: Escape does nothing.
#pragma once
#include <cstdint>

#include "game/frontend/MenuScreen.h"

namespace GlimmerwickFramework {
struct GWSound;
}

namespace Vulmoth {

class Level;

// A new battle section for a level, as the screens that start a mission make it and hand
// it to the loading screen.
Level* NewBattleSection(uint32_t levelId);

class LoadingScreen : public MenuScreen {
 public:
  static constexpr uint32_t kLevelCount = 17;
  static constexpr uint8_t kTickGreen = 0;

  // What the screen shows for a mission: file-name ids of the picture and the track, and
  // the ids of the title and the briefing texts.
  struct Look {
    uint32_t background;
    uint32_t title;
    uint32_t briefing;
    uint32_t music;
  };
  // Row n is level n's; row 0 is empty.
  static const Look kLevelLooks[kLevelCount + 1];
  // A resumed campaign's: its briefing is a tip.
  static const Look kResumeLook;
  // The tip shown for a draw of 0 to 100.
  static uint32_t TipFor(uint32_t draw);

  // next: the section to load and switch to (owned from now on), or null to resume the
  // campaign save `saveName` of the "SaveGames" mount (kept to 31 characters). Hides the
  // application's mouse cursor until the next section has loaded.
  LoadingScreen(GlimmerwickFramework::GWGameSection* next, const char* saveName);
  // Unloads, then the frame lets go of the loader (and of a next section never switched
  // to).
  ~LoadingScreen() override;

  // The end of the appearance loads the next section; the end of the leaving switches to
  // it; while either fade runs, the music under it fades.
  // The appear fade's end: the next section is loaded behind the screen, and the tick
  // offered (or, with nothing to load, the main menu follows).
  void Appeared() override;
  // The leave fade's end: the switch to the loaded section, whose clock starts now.
  uint32_t Left() override;
  uint32_t OnAnimationNotify(uint32_t startTime, uint32_t time, uint32_t event,
                             GlimmerwickGfx::GWAnimationSet* set) override;
  // Releases the track and empties the loading text table.
  void Unload() override;
  void Load() override;
  // Only a click on the tick (shown once the next section has loaded) is taken.
  bool Update() override;

  // The tick's press: the leaving fade starts and the screen takes no more input.
  void Confirm();

  GlimmerwickGfx::GWSprite2D* background = nullptr;
  GlimmerwickGfx::GWTextPanel2D* tickButton = nullptr;
  GlimmerwickGfx::GWTextPanel2D* missionText = nullptr;
  GlimmerwickGfx::GWTextPanel2D* titleText = nullptr;
  GlimmerwickFramework::GWSound* loadingMusic = nullptr;
  char saveName[32] = {};
  // The look shown: true for a mission's, false for the resume look.
  bool missionLook = false;

 private:
  // The section the campaign save resumes on, as the application reads it; none when the
  // save cannot be read or names no screen the game can make.
  GlimmerwickFramework::GWGameSection* SectionFromSave() const;
  // Runs the next section's Begin and Load behind the briefing; false when it had
  // nothing to load.
  bool LoadNext(uint32_t time);
  // The fade of a track that the set's progress makes: each step takes the volume it
  // finds down by the share of the fade still to run.
  static void FadeVolume(GlimmerwickFramework::GWSound* sound, GlimmerwickGfx::GWAnimationSet* set);
};

}  // namespace Vulmoth
