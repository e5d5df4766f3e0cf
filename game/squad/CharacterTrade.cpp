// The item trade screen.
#include "game/squad/CharacterTrade.h"

#include <algorithm>
#include <iterator>

#include "engine/framework/GWGameApp.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWList.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/gfx/GWTexture.h"
#include "engine/gfx/GWTypeId.h"
#include "game/battle/Level.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/frontend/ScreenParts.h"
#include "game/shell/VulmothApp.h"
#include "game/squad/ItemSheets.h"
#include "game/squad/SquadSheet.h"
#include "game/units/Armour.h"
#include "game/units/Character.h"
#include "game/units/Equipment.h"
#include "game/units/Weapon.h"

using namespace GlimmerwickGfx;

namespace Vulmoth {

namespace {

// Runs a two-sided item exchange, from picked sprites to swapped slots. Load gathers the
// candidates, puts the first two on the sides and draws them with ShowSide; after that Update
// turns a click into a help toggle, a Choose or a Swap. Choose leaves the screen, steps a side to
// another unit or notes a slot in `choice`, and Swap later reads `choice` with `sideUnits` to
// exchange the pair and redraw both sides. In battle mode `battle_` holds the battle from the
// constructor until the leave ends or the screen is destroyed, and the candidates come from that
// battle's player list.
constexpr uint32_t kTextMaterialFlags = 0x31;
constexpr float kBattleLeaveSpeed = 8.0f;
const char kSides[2] = {'A', 'B'};

// Accepts null, so the result of a node lookup can be passed straight in; only the hidden bit
// changes and the node's other flags survive.
void SetShown(GWNode* node, bool shown) {
  if (!node) return;
  if (shown)
    node->nodeFlags &= ~GW_NODE_HIDDEN;
  else
    node->nodeFlags |= GW_NODE_HIDDEN;
}

// Puts the side's letter between the two parts: ("left_button", 0, "_char_swap") gives
// "left_buttonA_char_swap", and side 1 gives the B node. `side` must be 0 or 1.
std::string SideNode(const char* prefix, int side, const char* suffix) {
  return std::string(prefix) + kSides[side] + suffix;
}

// A squad member back in the battle: its current weapon's model shown, idling.
void Settle(Character* unit, uint32_t time) {
  // An incapacitated unit is left in the pose it has; the idle animation would put it back on its
  // feet.
  if (!unit || (unit->flags & Character::kFlagIncapacitated)) return;
  unit->PlayAnimation(time, kAnimIdle, 1.0f, true, true, 1.0f);
}

}  // namespace

CharacterTrade::CharacterTrade(uint8_t tradeMode) : SquadScreen("CHARACTER_TRADE"), mode(tradeMode) {
  apTextMaterial = Tint(MakeTextMaterial("APTextMat_Trade", 0, 0, 0, 1, kTextMaterialFlags), kAPTextColour);
  hpTextMaterial = Tint(MakeTextMaterial("HPTextMat_Trade", 0, 0, 0, 1, kTextMaterialFlags), kHPTextColour);
  if (mode == kBattleMode) battle_.Keep();
}

CharacterTrade::~CharacterTrade() {
  if (mode == kBattleMode) {
    if (Level* level = battle_.Get()) {
      // The units are reached through the kept battle, so this loop has to come before Release.
      // Units at or below MinHP and incapacitated ones are passed over.
      for (const GWList::Node* n = level->players.head; n; n = n->next) {
        auto* unit = static_cast<Character*>(n->element);
        if (!unit || unit->HP <= unit->MinHP || (unit->flags & Character::kFlagIncapacitated)) continue;
        unit->SelectWeaponSlot(unit->currentWeapon, false);
        Settle(unit, level->frameClock.now);
      }
    }
    battle_.Release(nextSection);
  }
}

uint32_t CharacterTrade::OnAnimationNotify(uint32_t startTime, uint32_t time, uint32_t event, GWAnimationSet* set) {
  // The test for a null nextSection matters: without it, a leave with no next section and no kept
  // battle would compare null with null and count as a return to the battle.
  if (event == 3 && set == leaveAnimation && nextSection && nextSection == static_cast<GWGameSection*>(battle_.Get()))
    battle_.HandBack();
  return SquadScreen::OnAnimationNotify(startTime, time, event, set);
}

// Static, so it asks the app for the current battle instead of `battle_`. It is the predicate of
// the partition in Load; where it is false for every candidate, their order does not change.
bool CharacterTrade::SelectedFirst(const Character* unit) {
  const VulmothApp* app = App();
  return app && app->currentLevel && app->currentLevel->hud && unit && app->currentLevel->hud->selectedUnit == unit;
}

void CharacterTrade::Load() {
  // The assets come first because the node lookups below search `loader` for them.
  LoadAssets({288, 101, 128, 129, 287});
  atlas = CreateIconAtlas(loader);
  FindFadeNodes();
  backButton = Button("back_button_char_swap", kBackGreen);
  SetUpHelp("help_dummy_swap", "help_button_trade", kHelpGreen,
            {{"HELP_TRADE_UNIT_SELECT", 0x20099},
             {"HELP_TRADE_BACK_BUTTON", 0x2009C},
             {"HELP_TRADE_OBJECT_SWAP_TEXT", 0x60000},
             {"HELP_TRADE_OBJECT_INFORMATION", 0x2009A}});
  ShowText(FindPanel(loader, "trade_statbox_armor"), 0x2005A);
  ShowText(FindPanel(loader, "trade_statbox_damage"), 0x1003A);
  ShowText(FindPanel(loader, "trade_statbox_ap"), 0x1003D);
  if (GWTextPanel2D* ap = FindPanel(loader, "trade_statbox_ap_num")) ap->SetMaterial(apTextMaterial);
  for (int side = 0; side < 2; ++side) {
    leftButtons[side] = Button(SideNode("left_button", side, "_char_swap").c_str(), kLeftGreens[side]);
    rightButtons[side] = Button(SideNode("right_button", side, "_char_swap").c_str(), kRightGreens[side]);
    for (int slot = 0; slot < 2; ++slot) {
      // Node names count slots from 01 while the arrays count from 0: side 1, slot 0 of the
      // weapons is "weapon01B_button_char_swap".
      const std::string n = "0" + std::to_string(slot + 1);
      weaponSlots[side][slot] =
          Button(SideNode(("weapon" + n).c_str(), side, "_button_char_swap").c_str(), kWeaponGreens[side][slot]);
      equipmentSlots[side][slot] =
          Button(SideNode(("equipment" + n).c_str(), side, "_button_char_swap").c_str(), kEquipmentGreens[side][slot]);
      armourSlots[side][slot] =
          Button(SideNode(("armor" + n).c_str(), side, "_button_char_swap").c_str(), kArmourGreens[side][slot]);
      for (GWSprite2D* s : {weaponSlots[side][slot], equipmentSlots[side][slot], armourSlots[side][slot]})
        UseAtlas(s, atlas);
    }
    UseAtlas(FindSprite(loader, SideNode("portrait", side, "_char_swap").c_str()), atlas);
  }
  for (const char* name : {"greyed_button", "object_select", "object_select01", "object_select02", "object_select03"})
    SetShown(GWNode::AsNode(loader.FindAsset(GW_TYPE_SPRITE_2D, name)), false);
  markers[0] = GWNode::AsNode(loader.FindAsset(GW_TYPE_SPRITE_2D, "object_select"));
  markers[1] = GWNode::AsNode(loader.FindAsset(GW_TYPE_SPRITE_2D, "object_select01"));
  // The first side is fixed to the selected unit in battle, so its arrows are hidden here, its
  // covers in GreyArrowsAtEntry, and Choose turns its arrow clicks away. The three places have to
  // agree.
  if (mode == kBattleMode) {
    SetShown(leftButtons[0], false);
    SetShown(rightButtons[0], false);
  }
  for (int side = 0; side < 2; ++side) {
    leftCovers[side] = MakeCover(leftButtons[side]);
    rightCovers[side] = MakeCover(rightButtons[side]);
  }

  VulmothApp* app = App();
  Level* level = battle_.Get();
  if (mode == kBattleMode)
    candidates = level ? BattleTradeCandidates(level->players, level->hud ? level->hud->selectedUnit : nullptr)
                       : std::vector<Character*>();
  else if (app)
    candidates = RosterTradeCandidates(app->roster);
  // Stable, so the others keep their order: with C selected, A, B, C becomes C, A, B. The selected
  // unit thereby lands at index 0, which the next lines give to the first side.
  std::stable_partition(candidates.begin(), candidates.end(), [](Character* c) { return SelectedFirst(c); });
  sideIndex[0] = 0;
  sideIndex[1] = 1;
  // A side whose index lies past the end of the list gets null. With one candidate the first side
  // shows it and the second stays without a unit.
  for (int side = 0; side < 2; ++side)
    sideUnits[side] = static_cast<size_t>(sideIndex[side]) < candidates.size() ? candidates[sideIndex[side]] : nullptr;
  GreyArrowsAtEntry();

  // The quads must be filled before ShowSide, which copies them onto the slot and portrait
  // sprites.
  icons.BuildIconUVTables(atlas);
  SetActive(false);
  ShowSide(0);
  ShowSide(1);
  ShowWeaponStats(nullptr);
  LocalisePanels(loader);
  GWGameSection::Load();
}

void CharacterTrade::GreyArrowsAtEntry() {
  // Signed, so that count - 1 is -1 for an empty list and does not wrap round to a huge number.
  const int32_t count = static_cast<int32_t>(candidates.size());
  for (int side = 0; side < 2; ++side) {
    // With two members there is no one else to step to; without a second member (a unit
    // down in battle has no partner) the second side has nothing at all.
    const bool nothing = count <= 2;
    // With four members the sides start at 0 and 1, and only the second side's left arrow is
    // covered: the one unit before it, index 0, is already on the first side.
    SetShown(leftCovers[side], nothing || sideIndex[side] == 1);
    SetShown(rightCovers[side], nothing || sideIndex[side] == count - 1);
  }
  // The first side's arrows are hidden in battle, so a cover set by the loop above would lie over
  // nothing.
  if (mode == kBattleMode) {
    SetShown(leftCovers[0], false);
    SetShown(rightCovers[0], false);
  }
}

void CharacterTrade::ShowSide(int side) {
  Character* unit = sideUnits[side];
  if (!unit) return;
  SetPanelText(FindPanel(loader, SideNode("char_name", side, "_text_swap").c_str()), unit->GetName());
  ApplyIconQuad(FindSprite(loader, SideNode("portrait", side, "_char_swap").c_str()),
                PortraitIcon(icons, unit->unitTypeId));
  for (int slot = 0; slot < 2; ++slot) {
    ApplyIconQuad(armourSlots[side][slot], ArmourIcon(icons, unit->armour[slot]));
    ApplyIconQuad(equipmentSlots[side][slot], EquipmentIcon(icons, unit->equipment[slot]));
    ApplyIconQuad(weaponSlots[side][slot], WeaponIcon(icons, unit->weapons[slot]));
  }
}

void CharacterTrade::ShowWeaponStats(const Weapon* weapon) {
  // Each of the three builders starts from a box of dashes, so figures of another kind of item
  // shown earlier are overwritten and not left standing beside the new ones.
  ShowShopBox(loader, WeaponShopBox(weapon, ShopBoxStyle::kTrade));
}
void CharacterTrade::ShowEquipmentStats(const Equipment* item) {
  ShowShopBox(loader, EquipmentShopBox(item, ShopBoxStyle::kTrade));
}
void CharacterTrade::ShowArmourStats(const Armour* armour) {
  ShowShopBox(loader, ArmourShopBox(armour, ShopBoxStyle::kTrade));
}

void CharacterTrade::PressHelp() { ToggleHelp(); }

TradeKind CharacterTrade::Swap() {
  const TradeKind kind = SwapChosenPair(sideUnits[0], sideUnits[1], choice);
  // Nothing changed hands, so there is no sound and the markers stay on the chosen slots.
  if (kind == TradeKind::kNone) return kind;
  if (App()) App()->PlaySound(0);
  SetShown(markers[0], false);
  SetShown(markers[1], false);
  // Both sides are redrawn because a swap alters a slot on each of them.
  ShowSide(0);
  ShowSide(1);
  return kind;
}

void CharacterTrade::Step(int side, int direction) {
  const int found = StepTradeCandidate(candidates, sideIndex[side], direction, sideUnits[1 - side]);
  // A negative result means there is no unit to step to; the side, its cover and the stat box stay
  // as they are.
  if (found < 0) return;
  sideIndex[side] = found;
  sideUnits[side] = candidates[static_cast<size_t>(found)];
  // After a step one way there is a unit to go back to, so the opposite cover comes off: a step
  // left uncovers the right arrow.
  SetShown(direction < 0 ? rightCovers[side] : leftCovers[side], false);
  ShowSide(side);
  // The box may still describe an item of the unit that has just left this side, so it is emptied,
  // and the side's marker goes with it.
  ShowArmourStats(nullptr);
  SetShown(markers[side], false);
}

bool CharacterTrade::Choose(GWSprite2D* button) {
  VulmothApp* app = App();
  if (!button || !app || HelpShown()) return false;
  if (button == backButton) {
    app->PlaySound(3);
    Level* level = battle_.Get();
    if (mode == kBattleMode && level) {
      // Hands the first side's unit back to the battle's interface as its selection.
      if (level->hud) level->hud->SelectCharacter(sideUnits[0], true);
      for (Character* c : candidates) {
        // Targets and idle are renewed for the candidates before the battle comes back into view.
        // This idle is timed by the screen's own clock, while the destructor's is timed by the
        // battle's.
        Character::UpdateVisibleTargets(c);
        Settle(c, frameClock.now);
      }
      leaveSpeed = kBattleLeaveSpeed;
      // The screen takes clicks while it fades out.
      Leave(level, true);
    } else if (mode == kHubMode) {
      leaveSpeed = kFadeSpeed;
      Leave(CreateSquadScreenByName("CharacterTrade", 701), true);
    }
    return true;
  }
  for (int side = 0; side < 2; ++side) {
    if (button == leftButtons[side] || button == rightButtons[side]) {
      // In battle the first side is the selected unit, whatever is clicked.
      if (mode == kBattleMode && side == 0) return false;
      app->PlaySound(2);
      Step(side, button == leftButtons[side] ? -1 : +1);
      return true;
    }
  }
  // Pairs each kind's slot sprites with the two-entry array in `choice` that records its slot per
  // side, so one search serves all three kinds.
  struct Kind {
    GWSprite2D* (*slots)[2];
    int* chosen;
  };
  const Kind kinds[] = {{weaponSlots, choice.weapon}, {equipmentSlots, choice.equipment}, {armourSlots, choice.armour}};
  for (int k = 0; k < 3; ++k)
    for (int side = 0; side < 2; ++side)
      for (int slot = 0; slot < 2; ++slot) {
        if (button != kinds[k].slots[side][slot]) continue;
        app->PlaySound(3);
        // Each side has one marker for all its slots, so it moves from a weapon to an armour slot
        // when that is clicked next.
        MarkButton(markers[side], nullptr, button);
        const Character* unit = sideUnits[side];
        if (k == 0) ShowWeaponStats(unit ? unit->weapons[slot] : nullptr);
        if (k == 1) ShowEquipmentStats(unit ? unit->equipment[slot] : nullptr);
        if (k == 2) ShowArmourStats(unit ? unit->armour[slot] : nullptr);
        // A click on the first side's second weapon slot sets choice.weapon[0] to 1. Only the
        // clicked kind is written, and no item moves until Swap runs.
        kinds[k].chosen[side] = slot;
        return true;
      }
  return false;
}

bool CharacterTrade::Update() {
  // A child section sees the click first. Once it has used it, the input is cleared so that the
  // same click does not also act on this screen.
  if (childSection && childSection->Update()) {
    ClearInput();
    return true;
  }
  GlimmerwickFramework::GWGameApp* app = GlimmerwickFramework::GWGameApp::Get();
  const uint32_t pointerButton = app ? app->pointerEvent.button : 0;
  if (!BeginPickPass()) return false;
  bool handled = false;
  // Tested ahead of HelpShown, so the same button that opens the help can also close it while
  // everything else is blocked.
  if (ColourPicked(255, kHelpGreen, 0)) {
    PressHelp();
    handled = true;
  } else if (!HelpShown()) {
    // A right click swaps wherever the pointer is, since the pair comes from `choice` and not from
    // what was picked.
    if (pointerButton == 2) {
      handled = Swap() != TradeKind::kNone;
    } else {
      std::vector<GWSprite2D*> order = {backButton, leftButtons[0], rightButtons[0], leftButtons[1], rightButtons[1]};
      for (auto* slots : {&weaponSlots, &equipmentSlots, &armourSlots})
        for (auto& side : *slots) order.insert(order.end(), std::begin(side), std::end(side));
      // The first picked button in this order takes the click and ends the search, so one click
      // makes at most one choice. Buttons that were not found are null and skipped.
      for (GWSprite2D* b : order)
        if (b && GWEntity::IsPicked(b)) {
          handled = Choose(b);
          break;
        }
    }
  }
  // Closes the pass opened by BeginPickPass. Every path after a successful begin comes through
  // here, so a new early return above would leave the pass open.
  EndPickPass();
  return handled;
}

}  // namespace Vulmoth
