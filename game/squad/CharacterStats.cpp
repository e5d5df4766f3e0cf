// The character sheet of a unit in battle.
#include "game/squad/CharacterStats.h"

#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWList.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/gfx/GWTexture.h"
#include "engine/gfx/GWTypeId.h"
#include "game/battle/Level.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/frontend/FrontEnd.h"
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

constexpr float kLeaveSpeed = 8.0f;

void SetShown(GWNode* node, bool shown) {
  if (!node) return;
  if (shown)
    node->nodeFlags &= ~GW_NODE_HIDDEN;
  else
    node->nodeFlags |= GW_NODE_HIDDEN;
}

struct Label {
  const char* panel;
  uint32_t textId;
};
// Load passes each pair to ShowText once; these captions do not depend on the unit. Three armour
// captions share the id 0x2005A, so a change to that text shows in all three.
const Label kLabels[] = {
    {"weapon_txt_char_stats", 0x20057},    {"equip_txt_char_stats", 0x20059},
    {"armor_txt_char_stats", 0x2005A},     {"skills_text_char_stats", 0x10008},
    {"revival_time_text", 0x10018},        {"melee_damage_text", 0x10032},
    {"spell_power_text", 0x10007},         {"armor_bonus_text", 0x2005A},
    {"artilliary_text", 0x10014},          {"chemical_protection_text", 0x10013},
    {"vulmoth_mythos_text", 0x10012},      {"firearms_handgun_text", 0x1000F},
    {"firearms_hmg_text", 0x1000E},        {"firearms_rifle_text", 0x1000D},
    {"firearms_shotgun_text", 0x1000C},    {"first_aid_text", 0x1000B},
    {"martial_arts_text", 0x1000A},        {"psychoanalasis_text", 0x10009},
    {"statbox_damage", 0x1003A},           {"statbox_armor", 0x2005A},
    {"statbox_ap", 0x1003D},
};

// The skill panels by the skill whose name they carry.
const struct {
  // The skill is an index into the unit's skills array, so the rows may stand in any order, unlike
  // a list matched by position.
  const char* panel;
  int skill;
} kSkillPanels[] = {
    {"artilliary_numbers_text", Character::kArtilleryStrikeSkill},
    {"chemical_pro_num_text", Character::kChemicalProtectionSkill},
    {"vulmoth_mythos_numbers_text", Character::kVulmothMythosSkill},
    {"firearms_handgun_numbers_text", Character::kFirearmHandgunSkill},
    {"firearms_rifle_numbers_text", Character::kFirearmRifleSkill},
    {"firearms_shotgun_numbers_text", Character::kFirearmShotgunSkill},
    {"firearms_hmg_numbers_text", Character::kFirearmHMGSkill},
    {"first_aid_numbers_text", Character::kFirstAidSkill},
    {"martial_arts_numbers_text", Character::kMartialArtsSkill},
    {"psychoanalasis_numbers_text", Character::kPsychoanalysisSkill},
};

// Blanked by ShowCharacter when there is no unit. The skill numbers are not listed here because
// kSkillPanels already names them.
const char* const kSheetPanels[] = {"name_char_stats",        "HP_numbers_char_stats",  "AP_numbers_char_stats",
                                    "DEX_numbers_char_stats", "INT_numbers_char_stats", "STR_numbers_char_stats",
                                    "POW_numbers_char_stats", "SAN_numbers_char_stats", "revival_time_numbers",
                                    "armor_bonus_numbers",    "melee_damage_numbers",   "spell_pow_numbers"};

// If either is missing the panel keeps the material it has, so a colour the interface lacks does
// no harm.
void UseMaterial(GWTextPanel2D* panel, GWFixedMaterial* material) {
  if (panel && material) panel->SetMaterial(material);
}

}  // namespace

// Keep is paired with Release in the destructor. In between, battle_.Get() gives the level or
// null, and the methods that use it test for null.
CharacterStats::CharacterStats() : SquadScreen("STATS") { battle_.Keep(); }

// Release is told where the screen is heading, which is the battle itself or, without one, the
// main menu.
CharacterStats::~CharacterStats() { battle_.Release(nextSection); }

// The battle is handed back when the leave animation reports event 3, and only if it is the
// section coming next. The test for a null nextSection matters: without it, no next section and no
// battle would compare equal. The hand-back comes before the base class handles the same event.
uint32_t CharacterStats::OnAnimationNotify(uint32_t startTime, uint32_t time, uint32_t event, GWAnimationSet* set) {
  if (event == 3 && set == leaveAnimation && nextSection && nextSection == static_cast<GWGameSection*>(battle_.Get()))
    battle_.HandBack();
  return SquadScreen::OnAnimationNotify(startTime, time, event, set);
}

