// The squad sheets' shared pieces.
#include "game/squad/SquadSheet.h"

#include "engine/framework/GWFileDatabase.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/gfx/GWTexture.h"
#include "engine/gfx/GWTypeId.h"
#include "game/units/Armour.h"
#include "game/units/Equipment.h"
#include "game/units/Weapon.h"

using namespace GlimmerwickGfx;

namespace Vulmoth {

namespace {
// Finds named nodes through an asset loader, writes text on them and picks cells of the icon
// tables for items and portraits. The finders return null for a missing node and the writers pass
// over null, so a sheet whose layout lacks a panel still shows the rest. Icon lookups turn an
// absent item into id 0, and a shared bounds check sends ids outside a table to that same cell.
// Nothing is remembered between calls.
constexpr uint32_t kAtlasFileId = 193;

// An id outside its table shows the empty slot's cell.
template <size_t N>
const IconUVQuad& Cell(const IconUVQuad (&cells)[N], uint32_t id) {
  // In a table of 20 cells, id 19 gives the last one and id 20 gives cell 0 instead of reading
  // past the end. N comes from the array's type, so a table that grows needs no change here.
  return cells[id < N ? id : 0];
}
}  // namespace

GWTextPanel2D* FindPanel(AssetLoaderClass& loader, const char* name) {
  // The cast turns an asset of another class, or none at all, into null, so callers must test the
  // result.
  return dynamic_cast<GWTextPanel2D*>(loader.FindAsset(GW_TYPE_TEXT_PANEL_2D, name));
}

GWSprite2D* FindSprite(AssetLoaderClass& loader, const char* name) {
  return dynamic_cast<GWSprite2D*>(loader.FindAsset(GW_TYPE_SPRITE_2D, name));
}

void SetPanelText(GWTextPanel2D* panel, const std::string& text) {
  if (panel) panel->SetText(text.c_str());
}

GWTexture* CreateIconAtlas(AssetLoaderClass& loader) {
  const std::string& file =
      GlimmerwickFramework::GWFileDatabase::GetString(kAtlasFileId, GlimmerwickFramework::GWFileDatabase::GetInstance());
  return dynamic_cast<GWTexture*>(loader.CreateAsset(file.c_str(), GW_TYPE_TEXTURE, false, nullptr));
}

void UseAtlas(GWSprite2D* sprite, GWTexture* atlas) {
  // Unless all three exist, the material keeps the texture it has.
  if (sprite && sprite->material && atlas) sprite->material->SetTexture(0, atlas);
}

const IconUVQuad& WeaponIcon(const IconUVTables& icons, const Weapon* weapon) {
  return Cell(icons.weapons, weapon ? weapon->typeId : 0);
}
const IconUVQuad& EquipmentIcon(const IconUVTables& icons, const Equipment* item) {
  return Cell(icons.equipment, item ? item->kind : 0);
}
const IconUVQuad& ArmourIcon(const IconUVTables& icons, const Armour* armour) {
  return Cell(icons.armour, armour ? armour->armourId : 0);
}
const IconUVQuad& PortraitIcon(const IconUVTables& icons, int32_t unitTypeId) {
  // A negative id is caught before the cast, which would turn -1 into 4294967295.
  return Cell(icons.portraits, unitTypeId >= 0 ? static_cast<uint32_t>(unitTypeId) : 0);
}

// The index is the skill number, so index 4 is the rifle's panel. The strings are lookup keys and
// must match the layout's names, spelling included.
const char* const kMemberSheetSkillNumbers[10] = {
    "artilliary_numbers_text01",       "chemical_pro_num_text01",       "vulmoth_mythos_numbers_text01",
    "firearms_handgun_numbers_text01", "firearms_rifle_numbers_text01", "firearms_shotgun_numbers_text01",
    "firearms_hmg_numbers_text01",     "first_aid_numbers_text01",      "martial_arts_numbers_text01",
    "psychoanalasis_numbers_text01"};

void ShowMemberSheetLabels(AssetLoaderClass& loader) {
  // Each row carries its own panel and text, so the order is free; it differs from that of
  // kMemberSheetSkillNumbers.
  static const struct {
    const char* panel;
    uint32_t textId;
  } labels[] = {
      {"revival_time_text_char_lev", 0x10018}, {"melee_damage_text_char_lev", 0x10032},
      {"spell_power_text_char_lev", 0x10007},  {"armor_bonus_text_char_lev", 0x2005A},
      {"artilliary_text01", 0x10014},          {"chemical_protection_text01", 0x10013},
      {"vulmoth_mythos_text01", 0x10012},      {"firearms_handgun_text01", 0x1000F},
      {"firearms_hmg_text01", 0x1000E},        {"firearms_rifle_text01", 0x1000D},
      {"firearms_shotgun_text01", 0x1000C},    {"first_aid_text01", 0x1000B},
      {"martial_arts_text01", 0x1000A},        {"psychoanalasis_text01", 0x10009},
  };
  for (const auto& l : labels)
    if (GWTextPanel2D* p = FindPanel(loader, l.panel)) p->SetTextRef(TextOfId(l.textId).c_str());
}

void ShowShopBox(AssetLoaderClass& loader, const ShopBox& box) {
  SetPanelText(FindPanel(loader, "trade_statbox_name"), box.name);
  SetPanelText(FindPanel(loader, "trade_statbox_ap_num"), box.ap);
  SetPanelText(FindPanel(loader, "trade_statbox_damage_num"), box.damage);
  SetPanelText(FindPanel(loader, "trade_statbox_range_hit_num"), box.rangeHit);
  SetPanelText(FindPanel(loader, "trade_statbox_range_dam_num"), box.rangeDamage);
  SetPanelText(FindPanel(loader, "trade_statbox_armor_num"), box.armour);
  GWTextPanel2D* description = FindPanel(loader, "description_boxA_text_char_swap");
  // The description is written last, so returning here skips nothing else.
  if (!description) return;
  // Text id 0 means there is no description, and the box's own substitute text is shown.
  if (box.descriptionTextId)
    description->SetTextRef(TextOfId(box.descriptionTextId).c_str());
  else
    description->SetText(box.emptyDescription.c_str());
}


}  // namespace Vulmoth
