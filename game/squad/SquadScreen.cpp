// The squad screens' shared frame.
#include "game/squad/SquadScreen.h"

#include <cstring>

#include "engine/framework/GWGameApp.h"
#include "engine/gfx/CloneTemplateNode.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/platform/GWMessageBox.h"
#include "game/frontend/ScreenParts.h"
#include "game/squad/CharacterLevelUp.h"
#include "game/squad/CharacterRecruit.h"
#include "game/squad/CharacterTrade.h"
#include "game/squad/QuarterMaster.h"
#include "game/squad/TeamManagement.h"

using namespace GlimmerwickGfx;

namespace Vulmoth {

namespace {
constexpr uint32_t kConfirmText = 0x200D9;
}  // namespace

SquadScreen::SquadScreen(const std::string& sectionName) : MenuScreen(sectionName) {}

// The node's own hidden flag is the only record of this state, so there is no separate variable to
// keep in step. A screen without an overlay counts as one whose help is not shown.
bool SquadScreen::HelpShown() const { return helpOverlay && !(helpOverlay->nodeFlags & GW_NODE_HIDDEN); }

bool SquadScreen::ConfirmBoxShown() const { return confirmBox && !(confirmBox->nodeFlags & GW_NODE_HIDDEN); }

// This must run once the screen's assets are in the loader, because the overlay, the panels and
// the button are all looked up there by name. The overlay starts hidden, so the first ToggleHelp
// shows it.
void SquadScreen::SetUpHelp(const char* overlayName, const char* buttonName, uint8_t buttonGreen,
                            std::initializer_list<HelpText> texts) {
  helpOverlay = GWNode::AsNode(loader.FindAsset(GW_TYPE_DUMMY, overlayName));
  ShowWithChildren(helpOverlay, false);
  for (const HelpText& t : texts)
    ShowText(dynamic_cast<GWTextPanel2D*>(loader.FindAsset(GW_TYPE_TEXT_PANEL_2D, t.panel)), t.textId);
  helpButton = Button(buttonName, buttonGreen);
}

void SquadScreen::ToggleHelp() { ShowWithChildren(helpOverlay, !HelpShown()); }

// The box starts hidden and is shown through ShowConfirmBox. The tick and the cross need pick
// colours that no other button of the same screen uses, since a click is told apart by colour
// alone.
void SquadScreen::SetUpConfirmBox(uint8_t tickGreen, uint8_t crossGreen) {
  confirmBox = dynamic_cast<GWSprite2D*>(loader.FindAsset(GW_TYPE_SPRITE_2D, "are_you_sure_backg"));
  ShowWithChildren(confirmBox, false);
  confirmTick = Button("are_you_sure_tick", tickGreen);
  confirmCross = Button("are_you_sure_text_cross", crossGreen);
  ShowText(dynamic_cast<GWTextPanel2D*>(loader.FindAsset(GW_TYPE_TEXT_PANEL_2D, "are_you_sure_text")),
           kConfirmText);
}

void SquadScreen::ShowConfirmBox(bool shown) { ShowWithChildren(confirmBox, shown); }

// Each call clones the one template, so every button gets a cover of its own. The result is null
// when the button, the template or a sprite clone is lacking, so callers must allow for a missing
// cover.
GWSprite2D* SquadScreen::MakeCover(GWSprite2D* button) {
  auto* greyed = dynamic_cast<GWSprite2D*>(loader.FindAsset(GW_TYPE_SPRITE_2D, "greyed_button"));
  if (!button || !greyed) return nullptr;
  return dynamic_cast<GWSprite2D*>(CloneTemplateNode(greyed, button, &loader));
}

void SquadScreen::MarkButton(GWNode* marker, GWNode* other, GWNode* button) {
  // The other marker is hidden even if the marker or the button is missing, so an old selection
  // does not stay on screen.
  if (other) other->nodeFlags |= GW_NODE_HIDDEN;
  if (!marker || !button) return;
  marker->nodeFlags &= ~GW_NODE_HIDDEN;
  // Keeping the marker's own y preserves its place on that axis. With a marker at y 3 and a button
  // at (10, 5, -2), the marker goes to (10, 3, -2). The button's world matrix must already be up
  // to date, as it is read as it stands.
  const GWVector3 own = marker->GetLocalMatrix().GetTranslation();
  const GWVector3 at = button->worldMatrix.GetTranslation();
  GWNode::SetPosition(marker, at.x, own.y, at.z);
}

GWFixedMaterial* SquadScreen::MakeTextMaterial(const char* name, float r, float g, float b, float a,
                                               uint32_t materialFlags) {
  // Null when the loader gives no asset or one of another type. The flags passed in replace
  // whatever the new material had; they are not added to it.
  auto* m = dynamic_cast<GWFixedMaterial*>(loader.CreateAsset(name, GW_TYPE_FIXED_MATERIAL, false, nullptr));
  if (!m) return nullptr;
  m->SetDiffuseColour(r, g, b, a);
  m->materialFlags = materialFlags;
  return m;
}

GWFixedMaterial* SquadScreen::Tint(GWFixedMaterial* material, TextColour c) {
  // Bytes become fractions: (255, 200, 83) gives about (1.0, 0.78, 0.33). Alpha is set to 1,
  // replacing any alpha given to MakeTextMaterial.
  if (material) material->SetDiffuseColour(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
  return material;
}

bool SquadScreen::ColourPicked(uint8_t r, uint8_t g, uint8_t b) {
  return GWRenderer::Instance()->IsColourPicked(r, g, b);
}

void SquadScreen::EndPickPass() { GWRenderer::Instance()->EndPick(); }

// Each call makes a new screen, so nothing chosen on an earlier one carries over through this
// function; the quartermaster, for instance, opens at roster index 0.
GlimmerwickFramework::GWGameSection* CreateSquadScreenByName(const char* caller, int line) {
  GlimmerwickFramework::GWGameApp* app = GlimmerwickFramework::GWGameApp::Get();
  // Without an application the name is empty, matches none of the sections below and so ends at
  // the hub.
  const std::string name = app ? app->previousSectionName : std::string();
  if (name == "TEAM_MANAGEMENT") return new TeamManagement();
  if (name == "CHARACTER_TRADE") return new CharacterTrade(CharacterTrade::kHubMode);
  if (name == "QUARTERMASTER") return new QuarterMaster(0);
  if (name == "LEVEL_UP") return new CharacterLevelUp();
  if (name == "RECRUIT") return new CharacterRecruit();
  // For any other name the hub is the way back.
  GlimmerwickPlatform::GWMessageBox(std::string(caller ? caller : "") + "," + std::to_string(line), "",
                                    GlimmerwickPlatform::GWMessageIcon::None);
  return new TeamManagement();
}

}  // namespace Vulmoth