// Without a level the count is 0, which the arrow code treats like an empty list.
uint32_t CharacterStats::UnitCount() const {
  const Level* level = battle_.Get();
  return level ? level->allUnits.count : 0;
}

// Assets come first because the lookups that follow search the loader. Then the unit is chosen,
// the atlas and its cells are prepared, and only then does ShowCharacter fill the sheet from all
// of them.
void CharacterStats::Load() {
  LoadAssets({288, 100, 128, 129, 287});
  FindFadeNodes();
  SetUpHelp("help_dummy_stats", "help_button_stats", kHelpGreen,
            {{"HELP_CS_CORE", 0x10179},
             {"HELP_CS_EQUIP", 0x10178},
             {"HELP_CS_STATS", 0x10175},
             {"HELP_CS_CHARACTER", 0x1017A},
             {"HELP_CS_GEN", 0x10177},
             {"HELP_CS_SKILLS", 0x10176},
             {"HELP_CS_BACK", 0x1017B}});
  backButton = Button("back_button_char_stats", kBackGreen);
  for (const Label& l : kLabels) ShowText(FindPanel(loader, l.panel), l.textId);

  // The battle's interface lends its colours.
  Level* level = battle_.Get();
  LevelCharacterHUD* hud = level ? level->hud : nullptr;
  // Without an interface these panels keep the materials they were loaded with.
  if (hud) {
    UseMaterial(FindPanel(loader, "HP_numbers_char_stats"), hud->healthColour);
    UseMaterial(FindPanel(loader, "AP_numbers_char_stats"), hud->apColour);
    UseMaterial(FindPanel(loader, "statbox_ap_num"), hud->apColour);
    UseMaterial(FindPanel(loader, "SAN_numbers_char_stats"), hud->sanityColour);
  }
  for (const char* name : {"object_select01", "object_select02", "object_select03"})
    SetShown(GWNode::AsNode(loader.FindAsset(GW_TYPE_SPRITE_2D, name)), false);
  // The other three markers are hidden for good; this one is kept, and MarkButton moves it to the
  // slot whose figures are in the box.
  selectMarker = GWNode::AsNode(loader.FindAsset(GW_TYPE_SPRITE_2D, "object_select"));
  // Slot numbers start at 0 but asset names at 01: slot 0 finds "weapon01_button_char_stats" and
  // slot 1 "weapon02_button_char_stats". The pick colours use the same slot index.
  for (int slot = 0; slot < 2; ++slot) {
    const std::string n = "0" + std::to_string(slot + 1);
    weaponSlots[slot] = Button(("weapon" + n + "_button_char_stats").c_str(), kWeaponGreens[slot]);
    equipmentSlots[slot] = Button(("equipment" + n + "_button_char_stats").c_str(), kEquipmentGreens[slot]);
    armourSlots[slot] = Button(("armor" + n + "_button_char_stats").c_str(), kArmourGreens[slot]);
  }
  leftArrow = Button("left_button_char_stats", kLeftGreen);
  rightArrow = Button("right_button_char_stats", kRightGreen);
  leftCover = MakeCover(leftArrow);
  rightCover = MakeCover(rightArrow);

  // The unit the interface has selected, where the battle's list of all units has it;
  // else the list's first unit, and nobody for an empty list.
  unitIndex = 0;
  Character* selected = hud ? hud->selectedUnit : nullptr;
  uint32_t i = 0;
  // The index is counted along with the nodes because the arrows step by index. If the selected
  // unit is third, i is 2 when it matches; with no match unitIndex stays 0.
  for (const GWList::Node* n = level ? level->allUnits.head : nullptr; n; n = n->next, ++i)
    if (n->element == selected) unitIndex = i;
  unit = level ? static_cast<Character*>(level->allUnits.Get(unitIndex)) : nullptr;

  atlas = CreateIconAtlas(loader);
  UseAtlas(FindSprite(loader, "portrait_char_stats"), atlas);
  // The slot sprites need the atlas as their texture, since the quads ShowCharacter applies are
  // cells within it.
  for (int slot = 0; slot < 2; ++slot)
    for (GWSprite2D* s : {weaponSlots[slot], equipmentSlots[slot], armourSlots[slot]}) UseAtlas(s, atlas);
  SetActive(false);
  // Has to come before ShowCharacter, which looks up the portrait and slot icons in these tables.
  icons.BuildIconUVTables(atlas);
  ShowCharacter();
  const uint32_t count = UnitCount();
  if (unitIndex == 0) {
    SetShown(leftCover, true);
    if (count == 0) SetShown(rightCover, true);
  } else if (unitIndex + 1 >= count) {
    // The last unit has no right neighbour: with four units, index 3 gives 3 + 1, which reaches
    // the count.
    SetShown(rightCover, true);
  }
  LocalisePanels(loader);
  GWGameSection::Load();
}

