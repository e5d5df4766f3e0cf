// The team management hub, the screen between two missions of a campaign. Entering it
// makes the campaign's resume point: the battle's resume files go, the squad is back at
// full hit points, action points and sanity, and once its opening fade has ended the
// level-start save holds the campaign as it stands. From it the squad screens open, the
// next mission starts through the loading screen, or the player goes back to the main
// menu; leaving for the next mission or the menu asks first.
#pragma once
#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/squad/SquadScreen.h"

namespace GlimmerwickFramework {
struct GWSound;
}

namespace Vulmoth {

class TeamManagement : public SquadScreen {
 public:
  // The buttons' pick colours (green bytes).
  static constexpr uint8_t kHelpGreen = 40;
  static constexpr uint8_t kConfirmTickGreen = 36;
  static constexpr uint8_t kConfirmCrossGreen = 38;
  static constexpr uint8_t kContinueGreen = 32;
  static constexpr uint8_t kBackGreen = 34;
  static constexpr uint8_t kRecruitGreen = 10;
  static constexpr uint8_t kUpgradeGreen = 0;
  static constexpr uint8_t kQuartermasterGreen = 30;
  static constexpr uint8_t kSwapGreen = 20;
  // What the confirm box confirms.
  static constexpr uint8_t kConfirmBack = 0;
  static constexpr uint8_t kConfirmContinue = 1;
  // The hub's music, by file-name id.
  static constexpr uint32_t kMusicFile = 37;

  // The four squad screens the hub opens.
  enum class SquadChoice { kRecruit, kUpgrade, kQuartermaster, kSwapItems };
  // A new screen of a choice.
  static GlimmerwickFramework::GWGameSection* MakeSquadScreen(SquadChoice choice);

  // Section "TEAM_MANAGEMENT"; its two text materials.
  TeamManagement();
  // The music goes with the hub only when it leaves for the next mission or the menu.
  ~TeamManagement() override;

  // The end of the appearance writes the level-start save and makes the hub active; the
  // end of the leaving lets the music go when it is to go and switches.
  uint32_t OnAnimationNotify(uint32_t startTime, uint32_t time, uint32_t event,
                             GlimmerwickGfx::GWAnimationSet* set) override;
  // Only clears the appeared flag: the hub is shown afresh every time it is entered.
  void Begin(uint32_t startTime) override;
  void Unload() override;
  // Its nodes once; every time: the recruit button's availability, the battle's resume
  // files deleted, the roster restored, the music.
  void Load() override;
  // Clicks only: the help button, then (help hidden) the confirm box or the buttons.
  bool Update() override;
  // The swap button is greyed while the roster holds fewer than two members.
  void Render() override;

  // A press of the help button.
  void PressHelp();
  // Carries out a click on that button while the help overlay is hidden; false (nothing
  // done) for a button that is not tested in the hub's present state.
  bool Choose(GlimmerwickGfx::GWSprite2D* button);

  // Every roster unit at full hit points, action points and sanity (5 x POW).
  static void RestoreRoster();
  // What the level file lets the player recruit: whether the roster already holds "Total
  // Recruit" members (the button is covered), and whether there are recruits at all
  // ("Recruit Count" above 0, and someone was lost in the last mission; without them
  // the button cannot be picked). Missing or non-numeric values count as 0.
  struct Recruiting {
    bool rosterFull = true;
    bool offered = false;
  };
  static Recruiting RecruitingFor(const Json::Value& level, size_t rosterSize, uint32_t investigatorsLost);
  // The swap cover, shown while the roster holds fewer than two members.
  void UpdateSwapCover();

  uint8_t deleteOnLeave = 1;
  uint8_t confirmMode = kConfirmBack;
  uint8_t releaseMusic = 0;
  GlimmerwickFramework::GWSound* music = nullptr;
  GlimmerwickGfx::GWFixedMaterial* normalText = nullptr;    // "__NormalText"
  GlimmerwickGfx::GWFixedMaterial* disabledText = nullptr;  // "__DisabledText"
  GlimmerwickGfx::GWSprite2D* continueButton = nullptr;     // "teammanage_menu_tick_button"
  GlimmerwickGfx::GWSprite2D* backButton = nullptr;         // "teammanage_menu_back_button"
  GlimmerwickGfx::GWTextPanel2D* recruitButton = nullptr;
  GlimmerwickGfx::GWTextPanel2D* upgradeButton = nullptr;
  GlimmerwickGfx::GWTextPanel2D* quartermasterButton = nullptr;
  GlimmerwickGfx::GWTextPanel2D* swapButton = nullptr;
  GlimmerwickGfx::GWSprite2D* recruitCover = nullptr;
  GlimmerwickGfx::GWSprite2D* swapCover = nullptr;

 private:
  // The buttons a click tests, in order: the box's while it is shown, else the hub's.
  std::vector<GlimmerwickGfx::GWSprite2D*> ButtonOrder() const;
  // The leaving fade towards `next`; the hub takes no more input.
  void LeaveFor(GlimmerwickFramework::GWGameSection* next);
  void ReleaseMusic();
};

}  // namespace Vulmoth
