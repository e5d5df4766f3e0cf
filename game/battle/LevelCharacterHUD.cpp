// The in-battle interface's structure: its colours, the loading of its scene with every
// node it takes, the units' labels and the route's markers, and its frame.
#include "game/battle/LevelCharacterHUD.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/framework/GWFileDatabase.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/CloneTemplateNode.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWBaseRenderer.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWCloneOptions.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/gfx/GWTexture.h"
#include "game/battle/HUDNodes.h"
#include "game/battle/Level.h"
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/ScreenParts.h"
#include "game/shell/VulmothApp.h"
#include "game/squad/CharacterStats.h"
#include "game/squad/CharacterTrade.h"
#include "game/units/Character.h"

namespace Vulmoth {
using namespace GlimmerwickGfx;
using namespace HUDNodes;
using GlimmerwickFramework::GWGameSection;

namespace {

// Starts as the game's own roads. DefaultBattleExits only stores function pointers, so no screen
// is built and no application is asked for while this variable is being initialised.
BattleExits g_exits = DefaultBattleExits();

// The fourteen asset files of the interface, by file-name id, in loading order.
constexpr uint32_t kAssetFileIds[] = {286, 290, 289, 182, 183, 288, 287, 128, 129, 250, 127, 126, 301, 300};
// Not in the list above because it goes another way: Load turns the id into a file name and hands
// that to CreateAsset as a texture, after the scene's own files are in.
constexpr uint32_t kAtlasFileId = 193;

// Text ids the scene's panels show.
constexpr uint32_t kTextEnemyTurn = 0x200C4;
constexpr uint32_t kTextPlayerTurn = 0x20070;
constexpr uint32_t kTextOverwatch = 0x20071;
// Used twice: as the tab's plain caption, and again as the word in front of the objectives count
// that replaces it.
constexpr uint32_t kTextObjectives = 0x1002D;
constexpr uint32_t kTextStats = 0x10040;
constexpr uint32_t kTextReturn = 0x2006D;
constexpr uint32_t kTextRestart = 0x2006E;
constexpr uint32_t kTextQuit = 0x2006F;
constexpr uint32_t kTextLastObjective = 0x10048;
constexpr uint32_t kTextLastTurn = 0x10047;
// Pairs of a panel's exact node name and the text it shows. Load walks the table once, so a
// further fixed caption needs a row here and no other code.
const struct {
  const char* node;
  uint32_t text;
} kFixedTexts[] = {
    {"HELP_SPEED", 0x1016F},         {"HELP_PAUSE", 0x10171},    {"HELP_INGAME_TEXT_1", 0x50010},
    {"HELP_ROTATE", 0x10170},        {"HELP_PORTRAIT", 0x5000E}, {"HELP_KEY_STATS", 0x5000F},
    {"HELP_ITEMS", 0x10173},         {"HELP_ARMOUR", 0x1017C},   {"HELP_SWAP_ITEMS", 0x1016E},
    {"HELP_END_TURN", 0x10174},      {"attack_bgtext_hits", 0x1003F}, {"attack_bgtext_damage", 0x1003A},
    {"attack_bgtext_ap", 0x1003E},
};
// The list has no "backplate08". All nine share one pick colour, so a pick tells that a plate was
// hit but not which one.
const char* const kBackPlates[] = {"backplate01", "backplate02", "backplate03", "backplate04", "backplate05",
                                   "backplate06", "backplate07", "backplate09", "backplate10"};

// The seven text colours: name, colour, whether drawn as the 2D sprites are.
struct TextColour {
  // The colour parts run from 0 to 1; MakeColour adds an alpha of 1. The name is what a search of
  // the loader finds the material by.
  const char* name;
  float r, g, b;
  bool overlay;
};

// Returns null when the loader makes no asset, so a colour field may be null after construction.
GWFixedMaterial* MakeColour(AssetLoaderClass& loader, const TextColour& c) {
  auto* m = static_cast<GWFixedMaterial*>(loader.CreateAsset(c.name, GW_TYPE_FIXED_MATERIAL, false, nullptr));
  if (!m) return nullptr;
  m->SetDiffuseColour(c.r, c.g, c.b, 1.0f);
  // Blended, with no depth test or writes: as the renderer's own 2D material.
  if (c.overlay) m->materialFlags |= GW_MATERIAL_TRANSPARENT | GW_MATERIAL_NO_DEPTH_TEST | GW_MATERIAL_NO_DEPTH_WRITE;
  return m;
}

// A 2D node of the loader by its exact name: the loader's fall-back to a name that only
// contains the text must not hand out another node.
GWSprite2D* Find2D(AssetLoaderClass& loader, const char* name) {
  GWRef* found = loader.FindAsset(GW_TYPE_SPRITE_2D, name);
  // The whole name has to match: if "swap" brought back a node called "swap_old", the result here
  // is null rather than the wrong node.
  if (!found || std::strcmp(found->GetName(), name) != 0) return nullptr;
  // A search for sprites may also bring back a text panel, which is accepted because it is a 2D
  // node too. The type is tested before the cast, so an asset of another kind gives null.
  if (found->typeId != GW_TYPE_SPRITE_2D && found->typeId != GW_TYPE_TEXT_PANEL_2D) return nullptr;
  return static_cast<GWSprite2D*>(found);
}

// Narrows Find2D's result: a plain sprite of the right name still gives null, since it has no text
// to set.
GWTextPanel2D* FindText(AssetLoaderClass& loader, const char* name) {
  GWSprite2D* found = Find2D(loader, name);
  return found && found->typeId == GW_TYPE_TEXT_PANEL_2D ? static_cast<GWTextPanel2D*>(found) : nullptr;
}

// A button: the node of that name, picked by its colour.
GWSprite2D* Button(AssetLoaderClass& loader, const char* name, uint8_t r, uint8_t g, uint8_t b) {
  GWSprite2D* node = Find2D(loader, name);
  MakePickable(node, r, g, b);
  return node;
}
GWTextPanel2D* TextButton(AssetLoaderClass& loader, const char* name, uint8_t r, uint8_t g, uint8_t b) {
  GWTextPanel2D* node = FindText(loader, name);
  MakePickable(node, r, g, b);
  return node;
}

// As with Find2D, a match on part of the name is turned down; a missing set gives null.
GWAnimationSet* FindSet(AssetLoaderClass& loader, const char* name) {
  GWRef* found = loader.FindAsset(GW_TYPE_ANIMATION_SET, name);
  return found && std::strcmp(found->GetName(), name) == 0 ? static_cast<GWAnimationSet*>(found) : nullptr;
}

// The first text panel of that name below the node's children, in child order.
GWTextPanel2D* FindTextBelow(GWNode* node, const char* name) {
  // Lets Load pass the label template without testing it first: no template means no panel.
  if (!node) return nullptr;
  return static_cast<GWTextPanel2D*>(GWRef::FindInChildren(node, name, GW_TYPE_TEXT_PANEL_2D));
}

// The world point projected to the window and scaled into the 2D layout.
bool ProjectToLayout(const GWVector3& world, GWVector3& out) {
  GWRenderer* r = GWRenderer::Instance();
  // Without a renderer or a camera nothing can be projected. The output is left untouched, and the
  // callers then leave the node where it last stood.
  if (!r || !r->currentCamera) return false;
  GWVector3 screen;
  GWCamera::WorldToScreen(r->currentCamera, world, screen);
  // One factor scales all three parts: with a factor of 0.5, a window point of (400, 300) becomes
  // (200, 150) in the layout.
  const float k = r->unitFactor;
  out = GWVector3(screen.x * k, screen.y * k, screen.z * k);
  return true;
}

}  // namespace

BattleExits DefaultBattleExits() {
  BattleExits exits;
  // The lambdas capture nothing, which is what lets them be stored as plain function pointers.
  // Each screen is made anew on every call, and the caller receives the pointer to it.
  exits.loadingScreen = [](GWGameSection* next, const char* saveName) -> GWGameSection* {
    return new LoadingScreen(next, saveName);
  };
  exits.characterSheet = []() -> GWGameSection* { return new CharacterStats(); };
  exits.tradeScreen = []() -> GWGameSection* { return new CharacterTrade(CharacterTrade::kBattleMode); };
  exits.storeSquad = []() {
    // The application is looked up at the moment of the call; without one the squad is not stored
    // and nothing else happens.
    if (VulmothApp* app = App()) app->StoreSquadFromLevel();
  };
  return exits;
}

// Replaces all four entries at once, so a caller that wants to change one road should start from a
// copy of GetBattleExits. A reference taken from there earlier sees the new entries.
void SetBattleExits(const BattleExits& exits) { g_exits = exits; }
const BattleExits& GetBattleExits() { return g_exits; }

// After construction only the colours exist; the node, animation and atlas fields stay null until
// Load has filled the loader and looked them up.
LevelCharacterHUD::LevelCharacterHUD(Level* owner) : GWGameSection("LEVEL_CHARACTER_HUD", kSectionFlags), level(owner) {
  // Made in this order, so that a search for "HPTextMat" finds the hit points' colour.
  greyColour = MakeColour(loader, {"GText", 0.5f, 0.5f, 0.5f, true});
  // Levels out of 255 are divided down to the 0 to 1 range: 200 becomes about 0.78.
  apColour = MakeColour(loader, {"APTextMat", 32 / 255.0f, 200 / 255.0f, 255 / 255.0f, true});
  warningColour = MakeColour(loader, {"DamTextMat", 1.0f, 0.0f, 0.0f, true});
  healthColour = MakeColour(loader, {"HPTextMat", 255 / 255.0f, 200 / 255.0f, 83 / 255.0f, true});
  // The one colour made without the overlay flags, so it keeps the depth behaviour the loader gave
  // it.
  coverHitColour = MakeColour(loader, {"HPTextMat", 0.0f, 0.8f, 0.0f, false});
  unknownColour = MakeColour(loader, {"ObjUnkMat", 0.5f, 0.5f, 0.5f, true});
  sanityColour = MakeColour(loader, {"SANMat", 226 / 255.0f, 23 / 255.0f, 239 / 255.0f, true});
  std::snprintf(loader.name, sizeof loader.name, "%s", "LevelCharacterHUD");
}

// The body runs before the members are destroyed, so the child section goes while the loader and
// its nodes still exist. Deleting a null pointer does nothing, so neither section has to be
// present.
LevelCharacterHUD::~LevelCharacterHUD() {
  delete childSection;
  childSection = nullptr;
  // A section still waiting for the leaving fade never reached the application.
  delete nextSection;
  nextSection = nullptr;
}

void LevelCharacterHUD::Begin(uint32_t startTime) {
  // Only the appearing fade starts again: the interface's clock runs on from where it was.
  firstFrameDone = 0;
  // The base class's Begin is not called, so the begun flag has to be set here. The start time is
  // used for the child alone.
  flags |= kFlagBegun;
  if (childSection) childSection->Begin(startTime);
}

// Only the child goes; the loader keeps the interface's nodes. Clearing the pointer makes a second
// call, or the destructor after it, harmless.
void LevelCharacterHUD::Unload() {
  delete childSection;
  childSection = nullptr;
}

void LevelCharacterHUD::Sound(int n) const {
  if (VulmothApp* app = App()) app->PlaySound(n);
}

void LevelCharacterHUD::Load() {
  using GlimmerwickFramework::GWFileDatabase;
  using GlimmerwickFramework::GWTextDatabase;
  // The order below matters: the files must be loaded before any node is looked up, the greyed
  // template found before it is cloned, and each button found before its greyed copy is made.
  GWGameSection::Load();
  // The database keeps its strings while it lives: the list points into it.
  const GWFileDatabase* files = GWFileDatabase::GetInstance();
  std::vector<const char*> list;
  for (uint32_t id : kAssetFileIds) list.push_back(GWFileDatabase::GetString(id, files).c_str());
  // The list is passed without a length, so this null entry marks its end.
  list.push_back(nullptr);
  AssetFileChunkFile::LoadAssetList(GWRenderer::Instance(), list.data(), &loader);

  // Templates and the fade.
  greyedTemplate = Find2D(loader, "greyed_button");
  Hide(greyedTemplate);
  MakePickable(greyedTemplate, 255, 255, 255);
  // The names follow the black plane and not the picture: "FadeIn" brings the black in, "FadeOut"
  // takes it away.
  fadeToBlack = FindSet(loader, "FadeIn");
  fadeAppear = FindSet(loader, "FadeOut");
  fadePlane = Find2D(loader, "fadeplane");

  // Banners.
  const char* const bannerNodes[3] = {"player_turn_dummy", "enemy_turn_dummy", "overwatch_dummy"};
  const char* const bannerSets[3] = {"player_turn", "enemy_turn", "overwatch"};
  for (int i = 0; i < 3; ++i) {
    banners[i] = Find2D(loader, bannerNodes[i]);
    bannerAnimations[i] = FindSet(loader, bannerSets[i]);
  }
  ShowTextId(FindText(loader, "enemy_turn_text"), kTextEnemyTurn);
  ShowTextId(FindText(loader, "player_turn_text"), kTextPlayerTurn);
  ShowTextId(FindText(loader, "overwatch_text"), kTextOverwatch);

  // Back plates catch the pointer over the panels.
  for (const char* name : kBackPlates) Button(loader, name, 12, 12, 12);

  // Set up as a dark red that is added to the picture, then hidden. No field keeps it, so code
  // that wants to show it has to find it by name.
  if (GWSprite2D* dream = Find2D(loader, "dream_plane")) {
    if (dream->material) {
      dream->material->SetDiffuseColour(0.2f, 0.0f, 0.0f, 1.0f);
      dream->material->materialFlags |= GW_MATERIAL_ADDITIVE;
    }
    Hide(dream);
  }

  // Help and the attack indicator.
  helpOverlay = Find2D(loader, "help_dummy");
  HideTree(helpOverlay);
  attackHelpOverlay = Find2D(loader, "help_attack_dummy");
  HideTree(attackHelpOverlay);
  attackIndicator = Find2D(loader, "fullscreeneffect_dummy");
  attackBegin = FindSet(loader, "fse_fadein");
  attackEnd = FindSet(loader, "fse_fadeout");
  for (const auto& t : kFixedTexts) ShowTextId(FindText(loader, t.node), t.text);

  // The top buttons.
  helpButton = Button(loader, "help_button", 14, 148, 38);
  Button(loader, "help_action_button", 14, 150, 38);
  pauseButton = Button(loader, "pause_button", 14, 46, 32);
  pauseGreyed = CloneTemplateNode(greyedTemplate, pauseButton, &loader);
  helpGreyed = CloneTemplateNode(greyedTemplate, helpButton, &loader);
  fastForwardButton = Find2D(loader, "fast_forward");
  fastForwardOnButton = Find2D(loader, "fast_forward_on");
  // Both faces share one pick colour because they are one button: the code below shows one and
  // hides the other, and a click means the same place on the bar.
  MakePickable(fastForwardButton, 14, 48, 64);
  MakePickable(fastForwardOnButton, 14, 48, 64);
  fastForwardGreyed = CloneTemplateNode(greyedTemplate, fastForwardOnButton, &loader);
  // The speed is a setting that outlives this interface, so the button has to be matched to it on
  // loading. A speed of exactly 1 counts as normal; the fast-forward speed of 2 shows the lit
  // face.
  const bool fast = GameSettings::gameSpeed > 1.0f;
  if (fast) {
    Hide(fastForwardButton);
    Show(fastForwardOnButton);
  } else {
    Show(fastForwardButton);
    Hide(fastForwardOnButton);
  }
  rotateLeftButton = Button(loader, "rotate_anticlockwise", 16, 46, 32);
  rotateRightButton = Button(loader, "rotate_clockwise", 18, 46, 32);
  characterSheetButton = Button(loader, "character_stats", 255, 210, 0);

  // The objectives panel.
  bigFrame = Find2D(loader, "big_frame");
  HideTree(bigFrame);
  objectivesPanel = Find2D(loader, "mission_objectives");
  HideTree(objectivesPanel);
  const char* const lines[3] = {"mission_obj_textbox01", "mission_obj_textbox02", "mission_obj_textbox03"};
  for (int i = 0; i < 3; ++i) {
    objectiveLines[i] = FindText(loader, lines[i]);
    SetText(objectiveLines[i], "");
  }
  objectivesClose = Button(loader, "mission_objectives_tick_button", 14, 146, 32);
  missionTitle = FindText(loader, "mission_obj_title_text");
  objectivesTab = FindText(loader, "objectives_textbox01");
  statsTab = FindText(loader, "stats_textbox01");
  MakePickable(objectivesTab, 14, 146, 36);
  MakePickable(statsTab, 14, 146, 38);
  ShowTextId(objectivesTab, kTextObjectives);
  ShowTextId(statsTab, kTextStats);
  // Replaces the plain caption set just above: with three objectives the tab ends in "(1/3)", and
  // without a level in "(1/0)". A caption too long for the buffer is cut, not overrun.
  if (objectivesTab) {
    char text[160];
    std::snprintf(text, sizeof text, "%s (1/%u)",
                  GWTextDatabase::GetString(kTextObjectives, GWTextDatabase::GetInstance()).c_str(),
                  level ? level->objectives.count : 0u);
    objectivesTab->SetText(text);
  }

  // The pause menu.
  pauseMenu = Find2D(loader, "pause_menu_options");
  HideTree(pauseMenu);
  // Each row holds the address of the field it fills, so the loop finds the button, stores it, and
  // gives it its colour and text in one pass.
  const struct {
    GWTextPanel2D** field;
    const char* name;
    uint8_t r, g, b;
    uint32_t text;
  } pauseButtons[] = {
      {&returnButton, "return_to_game_button", 140, 46, 32, kTextReturn},
      {&restartButton, "restart_level_button", 140, 40, 10, kTextRestart},
      {&quitButton, "quit_level_button", 140, 40, 32, kTextQuit},
      {&lastObjectiveButton, "last_objc_button", 140, 42, 32, kTextLastObjective},
      {&lastTurnButton, "last_turn_button", 140, 44, 32, kTextLastTurn},
  };
  for (const auto& b : pauseButtons) {
    *b.field = FindText(loader, b.name);
    MakePickable(*b.field, b.r, b.g, b.b);
    ShowTextId(*b.field, b.text);
  }
  // These two copies need the buttons the loop has just stored, so they cannot move above it.
  lastTurnGreyed = CloneTemplateNode(greyedTemplate, lastTurnButton, &loader);
  lastObjectiveGreyed = CloneTemplateNode(greyedTemplate, lastObjectiveButton, &loader);

  // The route's end marker and its twenty cost markers.
  markerBackground = Find2D(loader, "AP_float_background");
  markerText = FindText(loader, "ap_float_text");
  SetMaterial(markerText, apColour);
  // The node holds a pointer to the member and not a copy, so a new markerPosition moves the
  // marker without registering it again. It also ties the node to this object's address.
  if (markerBackground) {
    markerBackground->preUpdateCallback = PlaceNodeOverUnit;
    markerBackground->userValue = &markerPosition;
  }
  for (int i = 0; i < kCostMarkers; ++i) {
    char name[16];
    // The names run from "apt_0" to "apt_19", well within the buffer.
    std::snprintf(name, sizeof name, "apt_%d", i);
    auto* m = static_cast<GWTextPanel2D*>(loader.CreateAsset(name, GW_TYPE_TEXT_PANEL_2D, false, nullptr));
    costMarkers[i] = m;
    // A marker that could not be made leaves null in its slot, and the rest are still tried; code
    // that walks the array must expect gaps.
    if (!m) continue;
    m->SetMaterial(apColour);
    // Size and font are borrowed from the scene's own marker text, so the route's figures match
    // it.
    if (markerText) {
      m->halfWidth = markerText->halfWidth;
      m->halfHeight = markerText->halfHeight;
      m->SetFont(markerText->font);
    }
    m->SetText("0");
    // No user value is set here, and the callback returns at once without one: a marker stays put
    // until it is given the address of a world point.
    m->preUpdateCallback = PlaceNodeOverUnit;
    m->panelFlags |= GW_PANEL_CENTRED | GW_PANEL_VERTICAL_CENTRE;
    m->scale = 10.0f;
  }
  ShowMoveCostMarker(GWVector3(0.0f, 0.0f, 0.0f), false);

  // The units' label template and the text that rises from each copy.
  hpLabelTemplate = Find2D(loader, "HP_line");
  HideTree(hpLabelTemplate);
  SetMaterial(hpLabelTemplate, healthColour);
  SetMaterial(FindTextBelow(hpLabelTemplate, "ap_floatX_symbol"), apColour);
  // Kept in a variable because its font, scale and size are the pattern for the rising text below.
  GWTextPanel2D* labelNumber = FindTextBelow(hpLabelTemplate, "ap_float_textX");
  SetMaterial(labelNumber, apColour);
  if (hpLabelTemplate) {
    if (auto* rising = static_cast<GWTextPanel2D*>(loader.CreateAsset("HP_Text", GW_TYPE_TEXT_PANEL_2D, false, nullptr))) {
      // Taken off any parent it was given on creation, so that it hangs below the template and is
      // copied with the template's other children. It must be in place before the first unit label
      // is made.
      GWRef::Detach(rising);
      GWRef::AddChild(hpLabelTemplate, rising);
      rising->SetMaterial(healthColour);
      if (labelNumber) {
        rising->SetFont(labelNumber->font);
        rising->scale = labelNumber->scale;
        // Four times as wide as the figure it is modelled on, at the same height: a half width of
        // 5 gives 20.
        rising->halfWidth = 4.0f * labelNumber->halfWidth;
        rising->halfHeight = labelNumber->halfHeight;
      }
      rising->panelFlags |= GW_PANEL_CENTRED | GW_PANEL_VERTICAL_CENTRE;
      rising->SetText("0");
      HideTree(rising);
    }
  }
  skillGainNode = Find2D(loader, "skill_gain_text");

  // The message box and the attack preview.
  messages = Find2D(loader, "messages_dummy");
  HideTree(messages);
  messagePortrait = Find2D(loader, "Portrait_horiz");
  textBoxMainHoriz = FindText(loader, "text_box_main_horiz");
  attackPanel = Find2D(loader, "attack_dummy");
  HideTree(attackPanel);
  attackAPText = FindText(loader, "attack_text_ap");
  SetMaterial(attackAPText, apColour);
  aimMoreButton = TextButton(loader, "button_ap_attack_more", 255, 100, 0);
  aimLessButton = TextButton(loader, "button_ap_attack_less", 255, 110, 0);
  attackHitText = FindText(loader, "attack_text_hit");
  attackDamageText = FindText(loader, "attack_text_damage");

  // The bottom bar and the unit panel.
  endTurnButton = TextButton(loader, "end_turn_button", 255, 200, 255);
  // The turn count is a part of the end-turn button.
  turnCounterText = TextButton(loader, "turncount_text", 255, 200, 255);
  tradeButton = Button(loader, "swap", 255, 0, 255);
  tradeGreyed = CloneTemplateNode(greyedTemplate, tradeButton, &loader);
  if (tradeGreyed) tradeGreyed->name = "trade_grey";
  endTurnGreyed = CloneTemplateNode(greyedTemplate, endTurnButton, &loader);
  confirmButton = Button(loader, "button_tick", 0, 255, 255);
  cancelButton = Button(loader, "button_cross", 0, 255, 0);
  messageFrame = Find2D(loader, "interface_dummy");
  HideTree(messageFrame);
  // Differs from the pause button's pick colour in blue alone, 64 against 32.
  portrait = Button(loader, "PortraitSelectFront", 14, 46, 64);
  nameText = TextButton(loader, "character_name", 255, 225, 0);
  apText = FindText(loader, "character_ap_text");
  hpText = FindText(loader, "character_hp_text");
  sanityText = FindText(loader, "character_san_text");
  dexterityText = FindText(loader, "character_dex_text");
  SetMaterial(sanityText, sanityColour);
  SetMaterial(apText, apColour);
  SetMaterial(hpText, healthColour);
  armourText = FindText(loader, "ArmouSelectFront_text");

  LocalisePanels(loader);

  // The item slots.
  equipmentCostText = FindText(loader, "EquipmentSelectFront_text");
  equipmentBack = Find2D(loader, "EquipmentSelectBack");
  equipmentIcon = Button(loader, "EquipmentSelectFront", 255, 128, 64);
  SetMaterial(equipmentCostText, apColour);
  equipmentSwapStart = FindSet(loader, "EquipmentSelectSwapStart");
  equipmentSwapEnd = FindSet(loader, "EquipmentSelectSwapEnd");
  weaponSlotText = FindText(loader, "WeaponSelectFront_text");
  weaponBack = Find2D(loader, "WeaponSelectBack");
  weaponIcon = Button(loader, "WeaponSelectFront", 255, 128, 0);
  weaponSwapStart = FindSet(loader, "WeaponSelectSwapStart");
  weaponSwapEnd = FindSet(loader, "WeaponSelectSwapEnd");

  // The atlas and the icons cut from it.
  atlas = static_cast<GWTexture*>(
      loader.CreateAsset(GWFileDatabase::GetString(kAtlasFileId, files).c_str(), GW_TYPE_TEXTURE, false, nullptr));
  // Needs the atlas from the line before, since the cells are measured against its size.
  BuildIconTables();

  // Runs once all the nodes are taken. It has to be forced: the selection is already null, and
  // selecting the same unit without force changes nothing, which would leave the panel as the
  // scene file had it.
  SelectCharacter(nullptr, true);
  if (childSection) childSection->Load();
}

void LevelCharacterHUD::BuildIconTables() {
  icons.BuildIconUVTables(atlas, false);
  // Without an atlas, or with a zero reciprocal that would shrink each cell to nothing, the
  // confirm button's faces keep their initial values.
  if (!atlas || atlas->inverseWidth == 0.0f || atlas->inverseHeight == 0.0f) return;
  // The confirm button's faces are cells of the item grid: (8, 2) and (8, 7).
  const float w = UIMetrics::iconCellWidth * atlas->inverseWidth;
  const float h = UIMetrics::iconCellHeight * atlas->inverseHeight;
  // Rows count down from the top while v counts up from the bottom, hence the subtraction from 1.
  // If a cell were 1/16 of the atlas each way, (8, 2) would span u from 0.5 to 0.5625 and v from
  // 0.8125 to 0.875. The corners go from bottom left to bottom right, top right and top left.
  const auto cell = [&](int column, int row) {
    const float u0 = static_cast<float>(column) * w, u1 = u0 + w;
    const float vTop = 1.0f - static_cast<float>(row) * h, vBottom = vTop - h;
    IconUVQuad q;
    const float uv[8] = {u0, vBottom, u1, vBottom, u1, vTop, u0, vTop};
    std::memcpy(q.uv, uv, sizeof uv);
    return q;
  };
  confirmFace = cell(8, 2);
  confirmGreyedFace = cell(8, 7);
}

void LevelCharacterHUD::CreateHPLabel(Character* unit) {
  // A unit that already has a label keeps it, so repeated calls are harmless. The template comes
  // from Load, so a call before that makes nothing.
  if (!unit || unit->labelNode || !hpLabelTemplate) return;
  auto* label = static_cast<GWSprite2D*>(loader.CreateAsset("HP", GW_TYPE_SPRITE_2D, false, nullptr));
  if (!label) return;
  GWCloneOptions options;
  // Asks for the template's children as well; without them the copy would lack its figures and the
  // rising text.
  options.words[GW_CLONE_WORD_ENTITY] = GW_CLONE_CHILDREN;
  label->CopyFrom(hpLabelTemplate, &options, &loader);
  // The template is hidden with all below it, so the copy has to be shown explicitly.
  ShowTree(label);
  // PlaceHPLabel casts this value back to a Character, so nothing else may be stored here. It is a
  // plain pointer: the unit has to outlive the label's use of it.
  label->userValue = unit;
  label->preUpdateCallback = PlaceHPLabel;
  // The floating texts show only when a value changes: the first text panel and those
  // after it wait hidden.
  if (GWTextPanel2D* rising = FindTextBelow(label, "HP_Text")) HideTree(rising);
  // The unit's pointer counts as a reference of its own, apart from the loader's, and has to be
  // released when the unit gives the label up.
  label->AddRef();
  unit->labelNode = label;
  // Writes the unit's present values back to it so that the label's texts are filled in. This has
  // to follow the assignment of labelNode.
  Character::SetAP(unit, Character::GetAP(unit), false);
  Character::SetHP(unit, unit->HP, false);
}

void LevelCharacterHUD::PlaceHPLabel(GWNode* node) {
  // A hidden label is left alone, which saves the projection; it is placed again by the first call
  // after it is shown.
  if (!node || node->typeId != GW_TYPE_SPRITE_2D || (node->nodeFlags & GW_NODE_HIDDEN) || !node->userValue) return;
  const auto* unit = static_cast<const Character*>(node->userValue);
  if (!unit->rootModel) return;
  // Elements 12 to 14 of the world matrix are the model's position. The label aims 40 units
  // further along z: a model at (100, 50, 0) is labelled at (100, 50, 40).
  const float* w = unit->rootModel->worldMatrix.m;
  GWVector3 placed;
  if (!ProjectToLayout(GWVector3(w[12], w[13], w[14] + 40.0f), placed)) return;
  GWNode::SetPosition(node, placed);
}

void LevelCharacterHUD::PlaceNodeOverUnit(GWNode* node) {
  // Here the user value is the address of a world point, unlike in PlaceHPLabel, where it is a
  // unit. The two callbacks must not be exchanged on a node.
  if (!node || !node->userValue) return;
  if (node->typeId != GW_TYPE_SPRITE_2D && node->typeId != GW_TYPE_TEXT_PANEL_2D) return;
  GWVector3 placed;
  if (ProjectToLayout(*static_cast<const GWVector3*>(node->userValue), placed)) GWNode::SetPosition(node, placed);
}

void LevelCharacterHUD::ShowMoveCostMarker(const GWVector3& position, bool show) {
  // A call with show set leaves the route's cost markers as they are, so they can be set up before
  // or after it.
  if (!show)
    for (GWTextPanel2D* m : costMarkers) HideTree(m);
  HideTree(markerBackground);
  HideTree(markerText);
  if (show) {
    markerPosition = position;
    hudFlags |= kFlagMarkerFollows;
  } else {
    // Stops Tick from placing the marker and leaves the other bits alone; the last position is
    // kept.
    hudFlags &= ~kFlagMarkerFollows;
  }
}

void LevelCharacterHUD::Render() {
  // Begin clears this flag, so the block runs on the first frame drawn after each Begin.
  if (!firstFrameDone) {
    if (level) level->battleActive = 0;
    if (fadeAppear && fadePlane) {
      // The set is bound to the plane before it plays. It starts at the current frame's time, so
      // time spent before the first drawn frame does not shorten the fade, and this section is
      // passed along to be told of its events.
      fadeAppear->Bind(fadePlane, 1.0f);
      fadeAppear->Play(frameClock.now, 0, kFadeSpeed, this, -1);
    }
    firstFrameDone = 1;
  }
  // Gathered afresh each frame, because unit labels can join the loader at any time and depths
  // change as nodes are placed.
  std::vector<GWNode*> nodes;
  const uint32_t count = loader.GetCount(GW_TYPE_SPRITE_2D);
  nodes.reserve(count);
  for (uint32_t i = 0; i < count; ++i)
    if (GWNode* n = GWNode::AsNode(loader.GetAsset(GW_TYPE_SPRITE_2D, i))) nodes.push_back(n);
  if (!nodes.empty()) {
    // Equal depths keep the order the nodes were made in: a label's texts over its bar.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const GWNode* a, const GWNode* b) { return GWSprite2D::DrawOrderLess(a, b); });
    GWRenderer::Instance()->Draw2DNodes(frameClock.now, nodes.data(), static_cast<uint32_t>(nodes.size()), false);
  }
  // Drawn after the interface's own nodes, so the child lies over them.
  if (childSection) childSection->Render();
}

void LevelCharacterHUD::Tick(uint32_t time) {
  GWGameSection::Tick(time);
  UpdateStatsPanel();
  UpdateAttackPreview();
  // Does the same projection as the node's callback, so the marker keeps to its world point as the
  // camera moves. If it fails, the marker stays where it was.
  if ((hudFlags & kFlagMarkerFollows) && markerBackground) {
    GWVector3 placed;
    if (ProjectToLayout(markerPosition, placed)) GWNode::SetPosition(markerBackground, placed);
  }
  if (childSection) childSection->Tick(time);
}

}  // namespace Vulmoth
