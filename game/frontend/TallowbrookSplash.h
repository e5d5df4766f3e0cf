// The three splash screens that open the game, one after the other: the maker's, the
// licensor's and the author's. Each shows its picture, stays for two seconds once it is
// fully shown, fades out and hands over to the next; the last hands over to the main menu.
// They take no input.
#pragma once
#include <cstdint>

#include "game/frontend/MenuScreen.h"

namespace Vulmoth {

class SplashScreen : public MenuScreen {
 public:
  // The timer event that ends the wait.
  static constexpr uint32_t kShownEvent = 4096;
  static constexpr float kShownMs = 2000.0f;

  // The picture's asset file and the three shared ones, the fade nodes; the cursor hidden.
  // The screen stays active.
  void Load() override;
  // Clicks and keys do not shorten a splash.
  bool Update() override { return false; }
  void OnTimer(uint32_t event) override;

 protected:
  // Once shown, the picture stays for its two seconds; once covered, the next screen.
  void Appeared() override;
  uint32_t Left() override;
  SplashScreen(const char* sectionName, uint32_t pictureFileId, float speed);
  // The screen that follows this one.
  virtual GlimmerwickFramework::GWGameSection* MakeNext() = 0;

 private:
  uint32_t pictureFileId_;
};

class TallowbrookSplash : public SplashScreen {
 public:
  // The maker's picture is there at once.
  TallowbrookSplash();

 protected:
  GlimmerwickFramework::GWGameSection* MakeNext() override;
};

class HalvaneSplash : public SplashScreen {
 public:
  HalvaneSplash();

 protected:
  GlimmerwickFramework::GWGameSection* MakeNext() override;
};

class VashtorneSplash : public SplashScreen {
 public:
  // Bears the first splash's section name.
  VashtorneSplash();

 protected:
  GlimmerwickFramework::GWGameSection* MakeNext() override;
};

}  // namespace Vulmoth
