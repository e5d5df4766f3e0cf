// The loading screen's looks, the loading of the next section behind the briefing and
// the switch to it.
#include "game/frontend/LoadingScreen.h"

#include <cstring>

#include "engine/framework/GWAudio.h"
#include "engine/framework/GWFileDatabase.h"
#include "engine/framework/GWGameApp.h"
#include "engine/framework/GWRand.h"
#include "engine/framework/GWSound.h"
#include "engine/gfx/GWAnimation.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWAnimationSetData.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/gfx/GWTexture.h"
#include "game/battle/Level.h"
#include "game/frontend/FrontEnd.h"
#include "game/frontend/LevelDiff.h"
#include "game/frontend/ScreenParts.h"
#include "game/shell/VulmothApp.h"

using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWAudio;
using GlimmerwickFramework::GWFileDatabase;
using GlimmerwickFramework::GWGameSection;

namespace Vulmoth {

// The battle section reads its level from the application, which the callers have set.
Level* NewBattleSection(uint32_t) { return new Level(); }

// The row number is the level id, so row 0 only fills the place of a level that does not exist.
// Each row holds picture file, title, briefing and music file: level 2 shows picture 196 with
// title 0x20077 and briefing 0x30007 to track 37. A new level needs its row at its own number.
const LoadingScreen::Look LoadingScreen::kLevelLooks[kLevelCount + 1] = {
    {0, 0, 0, 0},
    {205, 0x20072, 0x30002, 37},
    {196, 0x20077, 0x30007, 37},
    {195, 0x20074, 0x30004, 38},
    {194, 0x20082, 0x3000F, 38},
    {197, 0x20075, 0x30005, 39},
    {198, 0x20090, 0x30012, 39},
    {199, 0x20083, 0x30010, 40},
    {200, 0x20076, 0x30006, 40},
    {201, 0x2008F, 0x30011, 41},
    {202, 0x20081, 0x3000E, 42},
    {202, 0x20073, 0x30003, 42},
    {203, 0x20078, 0x30008, 43},
    {204, 0x2007D, 0x3000D, 43},
    {204, 0x2007B, 0x3000B, 43},
    {204, 0x2007C, 0x3000C, 43},
    {204, 0x2007A, 0x3000A, 43},
    {204, 0x20079, 0x30009, 43},
};

// The briefing of 0 is a gap that Load fills with a tip before the text is shown.
const LoadingScreen::Look LoadingScreen::kResumeLook = {204, 0x2006D, 0, 38};

// Expects a draw from 0 to 100. The first tip covers 26 values (0 to 25) and the others 25 each,
// so a draw of 26 already gives the second.
uint32_t LoadingScreen::TipFor(uint32_t draw) {
  if (draw <= 25) return 0x20087;
  if (draw <= 50) return 0x20086;
  if (draw <= 75) return 0x20085;
  return 0x20084;
}

LoadingScreen::LoadingScreen(GWGameSection* next, const char* save) : MenuScreen("FE_LOADING") {
  nextSection = next;
  if (save) {
    std::strncpy(saveName, save, sizeof saveName - 1);
    // strncpy writes no terminator when the name fills the space it is given, so the last byte is
    // set by hand. A longer name is cut off.
    saveName[sizeof saveName - 1] = '\0';
  }
  // The cursor stays hidden during loading; Appeared shows it again once the next section is
  // ready.
  if (VulmothApp* app = App())
    if (app->cursor) app->cursor->nodeFlags |= GW_NODE_HIDDEN;
}

LoadingScreen::~LoadingScreen() { Unload(); }

void LoadingScreen::Unload() {
  if (loadingMusic) {
    GWAudio::GetInstance()->ReleaseSound(loadingMusic);
    loadingMusic = nullptr;
  }
  ForgetLoadingTexts();
}

void LoadingScreen::Load() {
  UseLoadingTexts();
  LoadAssets({136, 157, 128, 129, 287});
  FindFadeNodes();
  background = dynamic_cast<GWSprite2D*>(loader.FindAsset(GW_TYPE_SPRITE_2D, "loading_screen_background"));
  tickButton = dynamic_cast<GWTextPanel2D*>(Button("loading_screen_tick_button", kTickGreen));
  missionText =
      dynamic_cast<GWTextPanel2D*>(loader.FindAsset(GW_TYPE_TEXT_PANEL_2D, "loading_screen_mission_text"));
  titleText =
      dynamic_cast<GWTextPanel2D*>(loader.FindAsset(GW_TYPE_TEXT_PANEL_2D, "loading_screen_title_text"));

  const VulmothApp* app = App();
  const uint32_t level = app ? app->levelId : 0;
  // A section handed in means a fresh mission. When resuming a save there is none yet, and levelId
  // may belong to something else, so the general look is used. The range test also keeps the table
  // index within its rows.
  missionLook = nextSection && level >= 1 && level <= kLevelCount;
  // A copy, because the briefing may be replaced below while the tables stay constant.
  Look look = missionLook ? kLevelLooks[level] : kResumeLook;
  if (!missionLook) {
    look.briefing = TipFor(static_cast<uint32_t>(GlimmerwickFramework::GWRand()) % 101);
    if (missionText) missionText->panelFlags |= GW_PANEL_CENTRED | GW_PANEL_VERTICAL_CENTRE | GW_PANEL_LAYOUT;
  }
  ShowText(titleText, look.title);
  ShowText(missionText, look.briefing);
  ShowWithChildren(tickButton, false);

  const GWFileDatabase* files = GWFileDatabase::GetInstance();
  auto* picture = dynamic_cast<GWTexture*>(loader.CreateAsset(
      GWFileDatabase::GetString(look.background, files).c_str(), GW_TYPE_TEXTURE, false, nullptr));
  // If the picture can't be had, the background keeps the texture it came with.
  if (background && background->material && picture) background->material->SetTexture(0, picture);

  loadingMusic = PlayTrack(look.music);

  for (const char* marker : {"object_select", "object_select01", "object_select02", "object_select03"})
    if (auto* s = dynamic_cast<GWSprite2D*>(loader.FindAsset(GW_TYPE_SPRITE_2D, marker)))
      if (s->GetName() && std::strcmp(s->GetName(), marker) == 0) s->nodeFlags |= GW_NODE_HIDDEN;
  GWGameSection::Load();
}

GWGameSection* LoadingScreen::SectionFromSave() const {
  VulmothApp* app = App();
  if (!app || !saveName[0]) return nullptr;
  // A save taken on the difficulty screen resumes on a new one: the front end makes it.
  LevelDiff::InstallResumeMaker();
  return app->LoadGame(saveName);
}

// A section given to the constructor wins over the save name, which is read only when there is
// none. Begin comes before Load, and the whole load happens within this call. True means that
// nextSection is loaded and ready for the switch.
bool LoadingScreen::LoadNext(uint32_t time) {
  if (!nextSection) nextSection = SectionFromSave();
  if (!nextSection) return false;
  nextSection->Begin(time);
  nextSection->Load();
  // A section that could not load (its level file is missing, say) has not marked itself
  // loaded: there is nothing to switch to.
  if (nextSection->flags & GWGameSection::kFlagLoaded) return true;
  delete nextSection;
  // Left and a later LoadNext both test this pointer, so it must not go on pointing to the deleted
  // section.
  nextSection = nullptr;
  return false;
}

void LoadingScreen::FadeVolume(GlimmerwickFramework::GWSound* sound, GWAnimationSet* set) {
  if (!sound || !set) return;
  const GWAnimationSetData* first = set->GetEntry(0);
  const GWAnimation* animation = first ? first->animation : nullptr;
  const uint32_t length = animation ? animation->GetLength() : 0;
  // A length of zero would make the division below fail.
  if (length == 0) return;
  // The share of the animation still to run: at 500 of 2000 the factor is 0.75, so a sound at 0.8
  // is set to 0.6. At the end the factor is 0 and the volume is left as it was.
  const float f = 1.0f - static_cast<float>(animation->position) / static_cast<float>(length);
  if (f > 0.0f) GWAudio::GetInstance()->SetVolume(sound, sound->volume * f);
}

void LoadingScreen::Appeared() {
  VulmothApp* app = App();
  // The menu music has been faded during the appearance and is stopped before the long load
  // begins.
  if (app && app->menuMusic) app->StopStream();
  if (!LoadNext(frameClock.now)) {
    // Nothing to load: the way on is the main menu.
    Leave(new FrontEnd());
    return;
  }
  ShowWithChildren(tickButton, true);
  if (app && app->cursor) app->cursor->nodeFlags &= ~GW_NODE_HIDDEN;
}

uint32_t LoadingScreen::Left() {
  // Kept in a local, since the code after MenuScreen::Left works on the section switched to and no
  // longer reads this screen's members.
  GWGameSection* next = nextSection;
  if (!next) return 0;
  MenuScreen::Left();
  // The time spent loading and on the briefing is not the battle's.
  VulmothApp* app = App();
  // Only a battle that is the application's current level has its clock started; a main menu, for
  // one, is left alone.
  if (app && next == app->currentLevel && next->frameClock.paused) next->frameClock.Resume();
  return 0;
}

uint32_t LoadingScreen::OnAnimationNotify(uint32_t startTime, uint32_t time, uint32_t event, GWAnimationSet* set) {
  VulmothApp* app = App();
  // Each track fades with the picture it belongs to: this screen's own while it leaves, the menu's
  // while this screen appears.
  if (event == 1 && set == leaveAnimation) FadeVolume(loadingMusic, set);
  if (event == 1 && set == appearAnimation && app) FadeVolume(app->menuMusic, set);
  return MenuScreen::OnAnimationNotify(startTime, time, event, set);
}

void LoadingScreen::Confirm() {
  if (VulmothApp* app = App()) app->PlaySound(3);
  // No section is named here, because LoadNext has already left the loaded one in nextSection for
  // Left to switch to.
  PlayLeave(kFadeSpeed);
  SetActive(false);
}

bool LoadingScreen::Update() {
  GlimmerwickFramework::GWGameApp* app = GlimmerwickFramework::GWGameApp::Get();
  if (childSection && childSection->Update()) {
    ClearInput();
    return true;
  }
  if (!app || app->pointerPhase != GlimmerwickFramework::GW_POINTER_CLICK || SortedNodes().empty())
    return false;
  // A click beside the tick does nothing but is still cleared.
  if (PickButton({tickButton})) Confirm();
  ClearInput();
  return true;
}

}  // namespace Vulmoth
