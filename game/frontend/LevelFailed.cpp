// The level failed screen's scene, sounds, buttons and ways back into the mission.
#include "game/frontend/LevelFailed.h"

#include "engine/framework/GWAudio.h"
#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileDatabase.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWSound.h"
#include "engine/gfx/CloneTemplateNode.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "game/battle/Level.h"
#include "game/frontend/FrontEnd.h"
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/ScreenParts.h"
#include "game/shell/SaveFiles.h"
#include "game/shell/VulmothApp.h"

using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWAudio;
using GlimmerwickFramework::GWGameSection;

namespace Vulmoth {

namespace {
// Shows why a mission was lost and leads back into it or out to the menu. Load looks for the
// campaign's saves and greys the buttons to match, Update turns a click into a button, and Choose
// makes the section to go to, through Retry for the two ways back. SaveExists is asked in Load for
// the looks and again in Retry for the decision. The looped sound is held from Load until Unload.
constexpr uint32_t kMusicFile = 44;
constexpr uint32_t kLoopSoundFile = 34;
constexpr float kLoopVolume = 0.5f;
constexpr uint32_t kRestartText = 0x200AF;
constexpr uint32_t kLastObjectiveText = 0x200B1;
constexpr uint32_t kQuitText = 0x200B0;

uint32_t Campaign() { return App() ? App()->campaign : 0; }

// A negative index means that no such mount was found, and then every slot counts as empty without
// a look at the files.
bool SaveExists(uint32_t slot) {
  const int saves = GlimmerwickFramework::GWFileSystem::Instance()->FindMountIndex("SaveGames");
  return saves >= 0 && GlimmerwickFramework::GWFile::Exists(SaveFileName(Campaign(), slot), saves);
}
}  // namespace

LevelFailed::LevelFailed(uint32_t reasonTextId) : MenuScreen3D("LEVEL_FAILED"), reason(reasonTextId) {}

// Unload may already have run by now; it set the sound to null, so the second call does not
// release it again.
LevelFailed::~LevelFailed() { LevelFailed::Unload(); }

void LevelFailed::Unload() {
  if (loopSound) {
    GWAudio::GetInstance()->ReleaseSound(loopSound);
    loopSound = nullptr;
  }
  MenuScreen3D::Unload();
}

void LevelFailed::Load() {
  music = PlayTrack(kMusicFile);
  GWAudio* audio = GWAudio::GetInstance();
  loopSound = audio->LoadSound(GlimmerwickFramework::GWFileDatabase::GetString(
      kLoopSoundFile, GlimmerwickFramework::GWFileDatabase::GetInstance()));
  if (loopSound) {
    audio->Play(loopSound, true, GWAudio::kNoEffect);
    audio->SetVolume(loopSound, kLoopVolume);
  }
  UseLoadingTexts();
  LoadAssets({150, 152, 288, 151, 136, 128, 129, 287});
  SetUpCamera();
  ShowText(dynamic_cast<GWTextPanel2D*>(loader.FindAsset(GW_TYPE_TEXT_PANEL_2D, "FE_animated_lose_text")),
           reason);

  auto* greyed = dynamic_cast<GWSprite2D*>(loader.FindAsset(GW_TYPE_SPRITE_2D, "greyed_button"));
  if (greyed) {
    // The greyed sprite is a template and stays hidden itself. Its clones are laid over the
    // buttons and shown by clearing this flag, so the template has to be set up before it is
    // cloned.
    greyed->nodeFlags |= GW_NODE_HIDDEN;
    greyed->pickColour[0] = greyed->pickColour[1] = greyed->pickColour[2] = kGreyedPick;
    greyed->entityFlags |= GW_ENTITY_PICKABLE;
  }
  restartButton = TextButton("fail_restart_button_text", kRestartGreen, kRestartText);
  restartGrey = dynamic_cast<GWSprite2D*>(CloneTemplateNode(greyed, restartButton, &loader));
  lastObjectiveButton =
      dynamic_cast<GWTextPanel2D*>(loader.FindAsset(GW_TYPE_TEXT_PANEL_2D, "fail_lastobject_button_text"));
  if (lastObjectiveButton) {
    lastObjectiveGrey = dynamic_cast<GWSprite2D*>(CloneTemplateNode(greyed, lastObjectiveButton, &loader));
    TextButton("fail_lastobject_button_text", kLastObjectiveGreen, kLastObjectiveText);
    if (!SaveExists(kSaveLastObjective)) {
      // Here the button itself stops taking picks, so without a save of the last objective a click
      // can't choose it.
      lastObjectiveButton->entityFlags &= ~GW_ENTITY_PICKABLE;
      if (lastObjectiveGrey) lastObjectiveGrey->nodeFlags &= ~GW_NODE_HIDDEN;
    }
  }
  // Without a level-start save the restart looks unavailable, yet stays a button: it
  // starts the mission anew with the squad that is left.
  if (!SaveExists(kSaveLevelStart) && restartGrey) {
    restartGrey->nodeFlags &= ~GW_NODE_HIDDEN;
    // The cover, not the button, gives up its picks, so a click on the greyed restart still
    // reaches the button beneath.
    restartGrey->entityFlags &= ~GW_ENTITY_PICKABLE;
  }
  quitButton = TextButton("fail_quit_button_text", kQuitGreen, kQuitText);
  PlaySceneAnimation("fe_lose_anim");
  FindFadeNodes();
  SetActive(false);
  // Only the last-turn slot is deleted. Retry still needs the level-start and last-objective
  // slots.
  GlimmerwickFramework::GWFile::DeleteFile(SaveFileName(Campaign(), kSaveLastTurn));
  GWGameSection::Load();
}

GWGameSection* LevelFailed::Retry(uint32_t slot) {
  // The click looks again: a save removed since Load was shown means a new battle.
  if (SaveExists(slot)) return new LoadingScreen(nullptr, SaveFileName(Campaign(), slot));
  VulmothApp* app = App();
  // The squad is stored from the lost level before the new battle is made, so that the new one can
  // start with it.
  if (app) app->StoreSquadFromLevel();
  return new LoadingScreen(NewBattleSection(app ? app->levelId : 0), nullptr);
}

bool LevelFailed::Choose(GWSprite2D* button) {
  // The last objective button may be null, and a click that hit nothing would then equal it in the
  // comparison below and start a retry.
  if (!button) return false;
  GWGameSection* next = nullptr;
  if (button == lastObjectiveButton)
    next = Retry(kSaveLastObjective);
  else if (button == restartButton)
    next = Retry(kSaveLevelStart);
  else if (button == quitButton)
    next = new FrontEnd();
  else
    return false;
  if (VulmothApp* app = App()) app->PlaySound(3);
  Leave(next, true);
  return true;
}

bool LevelFailed::Update() {
  if (childSection && childSection->Update()) return true;
  GlimmerwickFramework::GWGameApp* app = GlimmerwickFramework::GWGameApp::Get();
  if (!app || app->pointerPhase != GlimmerwickFramework::GW_POINTER_CLICK) return false;
  Choose(PickButton({lastObjectiveButton, restartButton, quitButton}));
  // The click is used up even when it hit none of the buttons; anything other than a click was
  // left alone above.
  ClearInput();
  return true;
}

}  // namespace Vulmoth
