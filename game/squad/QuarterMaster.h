// The quartermaster's shop between missions: one squad member at a time with its two
// weapon, two equipment and two armour slots, and the shop's stock of the category on
// show (weapons, equipment or armour), which the level file names. A member's slot and a
// shop slot are chosen with left clicks; a right click then buys into an empty slot,
// swaps a carried item (sold for half its value) for the shop's, or sells through the
// shop's ninth slot, for the campaign's money. The shop always leads back to a new team
// management hub.
#pragma once
#include <cstdint>
#include <string>

#include "game/squad/IconAtlas.h"
#include "game/squad/ShopCounter.h"
#include "game/squad/SquadScreen.h"

namespace GlimmerwickGfx {
class GWTexture;
}

namespace Vulmoth {

class Armour;
class Character;
class Equipment;
class Weapon;

class QuarterMaster : public SquadScreen {
 public:
  // Pick colours (green bytes of (255, green, 0); the help button and the shop slots are
  // (255, green, 255)).
  static constexpr uint8_t kBackGreen = 0;
  static constexpr uint8_t kHelpGreen = 18;
  static constexpr uint8_t kMemberLeftGreen = 26;
  static constexpr uint8_t kMemberRightGreen = 28;
  static constexpr uint8_t kCategoryLeftGreen = 30;
  static constexpr uint8_t kCategoryRightGreen = 32;
  static constexpr uint8_t kWeaponGreens[2] = {2, 4};
  static constexpr uint8_t kEquipmentGreens[2] = {18, 20};
  static constexpr uint8_t kArmourGreens[2] = {10, 12};
  static constexpr uint8_t kFirstSlotGreen = 0;  // shop slot i: 2i

  // Section "QUARTERMASTER" for the member at that roster index; its three text materials.
  explicit QuarterMaster(int32_t rosterIndex);

  // The nodes, the member, the stock from the level file, the icon cells and the covers.
  void Load() override;
  // Clicks only: the help button, then (help hidden) a right click's deal or a left
  // click's choice.
  bool Update() override;

  // The shop side: the category's name, its items and prices.
  void ShowStock();
  // The member side: money, name, portrait, items and what each sells for; only the slots
  // of the category on show can be chosen.
  void ShowCharacterItems();
  // The stat box; none clears it.
  void ShowWeaponStats(const Weapon* weapon);
  void ShowEquipmentStats(const Equipment* item);
  void ShowArmourStats(const Armour* armour);
  // A press of the help button.
  void PressHelp();
  // A left click on that button (help hidden); false for one that is no choice now.
  bool Choose(GlimmerwickGfx::GWSprite2D* button);
  // The right click: the deal of the chosen slots, with its sound.
  ShopDeal Trade();

  int32_t rosterIndex = 0;
  Character* unit = nullptr;  // the roster's; not owned
  ShopCounter counter;
  std::string categoryNames[kShopKindCount];
  IconUVTables icons;
  GlimmerwickGfx::GWTexture* atlas = nullptr;
  GlimmerwickGfx::GWFixedMaterial* apTextMaterial = nullptr;   // "APTextMat"
  GlimmerwickGfx::GWFixedMaterial* hpTextMaterial = nullptr;   // "HPTextMat"
  GlimmerwickGfx::GWFixedMaterial* sanTextMaterial = nullptr;  // "SANText"
  GlimmerwickGfx::GWSprite2D* backButton = nullptr;
  GlimmerwickGfx::GWSprite2D* memberLeft = nullptr;
  GlimmerwickGfx::GWSprite2D* memberRight = nullptr;
  GlimmerwickGfx::GWSprite2D* categoryLeft = nullptr;
  GlimmerwickGfx::GWSprite2D* categoryRight = nullptr;
  // The member's slots by kind (ShopKind order) and slot.
  GlimmerwickGfx::GWSprite2D* memberSlots[kShopKindCount][2] = {};
  GlimmerwickGfx::GWSprite2D* memberSlotCovers[kShopKindCount][2] = {};
  GlimmerwickGfx::GWSprite2D* shopSlots[kShopSlotCount] = {};
  GlimmerwickGfx::GWSprite2D* memberLeftCover = nullptr;
  GlimmerwickGfx::GWSprite2D* memberRightCover = nullptr;
  GlimmerwickGfx::GWSprite2D* categoryLeftCover = nullptr;
  GlimmerwickGfx::GWSprite2D* categoryRightCover = nullptr;
  GlimmerwickGfx::GWNode* memberMarker = nullptr;  // "object_select"
  GlimmerwickGfx::GWNode* shopMarker = nullptr;    // "object_select01"

 private:
  // The member at that index is on show; the choices of its slots are let go.
  void ShowMember(int32_t index);
  // The stat box of the shop slot's item of the category on show.
  void ShowStockItem(int slot);
};

}  // namespace Vulmoth
