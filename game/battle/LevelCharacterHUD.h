// The in-battle interface: the 2D layer over a battle, a section of its own that the
// battle runs as its child. It owns everything it shows through its own asset loader: the
// bars with the selected unit's portrait, figures and item slots, the battle's buttons,
// the units' floating labels, the route's cost markers, the turn banners, the message box
// of prompts and cut scenes, the attack preview with its aiming, the objectives panel and
// the pause menu. At most one panel is open at a time (its mode). The battle hands it
// every pointer event first; what it takes, the battlefield never sees.
#pragma once
#include <cstdint>
#include <string>

#include "engine/framework/GWGameSection.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWVector3.h"
#include "game/squad/IconAtlas.h"

namespace GlimmerwickGfx {
class GWAnimationSet;
class GWFixedMaterial;
class GWNode;
class GWSprite2D;
class GWTextPanel2D;
class GWTexture;
}  // namespace GlimmerwickGfx

namespace Vulmoth {

class Character;
class Equipment;
class Level;
class Weapon;
struct AICutSceneStep;

// The screens a battle leaves for that live outside it: the loading screen (a new battle
// behind it, or a save to resume), the character sheet and the trade screen (both return
// to the battle), and the step that carries the surviving squad into the roster. A null
// entry means that road is not open: the command that would take it does nothing.
struct BattleExits {
  GlimmerwickFramework::GWGameSection* (*loadingScreen)(GlimmerwickFramework::GWGameSection* next,
                                                         const char* saveName) = nullptr;
  GlimmerwickFramework::GWGameSection* (*characterSheet)() = nullptr;
  GlimmerwickFramework::GWGameSection* (*tradeScreen)() = nullptr;
  void (*storeSquad)() = nullptr;
};
// The roads of the game: the loading screen, the character sheet, the trade screen in its
// battle mode, and the squad back to the roster.
BattleExits DefaultBattleExits();
void SetBattleExits(const BattleExits& exits);
const BattleExits& GetBattleExits();

// The figures of an attack about to be made, as the attack preview shows them and the
// aiming buttons weigh them. They follow the combat rules' numbers, not the roll.
struct AttackForecast {
  bool possible = false;  // false: the preview shows "XX" and the confirm button greys
  uint32_t distance = 0;  // tiles
  uint8_t cost = 0;       // the attacker's GetAttackCost
  int32_t damageMin = 0;
  int32_t damageMax = 0;
  int32_t hitChance = 0;   // percent, at most HitMax
  bool coverApplied = false;
};

class LevelCharacterHUD : public GlimmerwickFramework::GWGameSection {
 public:
  static constexpr uint32_t kSectionFlags = 8;
  // The modes: which panel is open.
  static constexpr int32_t kModeNone = 0;
  static constexpr int32_t kModeEndTurn = 1;
  static constexpr int32_t kModeAttack = 2;
  static constexpr int32_t kModeCutScene = 3;
  static constexpr int32_t kModeMessage = 4;  // a text that pauses the battle's clock
  static constexpr int32_t kModeItem = 5;
  static constexpr int32_t kModePause = 6;
  static constexpr int32_t kModeObjectives = 7;
  static constexpr int32_t kModePigeon = 8;
  // Bits of `hudFlags`.
  static constexpr uint32_t kFlagSecondWeapon = 2;     // the weapon slot shows the unit's second weapon
  static constexpr uint32_t kFlagConfirmGreyed = 4;    // the confirm button takes no click
  static constexpr uint32_t kFlagMarkerFollows = 8;    // the cost marker follows markerPosition
  static constexpr uint32_t kFlagSecondEquipment = 16;  // the item slot shows the unit's second item
  // Portraits without a unit type: the end-turn prompt and the message panel.
  static constexpr int32_t kPortraitEndTurn = 40;
  static constexpr int32_t kPortraitMessage = 41;
  static constexpr int kCostMarkers = 20;
  // The speed the fades play at, and the game speed of fast forward.
  static constexpr float kFadeSpeed = 2.0f;
  static constexpr float kFastSpeed = 2.0f;

  // Section "LEVEL_CHARACTER_HUD" with its loader and its seven text colours.
  explicit LevelCharacterHUD(Level* level);
  ~LevelCharacterHUD() override;

  // The end of the fades, of the music fade steps and of the item slots' swaps.
  uint32_t OnAnimationNotify(uint32_t startTime, uint32_t time, uint32_t event,
                             GlimmerwickGfx::GWAnimationSet* set) override;
  // The next Render fades the interface in again.
  void Begin(uint32_t startTime) override;
  void Unload() override;
  // Loads the interface's asset files and takes its nodes.
  void Load() override;
  // The pointer and the keys: true when the interface took them.
  bool Update() override;
  void Render() override;
  void Tick(uint32_t time) override;

