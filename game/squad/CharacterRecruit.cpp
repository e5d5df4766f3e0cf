// The recruit screen.
#include "game/squad/CharacterRecruit.h"

#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/gfx/GWTexture.h"
#include "engine/gfx/GWTypeId.h"
#include "game/frontend/ScreenParts.h"
#include "game/shell/VulmothApp.h"
#include "game/squad/CampaignMoney.h"
#include "game/squad/ItemSheets.h"
#include "game/squad/QuarterMaster.h"
#include "game/squad/SquadSheet.h"
#include "game/squad/TeamManagement.h"
#include "game/units/Character.h"

using namespace GlimmerwickGfx;

namespace Vulmoth {

namespace {

constexpr uint32_t kTextMaterialFlags = 0x31;

// A null node is accepted, so a missing button, cover or marker is skipped. Only the hidden bit
// changes and the node's other flags stay as they are.
void SetShown(GWNode* node, bool shown) {
  if (!node) return;
  if (shown)
    node->nodeFlags &= ~GW_NODE_HIDDEN;
  else
    node->nodeFlags |= GW_NODE_HIDDEN;
}

// The panels ShowRecruit blanks when there is no candidate. A number panel that it fills but that
// is absent here would go on showing the previous candidate's value; the skill numbers have their
// own list.
const char* const kSheetPanels[] = {"cost_numbers_text",
                                    "name_txt_char_lev",
                                    "AP_numbers_char_lev",
                                    "HP_numbers_char_lev",
                                    "DEX_numbers_char_lev",
                                    "POW_numbers_char_lev",
                                    "STR_numbers_char_lev",
                                    "INT_numbers_char_lev",
                                    "SAN_numbers_char_lev",
                                    "revival_time_numbers_char_lev",
                                    "melee_damage_numbers_char_lev",
                                    "armor_bonus_numbers_char_lev"};

}  // namespace

// The materials are made here because Load later hands them to the HP and AP panels. The name is
// set after tinting, and only if a material came back.
CharacterRecruit::CharacterRecruit() : SquadScreen("RECRUIT") {
  apTextMaterial = Tint(MakeTextMaterial("APTextMat", 0, 0, 0, 1, kTextMaterialFlags), kAPTextColour);
  if (apTextMaterial) apTextMaterial->name = "APText";
  hpTextMaterial = Tint(MakeTextMaterial("HPTextMat", 0, 0, 0, 1, kTextMaterialFlags), kHPTextColour);
  if (hpTextMaterial) hpTextMaterial->name = "HPText";
}

void CharacterRecruit::Load() {
  // A second call ends here, before it could make the covers again or read the candidates twice.
  if (flags & kFlagLoaded) return;
  LoadAssets({288, 99, 128, 129, 287});
  atlas = CreateIconAtlas(loader);
  FindFadeNodes();
  SetUpHelp("help_dummy", "help_button_rec", kHelpGreen, {});
  VulmothApp* app = App();
  SetPanelText(FindPanel(loader, "total_money_text"), MoneyText(app ? MoneyOf(app->counters) : 0));
  SetPanelText(FindPanel(loader, "cost_numbers_text"), MoneyText(0));

  backButton = Button("back_button_char_lev", kBackGreen);
  recruitButton = Button("recruit_button", kRecruitGreen);
  leftButton = Button("left_button_char_lev", kLeftGreen);
  rightButton = Button("right_button_char_lev", kRightGreen);
  // MakeCover takes the button it is to cover, so the buttons have to be looked up first.
  recruitCover = MakeCover(recruitButton);
  leftCover = MakeCover(leftButton);
  rightCover = MakeCover(rightButton);
  // Label and number share one material, so both carry the same colour.
  for (const char* name : {"HP_txt_char_lev", "HP_numbers_char_lev"})
    if (GWTextPanel2D* p = FindPanel(loader, name)) p->SetMaterial(hpTextMaterial);
  for (const char* name : {"AP_txt_char_lev", "AP_numbers_char_lev"})
    if (GWTextPanel2D* p = FindPanel(loader, name)) p->SetMaterial(apTextMaterial);
  ShowText(FindPanel(loader, "cost_text"), 0x1003C);
  ShowText(FindPanel(loader, "recruit_text"), 0x10019);
  ShowMemberSheetLabels(loader);
  UseAtlas(FindSprite(loader, "portrait_char_lev"), atlas);

  // From here the order matters: ShowRecruit(0) reads the candidates and the icon cells, and the
  // cells are built from the atlas made above.
  offer.Load(app ? app->levelFile : std::string());
  icons.BuildIconUVTables(atlas);
  current = 0;
  ShowRecruit(0);
  SetActive(false);

  // Nobody on offer, or no room for one more, leaves nothing to hire.
  const int32_t count = static_cast<int32_t>(offer.candidates.size());
  const size_t members = app ? app->roster.size() : 0;
  // A negative limit is raised to 0 before the cast, since as a size_t it would become a huge
  // number and the roster would never look full. With a limit of 4, a roster of 3 leaves the
  // button open and one of 4 covers it; a limit of 0 covers it even for an empty roster.
  SetShown(recruitCover, count == 0 || members >= static_cast<size_t>(offer.totalRecruit > 0 ? offer.totalRecruit : 0));
  SetShown(leftCover, true);
  // The screen starts on candidate 0, so the right arrow has somewhere to go only from two
  // candidates up.
  SetShown(rightCover, count <= 1);
  for (const char* name : {"object_select", "object_select01", "object_select02", "object_select03"})
    SetShown(GWNode::AsNode(loader.FindAsset(GW_TYPE_SPRITE_2D, name)), false);
  LocalisePanels(loader);
  GWGameSection::Load();
}

// The candidates are those Load read; a new visit does not read the level file again.
void CharacterRecruit::OnEnter(uint32_t) {
  appeared = 0;
  current = 0;
  ShowRecruit(0);
  SetActive(false);
}

// The money is read again on each call, before the candidate is looked up, so the total stays
// right even when the sheet is empty.
void CharacterRecruit::ShowRecruit(int32_t index) {
  VulmothApp* app = App();
  SetPanelText(FindPanel(loader, "total_money_text"), MoneyText(app ? MoneyOf(app->counters) : 0));
  Character* c = index >= 0 && static_cast<size_t>(index) < offer.candidates.size()
                     ? offer.candidates[static_cast<size_t>(index)]
                     : nullptr;
  if (!c) {
    for (const char* n : kSheetPanels) SetPanelText(FindPanel(loader, n), "");
    for (const char* n : kMemberSheetSkillNumbers) SetPanelText(FindPanel(loader, n), "");
    // The portrait is a cell of the atlas and cannot be blanked like text, so it falls back to the
    // cell of unit type 0.
    ApplyIconQuad(FindSprite(loader, "portrait_char_lev"), PortraitIcon(icons, 0));
    return;
  }
  SetPanelText(FindPanel(loader, "cost_numbers_text"), MoneyText(c->Value));
  SetPanelText(FindPanel(loader, "name_txt_char_lev"), c->GetName());
  ApplyIconQuad(FindSprite(loader, "portrait_char_lev"), PortraitIcon(icons, c->unitTypeId));
  SetPanelText(FindPanel(loader, "AP_numbers_char_lev"), PairText(Character::GetAP(c), Character::GetMaxAP(c), "/"));
  SetPanelText(FindPanel(loader, "HP_numbers_char_lev"), PairText(c->HP, c->MaxHP, "/"));
  SetPanelText(FindPanel(loader, "DEX_numbers_char_lev"), NumberText(c->DEX));
  SetPanelText(FindPanel(loader, "POW_numbers_char_lev"), NumberText(c->POW));
  SetPanelText(FindPanel(loader, "STR_numbers_char_lev"), NumberText(c->STR));
  SetPanelText(FindPanel(loader, "INT_numbers_char_lev"), NumberText(c->INT));
  SetPanelText(FindPanel(loader, "SAN_numbers_char_lev"), NumberText(c->SAN));
  SetPanelText(FindPanel(loader, "revival_time_numbers_char_lev"), NumberText(Character::GetRevivalTime(c)));
  // GetMeleeDamageBonus fills both bounds by reference.
  int32_t lo = 0, hi = 0;
  Character::GetMeleeDamageBonus(c, lo, hi);
  SetPanelText(FindPanel(loader, "melee_damage_numbers_char_lev"), PairText(lo, hi, "/"));
  SetPanelText(FindPanel(loader, "armor_bonus_numbers_char_lev"), NumberText(Character::GetArmour(c)));
  // The same k picks the panel and the skill, so kMemberSheetSkillNumbers has to be in the order
  // of Character's skills array.
  for (int k = 0; k < 10; ++k) SetPanelText(FindPanel(loader, kMemberSheetSkillNumbers[k]), NumberText(c->skills[k]));
}

void CharacterRecruit::PressHelp() { ToggleHelp(); }

// True means the button is one of the four known here, even when nothing changes, as with an arrow
// at the end of the list or a refused hire.
bool CharacterRecruit::Choose(GWSprite2D* button) {
  VulmothApp* app = App();
  if (!button || !app) return false;
  const int32_t count = static_cast<int32_t>(offer.candidates.size());
  if (button == backButton) {
    app->PlaySound(3);
    Leave(new TeamManagement());
    return true;
  }
  if (button == leftButton) {
    app->PlaySound(2);
    if (current > 0) {
      ShowRecruit(--current);
      SetShown(rightCover, false);
    }
    // Tested after the step and outside its condition. From candidate 1 the step shows 0, uncovers
    // the right arrow and then covers the left one; a click at 0 only sets the cover again.
    if (current <= 0) SetShown(leftCover, true);
    return true;
  }
  if (button == rightButton) {
    app->PlaySound(2);
    if (current < count - 1) {
      ShowRecruit(++current);
      SetShown(leftCover, false);
    }
    // With three candidates, a step from 1 to 2 reaches count - 1 and covers the right arrow.
    if (current >= count - 1) SetShown(rightCover, true);
    return true;
  }
  if (button == recruitButton) {
    app->PlaySound(3);
    int32_t index = -1;
    // Hire makes the decision, whatever the cover shows. Only kHired leaves the screen, with the
    // index Hire wrote; with any other result the candidate stays on show.
    if (offer.Hire(*app, current, index) == HireResult::kHired) Leave(new QuarterMaster(index));
    return true;
  }
  return false;
}

bool CharacterRecruit::Update() {
  // A child section gets the input first. If it used the input, that is cleared so the same click
  // cannot also press a button of this screen.
  if (childSection && childSection->Update()) {
    ClearInput();
    return true;
  }
  if (!BeginPickPass()) return false;
  bool handled = false;
  if (ColourPicked(255, kHelpGreen, 0)) {
    PressHelp();
    handled = true;
  } else {
    // The first picked button ends the search, so one click makes at most one choice.
    for (GWSprite2D* b : {backButton, leftButton, rightButton, recruitButton})
      if (b && GWEntity::IsPicked(b)) {
        handled = Choose(b);
        break;
      }
  }
  // Each path after a successful BeginPickPass comes through here, so the pass is closed even when
  // nothing was hit.
  EndPickPass();
  return handled;
}

}  // namespace Vulmoth
