// The menu screen frame shared by the screens outside battle.
#include "game/frontend/MenuScreen.h"

#include <algorithm>

#include "engine/framework/GWFileDatabase.h"
#include "engine/framework/GWGameApp.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/CloneTemplateNode.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"

using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWGameApp;

namespace Vulmoth {

// Loads a menu's assets, fades it in, draws its sorted 2D nodes and turns a click into a button by
// reading back pick colours. A screen fills the loader first and looks its nodes up by name
// afterwards. The first Render starts the appear fade, whose end activates the screen; Leave
// stores the next section and starts the leave fade, whose end hands that section to the
// application. Until then this screen owns it. Tick discards input while the screen is inactive,
// so the fades also hold back the controls.
MenuScreen::MenuScreen(const std::string& sectionName) : GWGameSection(sectionName, 8) {}

// A choice still waiting for the leave animation never reached the application, so the
// section it made is still this screen's.
MenuScreen::~MenuScreen() { delete nextSection; }

void MenuScreen::LoadAssets(std::initializer_list<uint32_t> fileIds) {
  // The database keeps its strings for as long as it lives: the list points into it.
  const GlimmerwickFramework::GWFileDatabase* files = GlimmerwickFramework::GWFileDatabase::GetInstance();
  std::vector<const char*> list;
  for (uint32_t id : fileIds) {
    list.push_back(GlimmerwickFramework::GWFileDatabase::GetString(id, files).c_str());
    assetFileIds.push_back(id);
  }
  list.push_back(nullptr);
  AssetFileChunkFile::LoadAssetList(GWRenderer::Instance(), list.data(), &loader);
}

// Runs after LoadAssets. A node the files lack stays null here, and PlayOn then refuses it, so the
// fade is skipped instead of holding up the screen.
void MenuScreen::FindFadeNodes() {
  fadePlane = dynamic_cast<GWSprite2D*>(loader.FindAsset(GW_TYPE_SPRITE_2D, "fadeplane"));
  appearAnimation = dynamic_cast<GWAnimationSet*>(loader.FindAsset(GW_TYPE_ANIMATION_SET, "FadeOut"));
  leaveAnimation = dynamic_cast<GWAnimationSet*>(loader.FindAsset(GW_TYPE_ANIMATION_SET, "FadeIn"));
}

GWSprite2D* MenuScreen::Button(const char* name, uint8_t green) {
  auto* button = dynamic_cast<GWSprite2D*>(loader.FindAsset(GW_TYPE_SPRITE_2D, name));
  if (!button) return nullptr;
  button->entityFlags |= GW_ENTITY_PICKABLE;
  button->pickColour[0] = 255;
  // Green is what tells the buttons of one screen apart in the pick pass, so each needs its own
  // value, like the 0, 32, 64 and 128 of the options screen.
  button->pickColour[1] = green;
  button->pickColour[2] = 0;
  return button;
}

void MenuScreen::ShowText(GWTextPanel2D* panel, uint32_t textId) {
  if (!panel) return;
  GlimmerwickFramework::GWTextDatabase* texts = GlimmerwickFramework::GWTextDatabase::GetInstance();
  panel->SetTextRef(GlimmerwickFramework::GWTextDatabase::GetString(textId, texts).c_str());
}

GWTextPanel2D* MenuScreen::TextButton(const char* name, uint8_t green, uint32_t textId) {
  auto* panel = dynamic_cast<GWTextPanel2D*>(Button(name, green));
  ShowText(panel, textId);
  return panel;
}

void MenuScreen::Grey(GWSprite2D* button) {
  auto* greyed = dynamic_cast<GWSprite2D*>(loader.FindAsset(GW_TYPE_SPRITE_2D, "greyed_button"));
  if (!button || !greyed) return;
  GWNode* clone = CloneTemplateNode(greyed, button, &loader);
  // The template is hidden and its clone starts out the same, so the clone has to be shown.
  if (clone) clone->nodeFlags &= ~GW_NODE_HIDDEN;
  button->entityFlags &= ~GW_ENTITY_PICKABLE;
}

void MenuScreen::PrepareGreyedTemplate() {
  if (GWSprite2D* greyed = Button("greyed_button", kGreyedPick)) {
    // Button left the colour at (255, 255, 0); blue at 255 makes it white, which no button with
    // blue 0 can match.
    greyed->pickColour[2] = kGreyedPick;
    greyed->nodeFlags |= GW_NODE_HIDDEN;
  }
}

bool MenuScreen::PlayOn(GWAnimationSet* set, GWNode* node, uint32_t time, uint8_t flags, float speed,
                        bool notify) {
  if (!set || !node) return false;
  set->Bind(node, 1.0f);
  set->Play(time, flags, speed, notify ? this : nullptr, -1);
  // The count means something only after Bind. Play has already run by now, even when the answer
  // is false.
  return set->boundCount > 0 && !(node->nodeFlags & GW_NODE_HIDDEN);
}

// Appeared is virtual, so a fade that cannot play runs the same override that the end of a played
// one would.
void MenuScreen::PlayAppear(float speed) {
  if (!PlayOn(appearAnimation, fadePlane, frameClock.now, 0, speed, true)) Appeared();
}

void MenuScreen::PlayLeave(float speed) {
  if (!PlayOn(leaveAnimation, fadePlane, frameClock.now, 0, speed, true)) Left();
}

uint32_t MenuScreen::Left() {
  if (!nextSection) return 0;
  GWGameSection* next = nextSection;
  // Cleared before the switch, so that neither the destructor nor a second call touches a section
  // already handed over.
  nextSection = nullptr;
  if (GWGameApp* app = GWGameApp::Get()) app->ChangeSection(next, true);
  return leaveAnswer;
}

void MenuScreen::PlayBackground() {
  auto* set = dynamic_cast<GWAnimationSet*>(loader.FindAsset(GW_TYPE_ANIMATION_SET, "fe_background_anim"));
  PlayOn(set, GWNode::AsNode(loader.FindAsset(GW_TYPE_SPRITE_2D, "background_top_hier")), 0, 0x1, 1.0f,
         false);
}

void MenuScreen::Leave(GWGameSection* next, bool stayActive) {
  // A second choice while leaving replaces the first: the switch goes to the last one.
  if (nextSection && nextSection != next) delete nextSection;
  // Stored before the fade starts, because PlayLeave calls Left at once when the fade cannot play,
  // and Left does nothing without a next section.
  nextSection = next;
  PlayLeave(leaveSpeed);
  if (!stayActive) SetActive(false);
}

uint32_t MenuScreen::OnAnimationNotify(uint32_t, uint32_t, uint32_t event, GWAnimationSet* set) {
  if (event != 3) return 0;
  if (set == appearAnimation) {
    Appeared();
    return 0;
  }
  if (set == leaveAnimation) return Left();
  return 0;
}

std::vector<GWNode*> MenuScreen::SortedNodes() {
  std::vector<GWNode*> nodes;
  const uint32_t count = loader.GetCount(GW_TYPE_SPRITE_2D);
  nodes.reserve(count);
  for (uint32_t i = 0; i < count; ++i)
    if (GWNode* n = GWNode::AsNode(loader.GetAsset(GW_TYPE_SPRITE_2D, i))) nodes.push_back(n);
  // Stable, so nodes that compare equal keep the loader's order, and overlapping ones do not
  // change places between frames or between the drawn and the picked image.
  std::stable_sort(nodes.begin(), nodes.end(),
                   [](const GWNode* a, const GWNode* b) { return GWSprite2D::DrawOrderLess(a, b); });
  return nodes;
}

void MenuScreen::Render() {
  if (!appeared) {
    appeared = 1;
    PlayAppear(appearSpeed);
  }
  GWRenderer* r = GWRenderer::Instance();
  r->UpdateCamera();
  const std::vector<GWNode*> nodes = SortedNodes();
  if (!nodes.empty())
    r->Draw2DNodes(frameClock.now, nodes.data(), static_cast<uint32_t>(nodes.size()), false);
  if (childSection) childSection->Render();
}

void MenuScreen::Tick(uint32_t time) {
  // A screen takes input only while active: what comes while it fades in or out is
  // dropped, or it would be acted on once the screen is active, wherever the pointer is
  // by then.
  GWGameApp* app = GWGameApp::Get();
  if (app && !IsActive()) {
    ClearInput();
    // ClearInput resets only the pointer phase and the write position; TakeKey reads the entries
    // and keyCount, so both are emptied here.
    for (auto& k : app->keyQueue) k = GlimmerwickFramework::GWKeyEvent{};
    app->keyCount = 0;
  }
  GWGameSection::Tick(time);
  if (childSection) childSection->Tick(time);
}

bool MenuScreen::TakeKey(bool& escape) {
  GWGameApp* app = GWGameApp::Get();
  escape = false;
  if (!app || app->keyCount == 0) return false;
  // Only entry 0 decides: with another key there and Escape in entry 1, the result is true, escape
  // is false and both keys are gone.
  escape = app->keyQueue[0].code == GlimmerwickFramework::GW_KEY_ESCAPE;
  for (auto& k : app->keyQueue) k = GlimmerwickFramework::GWKeyEvent{};
  app->keyCount = 0;
  return true;
}

bool MenuScreen::BeginPickPass() {
  GWGameApp* app = GWGameApp::Get();
  if (!app || app->pointerPhase != GlimmerwickFramework::GW_POINTER_CLICK) return false;
  // The click is used up whatever it hits: one that hit nothing must not stay pending and
  // fire on whatever button the pointer passes over later.
  ClearInput();
  const std::vector<GWNode*> nodes = SortedNodes();
  if (nodes.empty()) return false;
  GWRenderer* r = GWRenderer::Instance();
  if (!r->BeginPick(app->pointerEvent.x, app->pointerEvent.y)) return false;
  r->Draw2DNodes(frameClock.now, nodes.data(), static_cast<uint32_t>(nodes.size()), true);
  r->ReadPickPixels();
  return true;
}

GWSprite2D* MenuScreen::PickButton(const std::vector<GWSprite2D*>& buttons) {
  if (!BeginPickPass()) return nullptr;
  GWSprite2D* chosen = nullptr;
  for (GWSprite2D* b : buttons) {
    if (b && GWEntity::IsPicked(b)) {
      chosen = b;
      break;
    }
  }
  // Reached only after BeginPickPass returned true; the early return above has no pass to end.
  GWRenderer::Instance()->EndPick();
  return chosen;
}

void MenuScreen::ClearInput() {
  if (GWGameApp* app = GWGameApp::Get()) {
    app->pointerPhase = GlimmerwickFramework::GW_POINTER_IDLE;
    app->keyWritePosition = 0;
  }
}

}  // namespace Vulmoth