void CharacterStats::ShowCharacter() {
  Character* u = unit;
  // Everything below reads through the unit, so an absent one gets blank text and returns here.
  if (!u) {
    for (const char* n : kSheetPanels) SetPanelText(FindPanel(loader, n), "");
    for (const auto& s : kSkillPanels) SetPanelText(FindPanel(loader, s.panel), "");
    return;
  }
  SetPanelText(FindPanel(loader, "name_char_stats"), u->GetName());
  SetPanelText(FindPanel(loader, "HP_numbers_char_stats"), PairText(u->HP, u->MaxHP, "/"));
  SetPanelText(FindPanel(loader, "AP_numbers_char_stats"), PairText(Character::GetAP(u), Character::GetMaxAP(u), "/"));
  SetPanelText(FindPanel(loader, "DEX_numbers_char_stats"), NumberText(u->DEX));
  SetPanelText(FindPanel(loader, "INT_numbers_char_stats"), NumberText(u->INT));
  SetPanelText(FindPanel(loader, "STR_numbers_char_stats"), NumberText(u->STR));
  SetPanelText(FindPanel(loader, "POW_numbers_char_stats"), NumberText(u->POW));
  // Only units on the player's side have their sanity shown; others get a dash. The upper figure
  // is not stored but worked out from POW, so it follows a change of POW.
  SetPanelText(FindPanel(loader, "SAN_numbers_char_stats"),
               Character::IsPlayerSide(u) ? PairText(u->SAN, FullSanity(u->POW), "/") : "-");
  SetPanelText(FindPanel(loader, "revival_time_numbers"), NumberText(Character::GetRevivalTime(u)));
  SetPanelText(FindPanel(loader, "armor_bonus_numbers"), NumberText(Character::GetArmour(u)));
  int32_t lo = 0, hi = 0;
  Character::GetMeleeDamageBonus(u, lo, hi);
  // A dash separates the two ends of a range, while the slash above separates a current value from
  // its maximum.
  SetPanelText(FindPanel(loader, "melee_damage_numbers"), PairText(lo, hi, " - "));
  Character::GetSpellPowerBonus(u, lo, hi);
  SetPanelText(FindPanel(loader, "spell_pow_numbers"), PairText(lo, hi, " - "));
  for (const auto& s : kSkillPanels) SetPanelText(FindPanel(loader, s.panel), NumberText(u->skills[s.skill]));

  // All six slots are set for each unit, empty ones included, so that stepping to another unit
  // replaces the icons of the one before.
  for (int slot = 0; slot < 2; ++slot) {
    ApplyIconQuad(armourSlots[slot], ArmourIcon(icons, u->armour[slot]));
    ApplyIconQuad(equipmentSlots[slot], EquipmentIcon(icons, u->equipment[slot]));
    ApplyIconQuad(weaponSlots[slot], WeaponIcon(icons, u->weapons[slot]));
  }
  ApplyIconQuad(FindSprite(loader, "portrait_char_stats"), PortraitIcon(icons, u->unitTypeId));
  // The first weapon's figures; a unit without weapons keeps the box as it was.
  for (int slot = 0; slot < 2; ++slot) {
    // With slot 0 empty and slot 1 filled, the second weapon is marked and shown. The break below
    // keeps a second weapon from overwriting the first one's figures.
    if (!u->weapons[slot]) continue;
    MarkButton(selectMarker, nullptr, weaponSlots[slot]);
    ShowWeaponStats(u->weapons[slot]);
    break;
  }
}

namespace {
// All eight panels are written for any kind of item, so going from a weapon to armour leaves none
// of the weapon's figures behind.
void ShowSheetBox(AssetLoaderClass& loader, const SheetBox& box) {
  SetPanelText(FindPanel(loader, "statbox_ap_num"), box.ap);
  SetPanelText(FindPanel(loader, "statbox_name"), box.name);
  SetPanelText(FindPanel(loader, "statbox_damage_num"), box.damage);
  SetPanelText(FindPanel(loader, "statbox_range_hit_num"), box.rangeHit);
  SetPanelText(FindPanel(loader, "statbox_range_dam_num"), box.rangeDamage);
  SetPanelText(FindPanel(loader, "statbox_san_num"), box.san);
  SetPanelText(FindPanel(loader, "statbox_armor_num"), box.armour);
  SetPanelText(FindPanel(loader, "statbox_san_heal_num"), box.sanHeal);
}
}  // namespace

