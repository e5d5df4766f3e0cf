// The level-up screen.
#include "game/squad/CharacterLevelUp.h"

#include <iterator>
#include <vector>

#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/gfx/GWTexture.h"
#include "engine/gfx/GWTypeId.h"
#include "game/frontend/ScreenParts.h"
#include "game/shell/VulmothApp.h"
#include "game/squad/ItemSheets.h"
#include "game/squad/SquadSheet.h"
#include "game/units/Character.h"

using namespace GlimmerwickGfx;

namespace Vulmoth {

namespace {

// Runs the screen on which experience is spent on a squad member's stats and skills. Update finds
// the clicked button and hands it to Choose, which changes the sheet or the shown member and then
// has RefreshPanel rewrite the figures. The sheet keeps what this visit has spent, and the
// campaign counters are charged only when the confirm box is ticked. Until then Render shows the
// pool less that spending. Load must have found the panels, buttons and markers before a member
// can be shown.
constexpr uint32_t kCostText = 0x10000;
constexpr uint32_t kFullText = 0x10033;
constexpr uint32_t kTextMaterialFlags = 0x21;

const char* const kStatButtons[5] = {"HP_button_char_lev", "INT_button_char_lev", "STR_button_char_lev",
                                     "POW_button_char_lev", "DEX_button_char_lev"};
const uint8_t kStatGreens[5] = {CharacterLevelUp::kHPGreen, CharacterLevelUp::kINTGreen, CharacterLevelUp::kSTRGreen,
                                CharacterLevelUp::kPOWGreen, CharacterLevelUp::kDEXGreen};
// Shares its index with the two tables above: button i, its green value and the stat it picks must
// stay in the same order.
const LevelUpStat kStats[5] = {LevelUpStat::kMaxHP, LevelUpStat::kINT, LevelUpStat::kSTR, LevelUpStat::kPOW,
                               LevelUpStat::kDEX};

// The position here is the skill's index in the roster entry's skillCurrent and in the sheet's
// number panels, so reordering the names would make a button raise another skill.
const char* const kSkillButtons[kProgressionSkillCount] = {
    "artilliary_button_char_lev", "chem_protect_button_char_lev", "vulmoth_mythos_button_char_lev",
    "handgun_button_char_lev",    "rifle_button_char_lev",        "shotgun_button_char_lev",
    "hmg_button_char_lev",        "first_aid_button_char_lev",    "martial_arts_button_char_lev",
    "psycho_button_char_lev"};
void Hide(GWNode* node) {
  if (node) node->nodeFlags |= GW_NODE_HIDDEN;
}
void SetShown(GWNode* node, bool shown) {
  if (!node) return;
  if (shown)
    node->nodeFlags &= ~GW_NODE_HIDDEN;
  else
    node->nodeFlags |= GW_NODE_HIDDEN;
}

// The pool before this visit's spending is taken off; callers that want what is left subtract
// sheet.spent() themselves.
int32_t Pool() { return App() ? ExperiencePool(App()->counters) : 0; }

}  // namespace

// The text materials are made here because Load hands them to the panels.
CharacterLevelUp::CharacterLevelUp() : SquadScreen("LEVEL_UP") {
  apTextMaterial = Tint(MakeTextMaterial("APTextMat", 0, 0, 0, 1, kTextMaterialFlags), kAPTextColour);
  if (apTextMaterial) apTextMaterial->name = "APText";
  hpTextMaterial = Tint(MakeTextMaterial("HPTextMat", 0, 0, 0, 1, kTextMaterialFlags), kHPTextColour);
  if (hpTextMaterial) hpTextMaterial->name = "HPText";
  xpTextMaterial = MakeTextMaterial("XPTextMat", 1, 0, 0, 1, kTextMaterialFlags);
}

// Sanity is brought into line once, when the screen goes, so it covers every power change made
// during the visit. The application may already be gone by then, hence the check.
CharacterLevelUp::~CharacterLevelUp() {
  if (App()) SanityFollowsPower(App()->roster);
}

// Null for an index outside the roster or an entry without a unit. The pointer goes into the
// roster's vector, so it must be fetched again after entries are added or removed.
RosterEntry* CharacterLevelUp::ShownEntry() const {
  VulmothApp* app = App();
  if (!app || selectedIndex < 0 || static_cast<size_t>(selectedIndex) >= app->roster.size()) return nullptr;
  RosterEntry* e = &app->roster[static_cast<size_t>(selectedIndex)];
  return e->character ? e : nullptr;
}

void CharacterLevelUp::Load() {
  // Starting from fresh tables keeps a second Load from adding to the contents of the first.
  tables = ProgressionTables();
  tables.Load();
  LoadAssets({288, 172, 96, 128, 129, 287});
  FindFadeNodes();
  SetPanelText(FindPanel(loader, "XP_numbers_text"), NumberText(Pool()));
  GWTextPanel2D* spent = FindPanel(loader, "XP_numbers_text01");
  if (spent) spent->SetMaterial(xpTextMaterial);
  SetPanelText(spent, "0");

  SetUpHelp("help_dummy_uc", "help_button_uc", kHelpGreen,
            {{"HELP_UC_XP_AVAILABLE", 0x20092},
             {"HELP_UC_UNIT_SELECT", 0x20093},
             {"HELP_UC_INCREMENT", 0x20094},
             {"HELP_UC_GENERATED_STATS_TEXT", 0x20095},
             {"HELP_UC_CORE_STATS_SKILL_TEXT", 0x20097},
             {"HELP_UC_BACK_BUTTON", 0x20098}});
  SetUpConfirmBox(kConfirmTickGreen, kConfirmCrossGreen);
  plusButton = Button("plus_button_char_lev", kPlusGreen);
  minusButton = Button("minus_button_char_lev", kMinusGreen);
  backButton = Button("back_button_char_lev", kBackGreen);
  for (int i = 0; i < 5; ++i) statButtons[i] = Button(kStatButtons[i], kStatGreens[i]);
  leftButton = Button("left_button_char_lev", kLeftGreen);
  rightButton = Button("right_button_char_lev", kRightGreen);
  // Skill greens go up in twos from the first: skill 0 gets kFirstSkillGreen, skill 3 gets
  // kFirstSkillGreen + 6. Other buttons' greens must stay clear of these values.
  for (int k = 0; k < kProgressionSkillCount; ++k)
    skillButtons[k] = Button(kSkillButtons[k], static_cast<uint8_t>(kFirstSkillGreen + 2 * k));
  for (const char* name : {"HP_numbers_char_lev", "HP_txt_char_lev"})
    if (GWTextPanel2D* p = FindPanel(loader, name)) p->SetMaterial(hpTextMaterial);
  for (const char* name : {"AP_numbers_char_lev", "AP_txt_char_lev"})
    if (GWTextPanel2D* p = FindPanel(loader, name)) p->SetMaterial(apTextMaterial);
  ShowMemberSheetLabels(loader);
  SetPanelText(FindPanel(loader, "XP_text"), TextOfId(kCostText));
  // Covers are built from their buttons, so the buttons must have been found by now.
  plusCover = MakeCover(plusButton);
  leftCover = MakeCover(leftButton);
  rightCover = MakeCover(rightButton);

  // All four selection frames start hidden; the last two then serve as the stat and skill markers.
  for (const char* name : {"object_select", "object_select01", "object_select02", "object_select03"})
    Hide(GWNode::AsNode(loader.FindAsset(GW_TYPE_SPRITE_2D, name)));
  statMarker = GWNode::AsNode(loader.FindAsset(GW_TYPE_SPRITE_2D, "object_select02"));
  skillMarker = GWNode::AsNode(loader.FindAsset(GW_TYPE_SPRITE_2D, "object_select03"));
  // The atlas and its icon tables must be ready before ShowMember below, which looks up the
  // portrait's cell in them.
  atlas = CreateIconAtlas(loader);
  UseAtlas(FindSprite(loader, "portrait_char_lev"), atlas);
  icons.BuildIconUVTables(atlas);
  // The visit begins before the first member is shown, because RefreshPanel prints the sheet's
  // spent amount.
  sheet.BeginVisit();
  ShowMember(0);
  SetActive(false);
  CoverArrowsAtEntry();
  GWGameSection::Load();
}

// Coming back starts over: a new visit on the sheet and the first member, whoever was shown
// before.
void CharacterLevelUp::OnEnter(uint32_t time) {
  GWGameSection::Begin(time);
  sheet.BeginVisit();
  // The atlas as the loader holds it under its name.
  icons.BuildIconUVTables(dynamic_cast<GWTexture*>(loader.FindAsset(GW_TYPE_TEXTURE, "interface_textures.png")));
  ShowMember(0);
  SetActive(false);
  CoverArrowsAtEntry();
}

// Hides both markers and clears the pick together, so that a stat picked for one member cannot be
// raised on the next. The index is not checked here; RefreshPanel shows an empty sheet for one
// outside the roster.
void CharacterLevelUp::ShowMember(int32_t index) {
  Hide(statMarker);
  Hide(skillMarker);
  selectedIndex = index;
  sheet.ClearPick();
  RefreshPanel(selectedIndex);
}

void CharacterLevelUp::CoverArrowsAtEntry() {
  SetShown(leftCover, true);
  // With nobody to show there is nothing to step to either way.
  if (!App() || App()->roster.empty()) SetShown(rightCover, true);
}

void CharacterLevelUp::RefreshPanel(int32_t index) {
  // Written before the member is looked up, so the spent figure is right even when there is nobody
  // to show.
  SetPanelText(FindPanel(loader, "XP_numbers_text01"), NumberText(sheet.spent()));
  VulmothApp* app = App();
  RosterEntry* e = app && index >= 0 && static_cast<size_t>(index) < app->roster.size()
                       ? &app->roster[static_cast<size_t>(index)]
                       : nullptr;
  Character* u = e ? e->character : nullptr;
  // These panels are blanked when there is no unit. A figure added to the sheet below belongs in
  // this list too, or its old text would stay on an empty sheet.
  const char* const numbers[] = {"name_txt_char_lev",
                                 "AP_numbers_char_lev",
                                 "HP_numbers_char_lev",
                                 "DEX_numbers_char_lev",
                                 "POW_numbers_char_lev",
                                 "STR_numbers_char_lev",
                                 "INT_numbers_char_lev",
                                 "SAN_numbers_char_lev",
                                 "revival_time_numbers_char_lev",
                                 "melee_damage_numbers_char_lev",
                                 "spell_pow_numbers_char_lev",
                                 "armor_bonus_numbers_char_lev"};
  if (!u) {
    // Nobody to show: an empty sheet, nothing to pick.
    for (const char* n : numbers) SetPanelText(FindPanel(loader, n), "");
    for (const char* n : kMemberSheetSkillNumbers) SetPanelText(FindPanel(loader, n), "");
    ApplyIconQuad(FindSprite(loader, "portrait_char_lev"), PortraitIcon(icons, 0));
    return;
  }
  SetPanelText(FindPanel(loader, "name_txt_char_lev"), u->GetName());
  ApplyIconQuad(FindSprite(loader, "portrait_char_lev"), PortraitIcon(icons, u->unitTypeId));
  // Must come before the figures below, which are read partly from the entry's current values and
  // partly worked out from the unit; both have to reflect the latest change.
  ApplyCurrentValues(*e, *u);
  const uint8_t ap = Character::GetMaxAP(u);
  // Outside a battle both halves show the full value, so a maximum of 7 reads 7/7.
  SetPanelText(FindPanel(loader, "AP_numbers_char_lev"), PairText(ap, ap, "/"));
  SetPanelText(FindPanel(loader, "HP_numbers_char_lev"), PairText(u->MaxHP, u->MaxHP, "/"));
  SetPanelText(FindPanel(loader, "DEX_numbers_char_lev"), NumberText(e->dexCurrent));
  SetPanelText(FindPanel(loader, "POW_numbers_char_lev"), NumberText(e->powCurrent));
  SetPanelText(FindPanel(loader, "STR_numbers_char_lev"), NumberText(e->strCurrent));
  SetPanelText(FindPanel(loader, "INT_numbers_char_lev"), NumberText(e->intCurrent));
  SetPanelText(FindPanel(loader, "SAN_numbers_char_lev"), NumberText(FullSanity(u->POW)));
  SetPanelText(FindPanel(loader, "revival_time_numbers_char_lev"), NumberText(Character::GetRevivalTime(u)));
  int32_t lo = 0, hi = 0;
  Character::GetMeleeDamageBonus(u, lo, hi);
  // The text is set before the next call because lo and hi are reused for the spell bonus.
  SetPanelText(FindPanel(loader, "melee_damage_numbers_char_lev"), PairText(lo, hi, "-"));
  Character::GetSpellPowerBonus(u, lo, hi);
  SetPanelText(FindPanel(loader, "spell_pow_numbers_char_lev"), PairText(lo, hi, "-"));
  SetPanelText(FindPanel(loader, "armor_bonus_numbers_char_lev"), NumberText(Character::GetArmour(u)));
  for (int k = 0; k < kProgressionSkillCount; ++k)
    SetPanelText(FindPanel(loader, kMemberSheetSkillNumbers[k]), NumberText(e->skillCurrent[k]));
}

void CharacterLevelUp::Render() {
  // Once the choice is confirmed the counters carry the charge while the sheet still holds the
  // spent amount. Subtracting again would count it twice: 500 less 120 leaves 380, and another
  // pass would show 260.
  if (!leaving) {
    const int32_t pool = Pool();
    SetShown(plusCover, sheet.PlusCovered(pool));
    // Widened to 64 bits so that the subtraction cannot overflow.
    SetPanelText(FindPanel(loader, "XP_numbers_text"), NumberText(static_cast<int64_t>(pool) - sheet.spent()));
    SetPanelText(FindPanel(loader, "XP_text"), sheet.CostLine(TextOfId(kCostText), TextOfId(kFullText)));
  }
  MenuScreen::Render();
}

void CharacterLevelUp::PressHelp() { ToggleHelp(); }

// Gives true when the button is one this screen currently accepts, even if pressing it changes
// nothing. While the confirm box is up, only its tick and cross are accepted.
bool CharacterLevelUp::Choose(GWSprite2D* button) {
  VulmothApp* app = App();
  if (!button || !app || leaving || HelpShown()) return false;
  if (ConfirmBoxShown()) {
    if (button == confirmTick) {
      app->PlaySound(3);
      // Set before the charge and the change of screen, so that no later click can charge the same
      // spending again.
      leaving = 1;
      ChargeExperience(app->counters, sheet.spent());
      Leave(CreateSquadScreenByName("CharacterLevelUp", 888));
      return true;
    }
    // The cross only closes the box; the visit's spending and the current pick stay as they were.
    if (button == confirmCross) {
      app->PlaySound(3);
      ShowConfirmBox(false);
      return true;
    }
    return false;
  }
  RosterEntry* e = ShownEntry();
  bool matched = true;
  if (button == plusButton) {
    app->PlaySound(3);
    // Takes the whole pool, not the remainder, since the sheet itself knows what has been spent.
    sheet.Plus(Pool());
  } else if (button == minusButton) {
    app->PlaySound(3);
    sheet.Minus();
  } else if (button == backButton) {
    app->PlaySound(3);
    // Leaving always goes through the confirm box; nothing is charged yet.
    ShowConfirmBox(true);
  } else if (button == leftButton) {
    app->PlaySound(2);
    if (selectedIndex > 0) {
      SetShown(rightCover, false);
      ShowMember(selectedIndex - 1);
    }
    // Tested after the step, so moving from member 1 to member 0 covers the left arrow in the same
    // press.
    if (selectedIndex <= 0) SetShown(leftCover, true);
  } else if (button == rightButton) {
    app->PlaySound(2);
    if (static_cast<size_t>(selectedIndex) + 1 < app->roster.size()) {
      SetShown(leftCover, false);
      ShowMember(selectedIndex + 1);
    }
    // With three members, a press at index 1 shows index 2, and as 2 + 1 reaches 3 the right arrow
    // is covered at once.
    if (static_cast<size_t>(selectedIndex) + 1 >= app->roster.size()) SetShown(rightCover, true);
  } else {
    matched = false;
    for (int i = 0; i < 5 && !matched; ++i) {
      if (button != statButtons[i]) continue;
      matched = true;
      app->PlaySound(3);
      // With no member shown the press still counts as matched and sounds, but there is nothing to
      // pick for.
      if (!e) break;
      MarkButton(statMarker, skillMarker, button);
      sheet.Pick(*e, kStats[i]);
    }
    for (int k = 0; k < kProgressionSkillCount && !matched; ++k) {
      if (button != skillButtons[k]) continue;
      matched = true;
      app->PlaySound(3);
      if (!e) break;
      // The markers swap places compared with the stat case, as a pick is either a stat or a
      // skill.
      MarkButton(skillMarker, statMarker, button);
      sheet.PickSkill(*e, k);
    }
  }
  // Refreshed after any press, because plus and minus change the spent amount as well as the
  // member's figures.
  RefreshPanel(selectedIndex);
  return matched;
}

bool CharacterLevelUp::Update() {
  // An open child section gets the input first; what it takes is cleared so that the same click
  // does not also reach this screen.
  if (childSection && childSection->Update()) {
    ClearInput();
    return true;
  }
  if (!BeginPickPass()) return false;
  bool handled = false;
  if (leaving) {
    // A choice made: nothing more is taken.
  } else if (ColourPicked(255, kHelpGreen, 0)) {
    // Tested ahead of the other buttons so that the same button also closes the help, during which
    // nothing else reacts.
    PressHelp();
    handled = true;
  } else if (!HelpShown()) {
    std::vector<GWSprite2D*> order;
    if (ConfirmBoxShown()) {
      order = {confirmTick, confirmCross};
    } else {
      // Every click counts while the box is hidden, on a button or not.
      handled = true;
      order = {plusButton, minusButton, backButton};
      order.insert(order.end(), std::begin(statButtons), std::end(statButtons));
      order.push_back(leftButton);
      order.push_back(rightButton);
      order.insert(order.end(), std::begin(skillButtons), std::end(skillButtons));
    }
    // The first picked button in the order wins, and missing buttons are passed over.
    GWSprite2D* picked = nullptr;
    for (GWSprite2D* b : order)
      if (b && GWEntity::IsPicked(b)) {
        picked = b;
        break;
      }
    // Choose stands on the left of the or so that it runs even when handled is already true. A
    // click on no button still refreshes the sheet, unless the confirm box is up.
    if (picked)
      handled = Choose(picked) || handled;
    else if (handled)
      RefreshPanel(selectedIndex);
  }
  // Reached on every path once BeginPickPass has succeeded; an early return added above would
  // leave the pass open.
  EndPickPass();
  return handled;
}

}  // namespace Vulmoth
