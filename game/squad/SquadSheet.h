// What the squad screens that show units and items share beyond their frame: finding their
// panels and sprites, writing a figure on a panel, the icon atlas they cut portraits and
// item icons from, and the icons of a unit's six item slots.
#pragma once
#include <string>

#include "game/squad/IconAtlas.h"
#include "game/squad/ItemSheets.h"

namespace GlimmerwickGfx {
class AssetLoaderClass;
class GWSprite2D;
class GWTextPanel2D;
class GWTexture;
}  // namespace GlimmerwickGfx

namespace Vulmoth {

class Armour;
class Equipment;
class Weapon;

GlimmerwickGfx::GWTextPanel2D* FindPanel(GlimmerwickGfx::AssetLoaderClass& loader, const char* name);
GlimmerwickGfx::GWSprite2D* FindSprite(GlimmerwickGfx::AssetLoaderClass& loader, const char* name);
// The panel shows a copy of the text; nothing without a panel.
void SetPanelText(GlimmerwickGfx::GWTextPanel2D* panel, const std::string& text);

// The icon atlas made through the loader from its file-name entry (193).
GlimmerwickGfx::GWTexture* CreateIconAtlas(GlimmerwickGfx::AssetLoaderClass& loader);
// The sprite's material draws the atlas.
void UseAtlas(GlimmerwickGfx::GWSprite2D* sprite, GlimmerwickGfx::GWTexture* atlas);

// The cell of an item (its id in the tables), or of an empty slot for none.
const IconUVQuad& WeaponIcon(const IconUVTables& icons, const Weapon* weapon);
const IconUVQuad& EquipmentIcon(const IconUVTables& icons, const Equipment* item);
const IconUVQuad& ArmourIcon(const IconUVTables& icons, const Armour* armour);
const IconUVQuad& PortraitIcon(const IconUVTables& icons, int32_t unitTypeId);

// The level-up and recruit sheets' skill value panels, skills 0 to 9 in order, and their
// labels (the derived values' and the skills') by text id.
extern const char* const kMemberSheetSkillNumbers[10];
void ShowMemberSheetLabels(GlimmerwickGfx::AssetLoaderClass& loader);

// The shop's and the trade screen's stat box ("trade_statbox_name", "trade_statbox_ap_num",
// "trade_statbox_damage_num", "trade_statbox_range_hit_num", "trade_statbox_range_dam_num",
// "trade_statbox_armor_num" and "description_boxA_text_char_swap").
void ShowShopBox(GlimmerwickGfx::AssetLoaderClass& loader, const ShopBox& box);

}  // namespace Vulmoth