// Weapon and equipment figures are made for the unit holding them, so unit has to be set before
// this is called; armour figures need only the armour.
void CharacterStats::ShowWeaponStats(const Weapon* weapon) { ShowSheetBox(loader, WeaponSheetBox(unit, weapon)); }
void CharacterStats::ShowEquipmentStats(const Equipment* item) {
  ShowSheetBox(loader, EquipmentSheetBox(unit, item));
}
void CharacterStats::ShowArmourStats(const Armour* armour) { ShowSheetBox(loader, ArmourSheetBox(armour)); }

void CharacterStats::PressHelp() { ToggleHelp(); }

// Does no range check of its own: the arrows pass a neighbour they have already found to be in the
// list. The unit is replaced before ShowCharacter, which reads it from the field.
void CharacterStats::ShowUnitAt(uint32_t index) {
  unitIndex = index;
  const Level* level = battle_.Get();
  unit = level ? static_cast<Character*>(level->allUnits.Get(unitIndex)) : nullptr;
  ShowCharacter();
}

// While the help overlay is shown every button is refused, here as well as in Update, so a direct
// call cannot get past it.
bool CharacterStats::Choose(GWSprite2D* button) {
  VulmothApp* app = App();
  if (!button || !app || HelpShown()) return false;
  for (int slot = 0; slot < 2; ++slot) {
    if (button == weaponSlots[slot] || button == equipmentSlots[slot] || button == armourSlots[slot]) {
      app->PlaySound(3);
      // A slot click counts as handled even with no unit or an empty slot: the sound plays, and
      // the marker and the box stay on the last item shown.
      if (!unit) return true;
      if (button == weaponSlots[slot] && unit->weapons[slot]) {
        MarkButton(selectMarker, nullptr, button);
        ShowWeaponStats(unit->weapons[slot]);
      } else if (button == equipmentSlots[slot] && unit->equipment[slot]) {
        MarkButton(selectMarker, nullptr, button);
        ShowEquipmentStats(unit->equipment[slot]);
      } else if (button == armourSlots[slot] && unit->armour[slot]) {
        MarkButton(selectMarker, nullptr, button);
        ShowArmourStats(unit->armour[slot]);
      }
      return true;
    }
  }
  if (button == backButton) {
    app->PlaySound(3);
    // Set before Leave, so that the speed is already in place when leaving starts.
    leaveSpeed = kLeaveSpeed;
    // Without a battle to go back to, the way out is the main menu.
    GWGameSection* battle = battle_.Get();
    // The battle is an existing section being returned to, while the menu is made new.
    // OnAnimationNotify later tells the two apart by comparing nextSection with the battle.
    Leave(battle ? battle : new FrontEnd());
    return true;
  }
  const uint32_t count = UnitCount();
  if (button == leftArrow) {
    app->PlaySound(2);
    // The index is unsigned, so stepping left from 0 would wrap to a huge value; this test
    // prevents it.
    if (unitIndex != 0) {
      ShowUnitAt(unitIndex - 1);
      SetShown(rightCover, false);
    }
    if (unitIndex == 0) SetShown(leftCover, true);
    return true;
  }
  if (button == rightArrow) {
    app->PlaySound(2);
    // The count is tested first because 0 - 1 would wrap to 4294967295 and let the step through on
    // an empty list. With three units, index 1 is below 2 and moves to 2.
    if (count > 0 && unitIndex < count - 1) {
      ShowUnitAt(unitIndex + 1);
      SetShown(leftCover, false);
    }
    // Written as an addition so that it also holds for a count of 0, where the cover is shown.
    if (unitIndex + 1 >= count) SetShown(rightCover, true);
    return true;
  }
  return false;
}

bool CharacterStats::Update() {
  // If the child section used the input, it is cleared, so the same click does not also reach the
  // sheet underneath.
  if (childSection && childSection->Update()) {
    ClearInput();
    return true;
  }
  if (!BeginPickPass()) return false;
  bool handled = false;
  // The help button is tested whether or not the overlay is up, because pressing it is also how
  // the overlay is closed.
  if (ColourPicked(255, kHelpGreen, 0)) {
    PressHelp();
    handled = true;
  } else if (!HelpShown()) {
    for (GWSprite2D* b : {weaponSlots[0], weaponSlots[1], equipmentSlots[0], equipmentSlots[1], armourSlots[0],
                          armourSlots[1], backButton, leftArrow, rightArrow})
      if (b && GWEntity::IsPicked(b)) {
        handled = Choose(b);
        break;
      }
  }
  // Reached from every branch after BeginPickPass succeeded, including a click that hit nothing or
  // was ignored because of the help overlay.
  EndPickPass();
  return handled;
}

}  // namespace Vulmoth
