// The options screen's nodes, choices and the settings it changes.
#include "game/frontend/Options.h"

#include "engine/framework/GWAudio.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "game/frontend/FrontEnd.h"
#include "game/shell/BugReport.h"
#include "game/shell/VulmothApp.h"

using namespace GlimmerwickGfx;

namespace Vulmoth {

// The level complete screen's name: nothing looks it up for this screen.
Options::Options() : MenuScreen("LEVEL_COMPLETE") {}

void Options::Load() {
  LoadAssets({135, 136, 134, 128, 129, 287, 161});
  FindFadeNodes();
  backButton = Button("options_back_button", 0);
  musicButton = dynamic_cast<GWTextPanel2D*>(Button("music_onoff_button", 32));
  healthBarButton = dynamic_cast<GWTextPanel2D*>(Button("healthbar_onoff_button", 64));
  reportButton = TextButton("report_bug", 128, 0x29);
  PlayBackground();
  ShowText(dynamic_cast<GWTextPanel2D*>(loader.FindAsset(GW_TYPE_SPRITE_2D, "options_menu_text")), 0x2A);
  ShowText(dynamic_cast<GWTextPanel2D*>(loader.FindAsset(GW_TYPE_SPRITE_2D, "healthbar_text")), 0x36);
  ShowText(dynamic_cast<GWTextPanel2D*>(loader.FindAsset(GW_TYPE_SPRITE_2D, "music_options_text")), 0x4E);
  ShowSettings();
  SetActive(false);
  GWGameSection::Load();
}

void Options::ShowSettings() {
  ShowText(musicButton, GameSettings::masterVolume == 1.0f ? kTextOn : kTextOff);
  ShowText(healthBarButton, GameSettings::healthBarsShown ? kTextOn : kTextOff);
}

std::vector<GWSprite2D*> Options::ButtonOrder() const {
  return {reportButton, healthBarButton, musicButton, backButton};
}

void Options::Escape() { Leave(new FrontEnd(), true); }

bool Options::Choose(GWSprite2D* button) {
  if (!button) return false;
  VulmothApp* app = App();
  if (button == reportButton) {
    SendBugReport();
    return true;
  }
  if (button == healthBarButton) {
    if (app) app->PlaySound(3);
    GameSettings::healthBarsShown = GameSettings::healthBarsShown ? 0 : 1;
    ShowSettings();
    return true;
  }
  if (button == musicButton) {
    if (app) app->PlaySound(3);
    // Anything but full volume counts as off, so the first press turns the music on.
    GameSettings::masterVolume = GameSettings::masterVolume == 1.0f ? 0.0f : 1.0f;
    ShowSettings();
    GlimmerwickFramework::GWAudio* audio = GlimmerwickFramework::GWAudio::GetInstance();
    audio->ApplyGlobalVolumeToSounds(GameSettings::masterVolume);
    audio->ApplyGlobalVolumeToStreams(GameSettings::masterVolume);
    return true;
  }
  if (button == backButton) {
    if (app) app->PlaySound(3);
    Leave(new FrontEnd());
    return true;
  }
  return false;
}

bool Options::Update() {
  if (childSection && childSection->Update()) return true;
  bool escape = false;
  if (TakeKey(escape)) {
    if (escape) Escape();
    ClearInput();
    return true;
  }
  // A click that hits nothing is used up by the pick all the same.
  if (!Choose(PickButton(ButtonOrder()))) return false;
  ClearInput();
  return true;
}

}  // namespace Vulmoth