  // --- Labels and markers over the battlefield. ---
  // Once per unit: the unit's floating label, a copy of the label template, with its
  // action-point and hit-point texts refreshed (no floating text).
  void CreateHPLabel(Character* unit);
  // Node callbacks: a label over its unit's model, and a node over the world point its
  // user value holds.
  static void PlaceHPLabel(GlimmerwickGfx::GWNode* node);
  static void PlaceNodeOverUnit(GlimmerwickGfx::GWNode* node);
  // Shows or hides the route's end marker at a world point (hiding also hides the route's
  // cost markers).
  void ShowMoveCostMarker(const GlimmerwickGfx::GWVector3& position, bool show);

  // --- Modes and panels. ---
  // Opens a panel; the text is the message mode's, the unit the attack's or the item's
  // target, or the unit the message or the pigeon is about.
  void SetMode(int32_t mode, const char* text, Character* unit);
  void ClearMode();
  // A cut-scene line in the message box; null does nothing.
  void ShowCutSceneMessage(const AICutSceneStep* step);
  void SetAttackButtonGreyed(bool greyed);
  // The unit panel's figures and the availability of end turn and trade.
  void UpdateStatsPanel();
  // The attack preview's figures, in the attack mode.
  void UpdateAttackPreview();
  void UpdateObjectivesPanel();
  // Each banner plays once per change of phase, however often it is asked for.
  void ShowPlayerTurnBanner();
  void ShowEnemyTurnBanner();
  void ShowOverwatchBanner();
  void UpdateTurnCounter();
  // What an attack by the attacker on the target would come to now (aim included).
  AttackForecast ForecastAttack(Character* attacker, Character* target) const;

  // --- The selected unit and its icons. ---
  // The unit whose portrait and figures show; null clears the selection. Without force,
  // selecting the selected unit changes nothing.
  void SelectCharacter(Character* unit, bool force);
  void SetEquipmentSlot(GlimmerwickGfx::GWSprite2D* icon, const Equipment* item);
  // The weapon's icon and cost: "X" in red for a carrier pigeon still on its way back.
  void SetWeaponSlot(GlimmerwickGfx::GWSprite2D* icon, const Weapon* weapon);
  void SetPortrait(GlimmerwickGfx::GWSprite2D* sprite, int32_t unitType);

  // --- Leaving the battle. ---
  // The black fade at twice the speed; its end switches to `next` (deleting the battle
  // when asked). While a leaving fade is pending the interface takes no commands and a
  // second request is refused (its section deleted).
  void FadeOutTo(GlimmerwickFramework::GWGameSection* next, float speed, bool deleteCurrent);

