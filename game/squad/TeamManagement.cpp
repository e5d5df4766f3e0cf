// The team management hub: its nodes, the squad's rest between missions, the level-start
// save, and its choices.
#include "game/squad/TeamManagement.h"

#include "engine/framework/GWAudio.h"
#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileDatabase.h"
#include "engine/framework/GWJson.h"
#include "engine/framework/GWSound.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "game/battle/Level.h"
#include "game/frontend/FrontEnd.h"
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/ScreenParts.h"
#include "game/shell/SaveFiles.h"
#include "game/shell/VulmothApp.h"
#include "game/squad/CharacterLevelUp.h"
#include "game/squad/CharacterRecruit.h"
#include "game/squad/CharacterTrade.h"
#include "game/squad/QuarterMaster.h"
#include "game/units/Character.h"

using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWAudio;
using GlimmerwickFramework::GWGameSection;

namespace Vulmoth {

namespace {
// Runs the hub from its entry to the switch to another section. Load builds the nodes on the first
// call and on each call sets the recruit button, the saves, the roster and the music; the hub
// stays inactive until the appear animation reports back, which writes the level-start save.
// Update then finds the clicked button and Choose acts on it. Leaving takes two steps: LeaveFor
// hands over the next section and starts the fade, and OnAnimationNotify switches when the fade
// reports. The releaseMusic flag, set in Choose, decides whether the music stops with the hub.
constexpr uint32_t kHeadingText = 0x2005E;
constexpr uint32_t kRecruitText = 0x2005C;
constexpr uint32_t kUpgradeText = 0x2005F;
constexpr uint32_t kQuartermasterText = 0x2005D;
constexpr uint32_t kSwapText = 0x2005B;

void SetCoverShown(GWSprite2D* cover, bool shown) {
  // A button that was not found may have no cover. Only the hidden bit changes; the node's other
  // flags stay.
  if (!cover) return;
  if (shown)
    cover->nodeFlags &= ~GW_NODE_HIDDEN;
  else
    cover->nodeFlags |= GW_NODE_HIDDEN;
}
}  // namespace

// The recruit, level-up, quartermaster and item swap screens come later.
GWGameSection* TeamManagement::MakeSquadScreen(SquadChoice choice) {
  switch (choice) {
    case SquadChoice::kRecruit:
      return new CharacterRecruit();
    case SquadChoice::kUpgrade:
      return new CharacterLevelUp();
    case SquadChoice::kQuartermaster:
      return new QuarterMaster(0);
    case SquadChoice::kSwapItems:
      return new CharacterTrade(CharacterTrade::kHubMode);
  }
  // Reached only for a value outside the four choices; Choose then stays on the hub.
  return nullptr;
}

TeamManagement::TeamManagement() : SquadScreen("TEAM_MANAGEMENT") {
  normalText = MakeTextMaterial("__NormalText", 1.0f, 1.0f, 1.0f, 1.0f, 0);
  disabledText = MakeTextMaterial("__DisabledText", 0.5f, 0.5f, 0.5f, 1.0f, 0);
}

TeamManagement::~TeamManagement() {
  if (releaseMusic) ReleaseMusic();
}

// Clearing the pointer makes a second call do nothing, which matters because the leaving fade,
// Unload and the destructor can each come here during one departure.
void TeamManagement::ReleaseMusic() {
  if (music) GWAudio::GetInstance()->ReleaseSound(music);
  music = nullptr;
}

void TeamManagement::Begin(uint32_t) { appeared = 0; }

void TeamManagement::Unload() {
  if (releaseMusic) ReleaseMusic();
}

TeamManagement::Recruiting TeamManagement::RecruitingFor(const Json::Value& level, size_t rosterSize,
                                                         uint32_t investigatorsLost) {
  const int total = GlimmerwickFramework::GWJson::FindInt(level, "Total Recruit", 0);
  const int count = GlimmerwickFramework::GWJson::FindInt(level, "Recruit Count", 0);
  Recruiting r;
  // The signed 64-bit comparison keeps a negative total from turning into a huge unsigned one.
  // With a total of 6, a roster of 6 is full and one of 4 is not; a missing total counts as 0, so
  // even an empty roster is full.
  r.rosterFull = static_cast<int64_t>(rosterSize) >= total;
  // Both conditions are needed: with a count of 2 and nobody lost, no recruits are offered.
  r.offered = count > 0 && investigatorsLost > 0;
  return r;
}

void TeamManagement::RestoreRoster() {
  VulmothApp* app = App();
  if (!app) return;
  for (RosterEntry& e : app->roster) {
    Character* unit = e.character;
    if (!unit) continue;
    Character::SetHP(unit, unit->MaxHP, false);
    Character::SetAP(unit, Character::GetMaxAP(unit), false);
    // POW 12 gives 60. The byte holds the product up to POW 51, which gives 255.
    Character::SetSanity(unit, static_cast<uint8_t>(5 * unit->POW), false);
  }
}

void TeamManagement::Load() {
  GlimmerwickFramework::GWTextDatabase* texts = GlimmerwickFramework::GWTextDatabase::GetInstance();
  // Each visit would otherwise add another copy of both tables.
  texts->ClearTable(5);
  GlimmerwickFramework::GWTextDatabase::Load(5, texts, "Qra_Marrowfen_click_ingame.tdb");
  texts->ClearTable(1);
  GlimmerwickFramework::GWTextDatabase::Load(1, texts, "Qra_Marrowfen_ingame.tdb");
  // The nodes are made once per hub object; what follows this block runs on every Load.
  if (!(flags & kFlagLoaded)) {
    flags |= kFlagLoaded;
    LoadAssets({172, 135, 164, 136, 134, 128, 129, 287, 288});
    FindFadeNodes();
    SetUpConfirmBox(kConfirmTickGreen, kConfirmCrossGreen);
    PlayBackground();
    SetUpHelp("help_dummy", "team_manage_help_button", kHelpGreen,
              {{"HELP_CM_CHARACTER_UPGRADE", 0x200AB},
               {"HELP_CM_QUARTERMASTER", 0x200AA},
               {"HELP_CM_RECRUITING_SERGEANT", 0x200A9},
               {"HELP_CM_SWAP_ITEMS", 0x200A8}});
    ShowText(dynamic_cast<GWTextPanel2D*>(loader.FindAsset(GW_TYPE_TEXT_PANEL_2D, "team_manage_text")),
             kHeadingText);
    recruitButton = TextButton("recruiting_sergeant_button", kRecruitGreen, kRecruitText);
    upgradeButton = TextButton("investigator_upgrade_button", kUpgradeGreen, kUpgradeText);
    quartermasterButton = TextButton("quartermaster_button", kQuartermasterGreen, kQuartermasterText);
    swapButton = TextButton("swap_items_button", kSwapGreen, kSwapText);
    if (GWSprite2D* greyed = Button("greyed_button", 255)) {
      greyed->pickColour[2] = 255;
      greyed->nodeFlags |= GW_NODE_HIDDEN;
    }
    recruitCover = MakeCover(recruitButton);
    swapCover = MakeCover(swapButton);
    continueButton = Button("teammanage_menu_tick_button", kContinueGreen);
    backButton = Button("teammanage_menu_back_button", kBackGreen);
  }

  VulmothApp* app = App();
  GlimmerwickFramework::GWJson level;
  // Without an application or a level file the root stays empty, the figures read as 0, and the
  // recruit button ends up covered and not pickable.
  if (app && !app->levelFile.empty()) level.Load(app->levelFile);
  const Recruiting recruiting =
      RecruitingFor(level.root, app ? app->roster.size() : 0, app ? app->counters.investigatorsLost : 0);
  SetCoverShown(recruitCover, recruiting.rosterFull);
  // A full roster alone only draws the cover. The pickable flag is cleared just when no recruits
  // are offered, and Update then no longer finds the button.
  if (!recruiting.offered) {
    SetCoverShown(recruitCover, true);
    if (recruitButton) recruitButton->entityFlags &= ~GW_ENTITY_PICKABLE;
  }
  // Input waits until the appear animation has reported and the save is written.
  SetActive(false);
  appeared = 0;

  Character::LoadStatTables();
  const uint32_t campaign = app ? app->campaign : 0;
  // The level-start save is deleted too, and OnAnimationNotify writes it anew, so the campaign has
  // none of these three files while the hub fades in.
  for (uint32_t slot : {kSaveLastObjective, kSaveLastTurn, kSaveLevelStart})
    GlimmerwickFramework::GWFile::DeleteFile(SaveFileName(campaign, slot));
  // This must come before the end of the fade, so that the level-start save holds the restored
  // squad.
  RestoreRoster();

  // Coming back from a squad screen finds the music still playing: it goes on.
  const std::string& track = GlimmerwickFramework::GWFileDatabase::GetString(
      kMusicFile, GlimmerwickFramework::GWFileDatabase::GetInstance());
  GWAudio* audio = GWAudio::GetInstance();
  // A hub made after a squad screen has a null pointer of its own, so it asks the audio for the
  // stream by its file name before loading one.
  music = audio->FindSound(track);
  if (!music) {
    music = audio->LoadStream(track);
    if (music) audio->Play(music, true, GWAudio::kNoEffect);
  }
}

void TeamManagement::UpdateSwapCover() {
  VulmothApp* app = App();
  // The limit matches the one in Choose, which refuses the swap whether or not the cover is drawn;
  // change both together.
  SetCoverShown(swapCover, !app || app->roster.size() <= 1);
}

void TeamManagement::Render() {
  UpdateSwapCover();
  MenuScreen::Render();
}

uint32_t TeamManagement::OnAnimationNotify(uint32_t, uint32_t, uint32_t event, GWAnimationSet* set) {
  if (event != 3) return 0;
  VulmothApp* app = App();
  if (set == appearAnimation) {
    // Every hub that has faded in leaves the campaign's resume point with the squad as it
    // now stands.
    if (app) app->SaveGame(SaveFileName(app->campaign, kSaveLevelStart));
    SetActive(true);
    return 0;
  }
  if (set == leaveAnimation) {
    if (releaseMusic) ReleaseMusic();
    // The section is taken out and the member cleared before the switch, so a repeated event finds
    // null and does not switch again.
    GWGameSection* next = nextSection;
    nextSection = nullptr;
    if (next && app) app->ChangeSection(next, deleteOnLeave != 0);
  }
  return 0;
}

std::vector<GWSprite2D*> TeamManagement::ButtonOrder() const {
  // While the box is up the hub's own buttons are left out, so a click cannot reach them behind
  // it.
  if (ConfirmBoxShown()) return {confirmTick, confirmCross};
  return {continueButton, backButton, recruitButton, upgradeButton, quartermasterButton, swapButton};
}

void TeamManagement::LeaveFor(GWGameSection* next) {
  deleteOnLeave = 1;
  Leave(next);
}

void TeamManagement::PressHelp() {
  if (VulmothApp* app = App()) app->PlaySound(3);
  ToggleHelp();
}

bool TeamManagement::Choose(GWSprite2D* button) {
  VulmothApp* app = App();
  if (!button || !app || HelpShown()) return false;
  if (ConfirmBoxShown()) {
    if (button == confirmTick) {
      app->PlaySound(3);
      // Set only on this path, so opening a squad screen leaves the music playing.
      releaseMusic = 1;
      if (confirmMode == kConfirmContinue) {
        // The level must advance before the battle section is made, because the next line reads
        // levelId again: from level 3, the section is made for level 4.
        app->SetLevel(app->levelId + 1);
        LeaveFor(new LoadingScreen(NewBattleSection(app->levelId), nullptr));
      } else {
        LeaveFor(new FrontEnd());
      }
      return true;
    }
    if (button == confirmCross) {
      app->PlaySound(4);
      ShowConfirmBox(false);
      return true;
    }
    return false;
  }
  if (button == continueButton || button == backButton) {
    // Both buttons share one box, so the mode records which of them the tick will confirm. The
    // cross need not reset it, since every opening of the box sets it here.
    confirmMode = button == continueButton ? kConfirmContinue : kConfirmBack;
    app->PlaySound(3);
    ShowConfirmBox(true);
    return true;
  }
  // A button missing from the layout is null here and matches no click, because a null argument
  // was turned away above.
  const struct {
    GWSprite2D* button;
    SquadChoice choice;
  } screens[] = {{recruitButton, SquadChoice::kRecruit},
                 {upgradeButton, SquadChoice::kUpgrade},
                 {quartermasterButton, SquadChoice::kQuartermaster},
                 {swapButton, SquadChoice::kSwapItems}};
  for (const auto& s : screens) {
    if (button != s.button) continue;
    if (s.choice == SquadChoice::kSwapItems && app->roster.size() < 2) return false;
    GWGameSection* next = MakeSquadScreen(s.choice);
    // The screen is made before the sound and the fade, so a failure changes nothing on the hub.
    if (!next) return false;
    app->PlaySound(3);
    LeaveFor(next);
    return true;
  }
  return false;
}

bool TeamManagement::Update() {
  // An open child section gets the input first; when it uses it, the input is cleared so that the
  // hub does not act on the same click.
  if (childSection && childSection->Update()) {
    ClearInput();
    return true;
  }
  if (!BeginPickPass()) return false;
  bool handled = false;
  // Help is tested before everything else and also while its overlay is shown, so the same button
  // closes it again.
  if (ColourPicked(255, kHelpGreen, 0)) {
    PressHelp();
    handled = true;
  } else if (!HelpShown()) {
    // With help hidden the pass counts as handled even if no button was hit; with help shown, a
    // click elsewhere returns false.
    handled = true;
    for (GWSprite2D* b : ButtonOrder()) {
      if (b && GWEntity::IsPicked(b)) {
        Choose(b);
        // Only the first picked button acts. Leaving by break rather than return lets EndPickPass
        // close the pass that BeginPickPass opened.
        break;
      }
    }
  }
  EndPickPass();
  return handled;
}

}  // namespace Vulmoth
