// The splash screens: fade in, two seconds shown, fade out, the next.
#include "game/frontend/TallowbrookSplash.h"

#include "engine/framework/GWGameApp.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWSprite2D.h"
#include "game/frontend/FrontEnd.h"
#include "game/shell/VulmothApp.h"

namespace Vulmoth {

// Runs one splash as a chain of callbacks: Load brings in the assets and hides the cursor,
// Appeared starts a timer, OnTimer answers it by playing the fade out, and Left switches to the
// section that MakeNext creates. The derived classes differ in section name, picture, fade-in
// speed and successor, so reordering the splashes means changing their MakeNext methods.
SplashScreen::SplashScreen(const char* sectionName, uint32_t pictureFileId, float speed)
    : MenuScreen(sectionName), pictureFileId_(pictureFileId) {
  appearSpeed = speed;
}

void SplashScreen::Load() {
  LoadAssets({pictureFileId_, 128, 129, 287});
  FindFadeNodes();
  if (VulmothApp* app = App())
    if (app->cursor) app->cursor->nodeFlags |= GlimmerwickGfx::GW_NODE_HIDDEN;
  GWGameSection::Load();
}

void SplashScreen::Appeared() { SetTimer(kShownMs, kShownEvent); }

uint32_t SplashScreen::Left() {
  // MakeNext is called only when there is an application to take the new section; without one no
  // section is created.
  if (GlimmerwickFramework::GWGameApp* app = GlimmerwickFramework::GWGameApp::Get())
    app->ChangeSection(MakeNext(), true);
  return 0;
}

void SplashScreen::OnTimer(uint32_t event) {
  if (event == kShownEvent) PlayLeave(kFadeSpeed);
}

TallowbrookSplash::TallowbrookSplash() : SplashScreen("FE_TALLOW_SPLASH", 162, 1000.0f) {}
GlimmerwickFramework::GWGameSection* TallowbrookSplash::MakeNext() { return new HalvaneSplash(); }

HalvaneSplash::HalvaneSplash() : SplashScreen("HALVANE_SPLASH", 137, kFadeSpeed) {}
GlimmerwickFramework::GWGameSection* HalvaneSplash::MakeNext() { return new VashtorneSplash(); }

VashtorneSplash::VashtorneSplash() : SplashScreen("FE_TALLOW_SPLASH", 158, kFadeSpeed) {}
GlimmerwickFramework::GWGameSection* VashtorneSplash::MakeNext() { return new FrontEnd(); }

}  // namespace Vulmoth
