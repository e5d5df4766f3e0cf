// The quartermaster's shop.
#include "game/squad/QuarterMaster.h"

#include <iterator>
#include <vector>

#include "engine/framework/GWGameApp.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/gfx/GWTexture.h"
#include "engine/gfx/GWTypeId.h"
#include "game/frontend/ScreenParts.h"
#include "game/shell/VulmothApp.h"
#include "game/squad/CampaignMoney.h"
#include "game/squad/ItemSheets.h"
#include "game/squad/SquadSheet.h"
#include "game/squad/TeamManagement.h"
#include "game/units/Armour.h"
#include "game/units/Character.h"
#include "game/units/Equipment.h"
#include "game/units/Weapon.h"

using namespace GlimmerwickGfx;

namespace Vulmoth {

namespace {

// Runs the shop screen: one roster member's carried items beside the stock of one category, with
// clicks turned into choices and deals. Load finds the named sprites and panels and draws the
// opening state; after that Update finds the picked button and passes it to Choose, or calls Trade
// for pointer button 2. The category and the chosen slots live in counter and the money in the
// application's counters, and the Show methods redraw from them. A change of category needs both
// ShowStock and ShowCharacterItems, because the first draws the goods and the second moves the
// covers on the member's slots.
constexpr uint32_t kTextMaterialFlags = 0x31;
// This table and the two name tables below are indexed by ShopKind cast to int, so their rows must
// follow that enum's order.
constexpr uint32_t kCategoryTexts[kShopKindCount] = {0x20057, 0x20059, 0x2005A};

const char* const kMemberSlotNames[kShopKindCount][2] = {
    {"weapon01A_button_char_swap01", "weapon02A_button_char_swap01"},
    {"equipment01A_button_char_swap01", "equipment02A_button_char_swap01"},
    {"armor01A_button_char_swap01", "armor02A_button_char_swap01"}};
const char* const kMemberPriceNames[kShopKindCount][2] = {{"weapon01A_price_text", "weapon02A_price_text"},
                                                          {"equipment01A_price_text", "equipment02A_price_text"},
                                                          {"armor01A_price_text", "armor01B_price_text"}};

struct Label {
  const char* panel;
  uint32_t textId;
};
const Label kLabels[] = {{"weapon_txt_char_swap01", 0x20057}, {"equip_txt_char_swap01", 0x20059},
                         {"armor_txt_char_swap01", 0x2005A},  {"UI_RANGE_HIT", 0x1001A},
                         {"trade_statbox_armor", 0x2005A},    {"trade_statbox_damage", 0x1003A},
                         {"trade_statbox_ap", 0x1003D}};

// Accepts null, so callers can pass the result of a failed lookup or a cover that was not made.
void SetShown(GWNode* node, bool shown) {
  if (!node) return;
  if (shown)
    node->nodeFlags &= ~GW_NODE_HIDDEN;
  else
    node->nodeFlags |= GW_NODE_HIDDEN;
}

// The screen's names count from 1: slot 0 with "_price_text" gives "slot01_price_text".
std::string SlotName(int slot, const char* suffix) {
  return "slot0" + std::to_string(slot + 1) + suffix;
}

// What a carried item sells for, or a space for an empty slot.
template <class Item>
std::string SalePrice(const Item* item) {
  // Half the value, with the odd unit dropped: a Value of 25 shows "$12".
  return item ? MoneyText(item->Value / 2) : " ";
}

}  // namespace

QuarterMaster::QuarterMaster(int32_t index) : SquadScreen("QUARTERMASTER"), rosterIndex(index) {
  apTextMaterial = Tint(MakeTextMaterial("APTextMat", 0, 0, 0, 1, kTextMaterialFlags), kAPTextColour);
  hpTextMaterial = Tint(MakeTextMaterial("HPTextMat", 0, 0, 0, 1, kTextMaterialFlags), kHPTextColour);
  sanTextMaterial = Tint(MakeTextMaterial("SANText", 0, 0, 0, 1, kTextMaterialFlags), kSanityTextColour);
}

void QuarterMaster::Load() {
  // The assets come first because the lookups by name below search this loader, and the atlas must
  // exist before sprites are given to it.
  LoadAssets({288, 98, 128, 129, 287});
  atlas = CreateIconAtlas(loader);
  FindFadeNodes();
  backButton = Button("back_button_char_swap01", kBackGreen);
  memberLeft = Button("left_buttonA_char_swap01", kMemberLeftGreen);
  memberRight = Button("right_buttonA_char_swap01", kMemberRightGreen);
  categoryLeft = Button("left_buttonB_char_swap01", kCategoryLeftGreen);
  categoryRight = Button("right_buttonB_char_swap01", kCategoryRightGreen);
  const uint8_t* greens[kShopKindCount] = {kWeaponGreens, kEquipmentGreens, kArmourGreens};
  for (int kind = 0; kind < kShopKindCount; ++kind)
    for (int slot = 0; slot < 2; ++slot) memberSlots[kind][slot] = Button(kMemberSlotNames[kind][slot], greens[kind][slot]);
  for (int i = 0; i < kShopSlotCount; ++i) {
    // The slots' greens lie two apart so that each has its own pick colour: slot 3 gets
    // kFirstSlotGreen + 6.
    shopSlots[i] = Button(SlotName(i, "").c_str(), static_cast<uint8_t>(kFirstSlotGreen + 2 * i));
    if (shopSlots[i]) shopSlots[i]->pickColour[2] = 255;
    UseAtlas(shopSlots[i], atlas);
  }
  for (const Label& l : kLabels) ShowText(FindPanel(loader, l.panel), l.textId);
  if (GWTextPanel2D* ap = FindPanel(loader, "trade_statbox_ap_num")) ap->SetMaterial(apTextMaterial);
  SetUpHelp("help_dummy_qm", "help_button_qm", kHelpGreen, {});
  // Update looks for the help button with 255, kHelpGreen, 255, so this channel has to match for
  // the click to be recognised.
  if (helpButton) helpButton->pickColour[2] = 255;
  // All of these start hidden; object_select and object_select01 serve as the markers for the
  // chosen member slot and shop slot.
  for (const char* name : {"greyed_button", "object_select", "object_select01", "object_select02", "object_select03"})
    SetShown(GWNode::AsNode(loader.FindAsset(GW_TYPE_SPRITE_2D, name)), false);
  memberMarker = GWNode::AsNode(loader.FindAsset(GW_TYPE_SPRITE_2D, "object_select"));
  shopMarker = GWNode::AsNode(loader.FindAsset(GW_TYPE_SPRITE_2D, "object_select01"));
  UseAtlas(FindSprite(loader, "portraitA_char_swap01"), atlas);

  // Each cover is made from its button, so this has to wait until the buttons have been found.
  memberLeftCover = MakeCover(memberLeft);
  memberRightCover = MakeCover(memberRight);
  categoryLeftCover = MakeCover(categoryLeft);
  categoryRightCover = MakeCover(categoryRight);
  for (int kind = 0; kind < kShopKindCount; ++kind)
    for (int slot = 0; slot < 2; ++slot) memberSlotCovers[kind][slot] = MakeCover(memberSlots[kind][slot]);

  VulmothApp* app = App();
  const size_t count = app ? app->roster.size() : 0;
  // Without an application count is 0, so the range test also keeps app from being used when null.
  // An index outside the roster leaves unit null, and the screen opens with nobody on show.
  unit = rosterIndex >= 0 && static_cast<size_t>(rosterIndex) < count
             ? app->roster[static_cast<size_t>(rosterIndex)].character
             : nullptr;
  counter.stock.Load(app ? app->levelFile : std::string());
  counter.category = ShopKind::kWeapons;
  counter.stockSlot = -1;
  for (int kind = 0; kind < kShopKindCount; ++kind) categoryNames[kind] = TextOfId(kCategoryTexts[kind]);

  // ShowCharacterItems and ShowStock take their icons from these tables, so they are built first.
  icons.BuildIconUVTables(atlas);
  SetActive(false);
  ShowCharacterItems();
  ShowStock();
  ShowArmourStats(nullptr);
  // The shop opens on weapons, which have no category to their left.
  SetShown(categoryLeftCover, true);
  // Nobody on show (an index the roster does not have) has no neighbours either.
  SetShown(memberLeftCover, rosterIndex <= 0 || !unit);
  // With three members, index 2 gives 3 >= 3 and covers the arrow, while index 1 leaves it open.
  SetShown(memberRightCover, static_cast<size_t>(rosterIndex) + 1 >= count || !unit);
  LocalisePanels(loader);
  GWGameSection::Load();
}

// Redraws the goods of the current category. It also drops the stock choice and hides both
// markers, so a caller cannot keep a stock slot chosen across it.
void QuarterMaster::ShowStock() {
  SetShown(memberMarker, false);
  SetShown(shopMarker, false);
  // A null weapon gives the box of dashes, which serves as the empty box for every category.
  ShowWeaponStats(nullptr);
  if (GWTextPanel2D* name = FindPanel(loader, "char_nameB_text_swap01"))
    name->SetTextRef(categoryNames[static_cast<int>(counter.category)].c_str());
  counter.stockSlot = -1;
  // The ninth slot is never drawn: it keeps what its file shows, an empty cell.
  for (int i = 0; i < kSaleSlot; ++i) {
    switch (counter.category) {
      case ShopKind::kWeapons:
        ApplyIconQuad(shopSlots[i], WeaponIcon(icons, counter.stock.weapons[i]));
        break;
      case ShopKind::kEquipment:
        ApplyIconQuad(shopSlots[i], EquipmentIcon(icons, counter.stock.equipment[i]));
        break;
      case ShopKind::kArmour:
        ApplyIconQuad(shopSlots[i], ArmourIcon(icons, counter.stock.armour[i]));
        break;
    }
    // An empty place gets a space, so that the price from the category shown before does not stay
    // on the panel.
    SetPanelText(FindPanel(loader, SlotName(i, "_price_text").c_str()),
                 counter.stock.Has(counter.category, i) ? MoneyText(counter.stock.Value(counter.category, i)) : " ");
  }
}

// Redraws the member's side: money, slot covers, name, portrait, icons and sale prices. Like
// ShowStock it drops the stock choice, so it must not run between choosing a stock slot and
// trading.
void QuarterMaster::ShowCharacterItems() {
  ShowWithChildren(shopMarker, false);
  counter.stockSlot = -1;
  VulmothApp* app = App();
  SetPanelText(FindPanel(loader, "cash_text_char_swap"), MoneyText(app ? MoneyOf(app->counters) : 0));
  const int shown = static_cast<int>(counter.category);
  // Only the two slots of the category on sale stay uncovered, and none do without a unit. This
  // and the money come before the null check below, so they are right even with nobody on show.
  for (int kind = 0; kind < kShopKindCount; ++kind)
    for (int slot = 0; slot < 2; ++slot) SetShown(memberSlotCovers[kind][slot], kind != shown || !unit);
  if (!unit) return;
  SetPanelText(FindPanel(loader, "char_nameA_text_swap01"), unit->GetName());
  ApplyIconQuad(FindSprite(loader, "portraitA_char_swap01"), PortraitIcon(icons, unit->unitTypeId));
  for (int slot = 0; slot < 2; ++slot) {
    const int k = static_cast<int>(ShopKind::kArmour), e = static_cast<int>(ShopKind::kEquipment),
              w = static_cast<int>(ShopKind::kWeapons);
    ApplyIconQuad(memberSlots[k][slot], ArmourIcon(icons, unit->armour[slot]));
    SetPanelText(FindPanel(loader, kMemberPriceNames[k][slot]), SalePrice(unit->armour[slot]));
    ApplyIconQuad(memberSlots[e][slot], EquipmentIcon(icons, unit->equipment[slot]));
    SetPanelText(FindPanel(loader, kMemberPriceNames[e][slot]), SalePrice(unit->equipment[slot]));
    ApplyIconQuad(memberSlots[w][slot], WeaponIcon(icons, unit->weapons[slot]));
    SetPanelText(FindPanel(loader, kMemberPriceNames[w][slot]), SalePrice(unit->weapons[slot]));
  }
}

void QuarterMaster::ShowWeaponStats(const Weapon* weapon) {
  ShowShopBox(loader, WeaponShopBox(weapon, ShopBoxStyle::kQuarterMaster));
}
void QuarterMaster::ShowEquipmentStats(const Equipment* item) {
  ShowShopBox(loader, EquipmentShopBox(item, ShopBoxStyle::kQuarterMaster));
}
void QuarterMaster::ShowArmourStats(const Armour* armour) {
  ShowShopBox(loader, ArmourShopBox(armour, ShopBoxStyle::kQuarterMaster));
}

// Reads the stock arrays without a range check; Choose deals with the sale slot itself and does
// not send it here. An empty place passes null and so clears the box.
void QuarterMaster::ShowStockItem(int slot) {
  switch (counter.category) {
    case ShopKind::kWeapons:
      ShowWeaponStats(counter.stock.weapons[slot]);
      break;
    case ShopKind::kEquipment:
      ShowEquipmentStats(counter.stock.equipment[slot]);
      break;
    case ShopKind::kArmour:
      ShowArmourStats(counter.stock.armour[slot]);
      break;
  }
}

// Puts another member on show; an index outside the roster leaves unit null. The covers on the two
// member arrows are left to the caller.
void QuarterMaster::ShowMember(int32_t index) {
  rosterIndex = index;
  VulmothApp* app = App();
  unit = app && index >= 0 && static_cast<size_t>(index) < app->roster.size()
             ? app->roster[static_cast<size_t>(index)].character
             : nullptr;
  // A slot chosen on the member who went off show must not decide the next deal.
  counter.memberWeapon = counter.memberEquipment = counter.memberArmour = -1;
  ShowCharacterItems();
  ShowArmourStats(nullptr);
  SetShown(memberMarker, false);
}

void QuarterMaster::PressHelp() { ToggleHelp(); }

// Passes the chosen slots' deal to counter, which decides the outcome, then redraws whatever that
// was. A refused deal therefore loses its markers and its stock choice too.
ShopDeal QuarterMaster::Trade() {
  VulmothApp* app = App();
  if (!app) return ShopDeal::kNone;
  const ShopDeal deal = counter.Trade(unit, app->counters);
  // A refusal and a completed deal each have their sound; any other outcome is silent.
  if (deal == ShopDeal::kRefused) app->PlaySound(4);
  if (deal == ShopDeal::kSold || deal == ShopDeal::kBought || deal == ShopDeal::kSwapped) app->PlaySound(1);
  SetShown(memberMarker, false);
  SetShown(shopMarker, false);
  // A deal can change the money, the carried items and the stock, so both sides are drawn again;
  // ShowStock also empties the stat box.
  ShowCharacterItems();
  ShowStock();
  return deal;
}

// Carries out one button's action. The result tells whether the click was used: true even for an
// arrow already at its end, false while help is up or for a button that cannot act now.
bool QuarterMaster::Choose(GWSprite2D* button) {
  VulmothApp* app = App();
  if (!button || !app || HelpShown()) return false;
  const size_t count = app->roster.size();
  if (button == backButton) {
    app->PlaySound(3);
    // The shop takes clicks while it fades out: a second back replaces the first hub.
    Leave(new TeamManagement(), true);
    return true;
  }
  if (button == memberLeft) {
    app->PlaySound(2);
    // At the first member nothing moves, though the click still sounds. After a step left there is
    // a member to the right, so that arrow is uncovered.
    if (rosterIndex > 0) {
      ShowMember(rosterIndex - 1);
      SetShown(memberRightCover, false);
    }
    // Tested after the step, so going from index 1 to 0 covers the arrow at once.
    if (rosterIndex <= 0) SetShown(memberLeftCover, true);
    return true;
  }
  if (button == memberRight) {
    app->PlaySound(2);
    if (static_cast<size_t>(rosterIndex) + 1 < count) {
      ShowMember(rosterIndex + 1);
      SetShown(memberLeftCover, false);
    }
    // Also tested after the step: with three members, going from 1 to 2 gives 3 >= 3 and covers
    // the arrow.
    if (static_cast<size_t>(rosterIndex) + 1 >= count) SetShown(memberRightCover, true);
    return true;
  }
  if (button == categoryLeft || button == categoryRight) {
    app->PlaySound(2);
    const bool left = button == categoryLeft;
    // Redraws only when the category really changed; the opposite arrow then opens, since there is
    // a category to go back to.
    if (counter.StepCategory(left ? -1 : +1)) {
      ShowStock();
      ShowCharacterItems();
      SetShown(left ? categoryRightCover : categoryLeftCover, false);
    }
    const int at = static_cast<int>(counter.category);
    if (left && at == 0) SetShown(categoryLeftCover, true);
    if (!left && at == kShopKindCount - 1) SetShown(categoryRightCover, true);
    return true;
  }
  for (int i = 0; i < kShopSlotCount; ++i) {
    if (button != shopSlots[i]) continue;
    app->PlaySound(3);
    MarkButton(shopMarker, nullptr, button);
    // The sale slot has no stock behind it, so it is recorded directly instead of through
    // ChooseStockSlot, and the box is emptied.
    if (i == kSaleSlot) {
      counter.stockSlot = i;
      ShowWeaponStats(nullptr);
    } else if (counter.ChooseStockSlot(i)) {
      ShowStockItem(i);
    } else {
      // The choice was turned down: the box still follows the click, but the marker placed above
      // is taken away again.
      ShowStockItem(i);
      SetShown(shopMarker, false);
    }
    return true;
  }
  // Only the two slots of the category on sale are tested; a click on another kind's slot falls
  // through to false.
  const int kind = static_cast<int>(counter.category);
  for (int slot = 0; slot < 2; ++slot) {
    if (button != memberSlots[kind][slot] || !unit) continue;
    app->PlaySound(3);
    MarkButton(memberMarker, nullptr, button);
    switch (counter.category) {
      case ShopKind::kWeapons:
        ShowWeaponStats(unit->weapons[slot]);
        break;
      case ShopKind::kEquipment:
        ShowEquipmentStats(unit->equipment[slot]);
        break;
      case ShopKind::kArmour:
        ShowArmourStats(unit->armour[slot]);
        break;
    }
    // Called whether or not the slot holds an item, so an empty slot is passed on as well.
    counter.ChooseMemberSlot(slot);
    return true;
  }
  return false;
}

bool QuarterMaster::Update() {
  // A child section gets the input first, and what it handles is cleared so that the shop does not
  // act on it too.
  if (childSection && childSection->Update()) {
    ClearInput();
    return true;
  }
  GlimmerwickFramework::GWGameApp* app = GlimmerwickFramework::GWGameApp::Get();
  const uint32_t pointerButton = app ? app->pointerEvent.button : 0;
  // Once the pass has begun, every path below must reach EndPickPass, which is why the results are
  // gathered in handled instead of returned early.
  if (!BeginPickPass()) return false;
  bool handled = false;
  // Tested before HelpShown, so the same button that opens the help can close it while all else is
  // blocked.
  if (ColourPicked(255, kHelpGreen, 255)) {
    PressHelp();
    handled = true;
  } else if (!HelpShown()) {
    // Button 2 makes the deal wherever the pointer is; no sprite has to be picked.
    if (pointerButton == 2) {
      Trade();
      handled = true;
    } else {
      // The order is the priority: the first picked sprite goes to Choose and the search ends,
      // even if Choose refuses it. The slots of all categories are listed, and Choose sorts out
      // those not on sale.
      std::vector<GWSprite2D*> order = {backButton, memberLeft, memberRight, categoryLeft, categoryRight};
      order.insert(order.end(), std::begin(shopSlots), std::end(shopSlots));
      for (auto& pair : memberSlots) order.insert(order.end(), std::begin(pair), std::end(pair));
      for (GWSprite2D* b : order)
        if (b && GWEntity::IsPicked(b)) {
          handled = Choose(b);
          break;
        }
    }
  }
  EndPickPass();
  return handled;
}

}  // namespace Vulmoth