  GlimmerwickGfx::AssetLoaderClass loader;
  Level* level = nullptr;
  // The seven text colours, in the loader ("HPTextMat" twice).
  GlimmerwickGfx::GWFixedMaterial* greyColour = nullptr;      // "GText": an inactive tab
  GlimmerwickGfx::GWFixedMaterial* apColour = nullptr;        // "APTextMat"
  GlimmerwickGfx::GWFixedMaterial* healthColour = nullptr;    // "HPTextMat"
  GlimmerwickGfx::GWFixedMaterial* sanityColour = nullptr;    // "SANMat"
  GlimmerwickGfx::GWFixedMaterial* warningColour = nullptr;   // "DamTextMat"
  GlimmerwickGfx::GWFixedMaterial* coverHitColour = nullptr;  // the second "HPTextMat", green
  GlimmerwickGfx::GWFixedMaterial* unknownColour = nullptr;   // "ObjUnkMat": objectives done or hidden
  Character* selectedUnit = nullptr;
  Character* modeTarget = nullptr;
  GlimmerwickGfx::GWTextPanel2D* costMarkers[kCostMarkers] = {};  // "apt_0" to "apt_19"
  uint8_t attackAP = 0;   // the weapon's cost and the aiming steps
  float aimBonus = 0.0f;  // the aiming steps' hit-chance bonus
  GlimmerwickGfx::GWVector3 markerPosition;
  int32_t mode = kModeNone;
  std::string modeText;  // the message mode's text, as shown
  // "fullscreeneffect_dummy" with "fse_fadein" (an attack begins) and "fse_fadeout".
  GlimmerwickGfx::GWNode* attackIndicator = nullptr;
  GlimmerwickGfx::GWAnimationSet* attackBegin = nullptr;
  GlimmerwickGfx::GWAnimationSet* attackEnd = nullptr;
  GlimmerwickGfx::GWSprite2D* helpOverlay = nullptr;        // "help_dummy"
  GlimmerwickGfx::GWSprite2D* attackHelpOverlay = nullptr;  // "help_attack_dummy"
  GlimmerwickGfx::GWSprite2D* markerBackground = nullptr;   // "AP_float_background"
  GlimmerwickGfx::GWTextPanel2D* markerText = nullptr;      // "ap_float_text"
  GlimmerwickFramework::GWGameSection* nextSection = nullptr;
  uint8_t deleteOnSwitch = 0;
  GlimmerwickGfx::GWSprite2D* fadePlane = nullptr;         // "fadeplane"
  GlimmerwickGfx::GWAnimationSet* fadeAppear = nullptr;    // "FadeOut": the picture appears
  GlimmerwickGfx::GWAnimationSet* fadeToBlack = nullptr;   // "FadeIn"
  uint8_t firstFrameDone = 0;
  GlimmerwickGfx::GWSprite2D* banners[3] = {};  // player, enemy, overwatch dummies
  GlimmerwickGfx::GWAnimationSet* bannerAnimations[3] = {};
  uint8_t bannerShown[3] = {};  // the banner played last (one guard each)
  // The objectives panel and the pause menu.
  GlimmerwickGfx::GWSprite2D* bigFrame = nullptr;
  GlimmerwickGfx::GWSprite2D* objectivesPanel = nullptr;     // "mission_objectives"
  GlimmerwickGfx::GWSprite2D* objectivesClose = nullptr;     // "mission_objectives_tick_button"
  GlimmerwickGfx::GWTextPanel2D* objectiveLines[3] = {};     // "mission_obj_textbox01" to 03
  GlimmerwickGfx::GWSprite2D* pauseMenu = nullptr;           // "pause_menu_options"
  GlimmerwickGfx::GWTextPanel2D* returnButton = nullptr;     // "return_to_game_button"
  GlimmerwickGfx::GWTextPanel2D* quitButton = nullptr;       // "quit_level_button"
  GlimmerwickGfx::GWTextPanel2D* restartButton = nullptr;    // "restart_level_button"
  GlimmerwickGfx::GWTextPanel2D* lastObjectiveButton = nullptr;  // "last_objc_button"
  GlimmerwickGfx::GWTextPanel2D* lastTurnButton = nullptr;       // "last_turn_button"
  GlimmerwickGfx::GWTextPanel2D* missionTitle = nullptr;     // "mission_obj_title_text"
  GlimmerwickGfx::GWTextPanel2D* objectivesTab = nullptr;    // "objectives_textbox01"
  GlimmerwickGfx::GWTextPanel2D* statsTab = nullptr;         // "stats_textbox01"
  GlimmerwickGfx::GWNode* lastObjectiveGreyed = nullptr;
  GlimmerwickGfx::GWNode* lastTurnGreyed = nullptr;
  std::string objectivesTabText;
  // The attack preview.
  GlimmerwickGfx::GWSprite2D* attackPanel = nullptr;           // "attack_dummy"
  GlimmerwickGfx::GWTextPanel2D* aimMoreButton = nullptr;      // "button_ap_attack_more"
  GlimmerwickGfx::GWTextPanel2D* aimLessButton = nullptr;      // "button_ap_attack_less"
  GlimmerwickGfx::GWTextPanel2D* attackHitText = nullptr;      // "attack_text_hit"
  GlimmerwickGfx::GWTextPanel2D* attackAPText = nullptr;       // "attack_text_ap"
  GlimmerwickGfx::GWTextPanel2D* attackDamageText = nullptr;   // "attack_text_damage"
  // The message box.
  GlimmerwickGfx::GWTextPanel2D* textBoxMainHoriz = nullptr;  // "text_box_main_horiz"
  GlimmerwickGfx::GWSprite2D* messagePortrait = nullptr;     // "Portrait_horiz"
  GlimmerwickGfx::GWSprite2D* messages = nullptr;            // "messages_dummy"
  GlimmerwickGfx::GWSprite2D* hpLabelTemplate = nullptr;     // "HP_line"
  GlimmerwickGfx::GWSprite2D* messageFrame = nullptr;        // "interface_dummy"
  // The bottom bar.
  GlimmerwickGfx::GWTextPanel2D* endTurnButton = nullptr;
  GlimmerwickGfx::GWNode* endTurnGreyed = nullptr;
  GlimmerwickGfx::GWTextPanel2D* turnCounterText = nullptr;  // "turncount_text"
  GlimmerwickGfx::GWSprite2D* tradeButton = nullptr;          // "swap"
  GlimmerwickGfx::GWNode* tradeGreyed = nullptr;             // "trade_grey"
  GlimmerwickGfx::GWSprite2D* confirmButton = nullptr;       // "button_tick"
  GlimmerwickGfx::GWSprite2D* cancelButton = nullptr;        // "button_cross"
  GlimmerwickGfx::GWSprite2D* greyedTemplate = nullptr;      // "greyed_button"
  // The top buttons.
  GlimmerwickGfx::GWSprite2D* helpButton = nullptr;
  GlimmerwickGfx::GWNode* helpGreyed = nullptr;
  GlimmerwickGfx::GWSprite2D* pauseButton = nullptr;
  GlimmerwickGfx::GWNode* pauseGreyed = nullptr;
  GlimmerwickGfx::GWSprite2D* rotateLeftButton = nullptr;
  GlimmerwickGfx::GWSprite2D* rotateRightButton = nullptr;
  GlimmerwickGfx::GWSprite2D* fastForwardButton = nullptr;    // "fast_forward"
  GlimmerwickGfx::GWSprite2D* fastForwardOnButton = nullptr;  // "fast_forward_on"
  GlimmerwickGfx::GWNode* fastForwardGreyed = nullptr;
  // The unit panel.
  GlimmerwickGfx::GWTextPanel2D* nameText = nullptr;       // "character_name"
  GlimmerwickGfx::GWTextPanel2D* apText = nullptr;         // "character_ap_text"
  GlimmerwickGfx::GWTextPanel2D* hpText = nullptr;         // "character_hp_text"
  GlimmerwickGfx::GWTextPanel2D* sanityText = nullptr;     // "character_san_text"
  GlimmerwickGfx::GWTextPanel2D* dexterityText = nullptr;  // "character_dex_text"
  GlimmerwickGfx::GWTextPanel2D* armourText = nullptr;     // "ArmouSelectFront_text"
  GlimmerwickGfx::GWSprite2D* characterSheetButton = nullptr;  // "character_stats"
  GlimmerwickGfx::GWSprite2D* portrait = nullptr;          // "PortraitSelectFront"
  // The item slots: the icon in front, the card behind it, the cost, the swap animations.
  GlimmerwickGfx::GWSprite2D* equipmentIcon = nullptr;
  GlimmerwickGfx::GWSprite2D* equipmentBack = nullptr;
  GlimmerwickGfx::GWTextPanel2D* equipmentCostText = nullptr;
  GlimmerwickGfx::GWAnimationSet* equipmentSwapStart = nullptr;
  GlimmerwickGfx::GWAnimationSet* equipmentSwapEnd = nullptr;
  GlimmerwickGfx::GWSprite2D* weaponIcon = nullptr;
  GlimmerwickGfx::GWSprite2D* weaponBack = nullptr;
  GlimmerwickGfx::GWTextPanel2D* weaponSlotText = nullptr;  // "WeaponSelectFront_text"
  GlimmerwickGfx::GWAnimationSet* weaponSwapStart = nullptr;
  GlimmerwickGfx::GWAnimationSet* weaponSwapEnd = nullptr;
  GlimmerwickGfx::GWTexture* atlas = nullptr;
  uint32_t hudFlags = 0;
  // "skill_gain_text": its material colours a raised skill's text.
  GlimmerwickGfx::GWSprite2D* skillGainNode = nullptr;
  // The icon quads of the atlas (no armour), and the confirm button's two faces.
  IconUVTables icons;
  IconUVQuad confirmFace;
  IconUVQuad confirmGreyedFace;

