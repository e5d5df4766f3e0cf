// The guide menu's buttons and its ways out.
#include "game/frontend/GameGuideSelection.h"

#include "engine/framework/GWGameApp.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "game/frontend/FrontEnd.h"
#include "game/frontend/GameGuides.h"
#include "game/shell/VulmothApp.h"

using namespace GlimmerwickGfx;

namespace Vulmoth {

// Builds the guide menu and turns a click or Escape into a change of section. Load makes the back
// button and six text buttons, giving each a number; Update passes the green byte of the picked
// button's pick colour to Choose, which creates the section for that number and leaves for it. The
// numbers in Load and the cases in Choose must be kept in step.
GameGuideSelection::GameGuideSelection() : MenuScreen("FE_GAME_GUIDE") {
  appearSpeed = kGuideFadeSpeed;
  leaveSpeed = kGuideFadeSpeed;
}

void GameGuideSelection::Load() {
  LoadAssets({135, 136, 134, 153, 128, 129, 287});
  FindFadeNodes();
  PlayBackground();
  ShowText(dynamic_cast<GWTextPanel2D*>(loader.FindAsset(GW_TYPE_TEXT_PANEL_2D, "game_guides_txt")), 0x3E);
  backButton = Button("gameguide_menu_back_button", 0);
  fieldManualButton = TextButton("field_manual_button", 10, 0x3F);
  unitGuideButton = TextButton("unit_guide_button", 20, 0x18);
  weaponsButton = TextButton("weapons_button", 30, 0x20057);
  armourButton = TextButton("armor_button", 50, 0x2005A);
  grimoireButton = TextButton("grimoire_button", 40, 0x22);
  equipmentButton = TextButton("equipment_button", 60, 0x20059);
  SetActive(false);
  GWGameSection::Load();
}

// Text panels and the back button's sprite go into one list through their common base, so one pick
// call covers them all.
std::vector<GWSprite2D*> GameGuideSelection::ButtonOrder() const {
  return {backButton,   fieldManualButton, unitGuideButton, weaponsButton,
          armourButton, grimoireButton,    equipmentButton};
}

// A taken key uses up the whole call, even when it is not Escape: no click is tested and
// ClearInput is not reached.
bool GameGuideSelection::Update() {
  bool escape = false;
  if (TakeKey(escape)) {
    if (escape) {
      if (VulmothApp* app = App()) app->PlaySound(3);
      Leave(new FrontEnd(), true);
    }
    // Escape returns at once: the pointer is left as it was.
    return true;
  }
  if (GWSprite2D* chosen = PickButton(ButtonOrder())) Choose(chosen->pickColour[1]);
  ClearInput();
  return true;
}

// An unknown number returns before the sound and before any section is made. For example, 50 opens
// ArmourGuide and 40 opens MagicGuide.
bool GameGuideSelection::Choose(uint8_t green) {
  GWGameSection* next = nullptr;
  switch (green) {
    case 0:
      next = new FrontEnd();
      break;
    case 10:
      next = new FieldManual();
      break;
    case 20:
      next = new UnitGuide();
      break;
    case 30:
      next = new WeaponGuide();
      break;
    case 50:
      next = new ArmourGuide();
      break;
    case 40:
      next = new MagicGuide();
      break;
    case 60:
      next = new EquipmentGuide();
      break;
    default:
      return false;
  }
  if (VulmothApp* app = App()) app->PlaySound(3);
  Leave(next, true);
  return true;
}

}  // namespace Vulmoth
