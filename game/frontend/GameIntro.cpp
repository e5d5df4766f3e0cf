// The game intro's pages, sounds and the way into the first battle.
#include "game/frontend/GameIntro.h"

#include <algorithm>
#include <cstring>

#include "engine/framework/GWAudio.h"
#include "engine/framework/GWFileDatabase.h"
#include "engine/framework/GWGameApp.h"
#include "engine/framework/GWRand.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/GWAnimation.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "game/battle/Level.h"
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/ScreenParts.h"
#include "game/shell/VulmothApp.h"

using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWAudio;
using GlimmerwickFramework::GWFileDatabase;

namespace Vulmoth {

// Shows two pages of story over an animated scene and then starts a battle. Load gathers the
// sounds, the scene and the first page; after that OnAnimationEvent and Tick make the sounds,
// while Update waits for the tick button and calls Advance. No page number is kept: Advance asks
// PagesFor again and compares the panel's text with the first page to know where it is. The three
// sounds belong to this screen from Load until Unload releases them.
GameIntro::Pages GameIntro::PagesFor(uint32_t levelId) {
  if (levelId >= 13 && levelId <= 17) return {0x30014, 0x30013};
  return {0x30001, 0x30000};
}

GameIntro::GameIntro() : MenuScreen3D("FE_GameIntro") {}

GameIntro::~GameIntro() { Unload(); }

void GameIntro::Unload() {
  GWAudio* audio = GWAudio::GetInstance();
  // The loop goes over the addresses of the members so that each can be set to null after its
  // release. The destructor calls Unload again, and a pointer left standing would then be released
  // twice.
  for (GlimmerwickFramework::GWSound** sound : {&cueSound, &ambientA, &ambientB}) {
    if (*sound) audio->ReleaseSound(*sound);
    *sound = nullptr;
  }
  MenuScreen3D::Unload();
}

void GameIntro::Load() {
  music = PlayTrack(33);
  GWAudio* audio = GWAudio::GetInstance();
  const GWFileDatabase* files = GWFileDatabase::GetInstance();
  cueSound = audio->LoadSound(GWFileDatabase::GetString(75, files));
  ambientA = audio->LoadSound(GWFileDatabase::GetString(80, files));
  ambientB = audio->LoadSound(GWFileDatabase::GetString(82, files));
  UseLoadingTexts();
  LoadAssets({147, 149, 148, 136, 128, 129, 287});
  SetUpCamera();
  pageText = dynamic_cast<GWTextPanel2D*>(loader.FindAsset(GW_TYPE_TEXT_PANEL_2D, "FE_animated_text"));
  const VulmothApp* app = App();
  ShowText(pageText, PagesFor(app ? app->levelId : 0).first);
  tickButton = Button("FE_animated_tick_button", 0);
  PlaySceneAnimation("fe_intro_anim");
  FindFadeNodes();
  SetActive(false);
  GWGameSection::Load();
}

uint32_t GameIntro::OnAnimationEvent(uint32_t, uint32_t, uint32_t event, GWAnimation* animation) {
  if (!animation) return 0;
  // A new run of the animation forgets the last cue, so the same frame can ring again. No frame
  // counted from 0 equals -1.
  if (event == GW_ANIMATION_STARTED) lastCueFrame = -1;
  if (event != GW_ANIMATION_PROGRESS) return 0;
  // The position is in milliseconds and the fraction is cut off. At 30 frames a second, position
  // 1340 gives 40.2, so frame 40, which is a cue.
  const int32_t frame = static_cast<int32_t>(static_cast<float>(animation->position) *
                                             (static_cast<float>(animation->framesPerSecond) / 1000.0f));
  if (frame == lastCueFrame || std::find(std::begin(kCueFrames), std::end(kCueFrames),
                                         static_cast<uint32_t>(frame)) == std::end(kCueFrames))
    return 0;
  lastCueFrame = frame;
  if (cueSound) GWAudio::GetInstance()->Play(cueSound, false, GWAudio::kNoEffect);
  return 0;
}

void GameIntro::Tick(uint32_t time) {
  if (static_cast<uint32_t>(GlimmerwickFramework::GWRand()) % 4000 < kAmbientChance) {
    GlimmerwickFramework::GWSound* sound = GlimmerwickFramework::GWRand() % 100 < 50 ? ambientA : ambientB;
    GWAudio* audio = GWAudio::GetInstance();
    // A sound still playing is left alone, so that it never overlaps itself.
    if (sound && !audio->IsPlaying(sound)) {
      audio->Play(sound, false, GWAudio::kNoEffect);
      // The remainder runs from 0 to 223, so the volume lies between 32/255 (about 0.13) and 1.0
      // and an ambient sound is never fully silent.
      audio->SetVolume(sound, static_cast<float>(GlimmerwickFramework::GWRand() % 224 + 32) / 255.0f);
    }
  }
  MenuScreen::Tick(time);
}

void GameIntro::Advance() {
  VulmothApp* app = App();
  if (app) app->PlaySound(3);
  const Pages pages = PagesFor(app ? app->levelId : 0);
  const std::string& first = GlimmerwickFramework::GWTextDatabase::GetString(
      pages.first, GlimmerwickFramework::GWTextDatabase::GetInstance());
  // The texts themselves are compared, so the two pages must differ: with equal texts every press
  // would show the second page again and the battle would never start.
  if (pageText && pageText->GetText() && first == pageText->GetText()) {
    ShowText(pageText, pages.second);
    return;
  }
  // The intro stays active while it leaves: a second tick makes the battle anew.
  Leave(new LoadingScreen(NewBattleSection(app ? app->levelId : 0), nullptr), true);
}

bool GameIntro::Update() {
  if (childSection && childSection->Update()) {
    ClearInput();
    return true;
  }
  if (!PickButton({tickButton})) return false;
  Advance();
  ClearInput();
  return true;
}

}  // namespace Vulmoth