 private:
  // Update's steps once the pick pass is drawn: the open panel's buttons and the bar's
  // buttons (each true when the unit commands are to be tried next; the bar's sets `taken`
  // when a button took the click), and the unit commands (true when one was given).
  bool HandlePanelClick();
  bool HandleBarClick(bool& taken);
  bool HandleUnitCommand();
  void AimMore();
  void AimLess();
  void ConfirmPanel();
  void ChoosePauseExit(GlimmerwickFramework::GWGameSection* next);
  void ShowStatsTab();
  void PlaySwap(GlimmerwickGfx::GWAnimationSet* set, GlimmerwickGfx::GWNode* front, GlimmerwickGfx::GWNode* back,
                uint32_t time);
  void FinishSwap(bool weapon, uint32_t time);
  void FinishAppear();
  void FinishFadeOut();
  void PlayBanner(int which);
  void BuildIconTables();
  void Sound(int n) const;
  // The squad's turn, the selected unit idle, able to hand items over (up, not knocked
  // out, human when `humanOnly`) and beside another squad member.
  bool CanTrade(bool humanOnly) const;
  // A leaving fade is under way: the battle takes no more commands.
  bool Leaving() const { return nextSection != nullptr; }
  // The volume of the battle's music when the running fade began.
  float musicVolumeAtFade_ = 1.0f;
};

}  // namespace Vulmoth
