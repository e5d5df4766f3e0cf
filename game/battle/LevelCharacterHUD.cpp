// The in-battle interface: its colours, the nodes the units and the battle use, the
// units' labels, the message and cut-scene modes, the weapon slot's cost and the fade out
// of a battle.
#include "game/battle/LevelCharacterHUD.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/framework/GWGameApp.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWBaseRenderer.h"
#include "engine/gfx/GWCloneOptions.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "game/battle/Level.h"
#include "game/units/Character.h"
#include "game/units/Weapon.h"

namespace Vulmoth {
using namespace GlimmerwickGfx;

namespace {

// The shared text colours of the interface, as bytes.
struct Colour {
  const char* name;
  uint8_t r, g, b;
};
constexpr Colour kAPColour{"APTextMat", 32, 200, 255};
constexpr Colour kHealthColour{"HPTextMat", 255, 200, 83};
constexpr Colour kSanityColour{"SANMat", 226, 23, 239};
constexpr Colour kWarningColour{"DamTextMat", 255, 0, 0};

GWFixedMaterial* MakeColour(AssetLoaderClass& loader, const Colour& c) {
  auto* m = static_cast<GWFixedMaterial*>(loader.CreateAsset(c.name, GW_TYPE_FIXED_MATERIAL, false, nullptr));
  if (!m) return nullptr;
  m->SetDiffuseColour(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
  // Drawn over the scene as the 2D sprites are: blended, no depth test or writes.
  m->materialFlags |= GW_MATERIAL_TRANSPARENT | GW_MATERIAL_NO_DEPTH_TEST | GW_MATERIAL_NO_DEPTH_WRITE;
  return m;
}

template <class Node>
Node* Find2D(AssetLoaderClass& loader, uint32_t typeId, const char* name) {
  GWRef* found = loader.FindAsset(typeId, name);
  // The loader's fall-back to a name that merely contains the text must not hand out
  // another node.
  if (!found || std::strcmp(found->GetName(), name) != 0) return nullptr;
  if (found->typeId != GW_TYPE_SPRITE_2D && found->typeId != GW_TYPE_TEXT_PANEL_2D) return nullptr;
  if (std::is_same<Node, GWTextPanel2D>::value && found->typeId != GW_TYPE_TEXT_PANEL_2D) return nullptr;
  return static_cast<Node*>(found);
}

GWAnimationSet* FindSet(AssetLoaderClass& loader, const char* name) {
  GWRef* found = loader.FindAsset(GW_TYPE_ANIMATION_SET, name);
  return found && std::strcmp(found->GetName(), name) == 0 ? static_cast<GWAnimationSet*>(found) : nullptr;
}

}  // namespace

LevelCharacterHUD::LevelCharacterHUD(Level* owner) : GWGameSection("LEVEL_CHARACTER_HUD", kSectionFlags), level(owner) {
  std::snprintf(loader.name, sizeof loader.name, "%s", "LevelCharacterHUD");
  apColour = MakeColour(loader, kAPColour);
  healthColour = MakeColour(loader, kHealthColour);
  sanityColour = MakeColour(loader, kSanityColour);
  warningColour = MakeColour(loader, kWarningColour);
}

LevelCharacterHUD::~LevelCharacterHUD() {
  if (childSection) delete childSection;
  childSection = nullptr;
}

void LevelCharacterHUD::Load() {
  GWGameSection::Load();
  hpLabelTemplate = Find2D<GWSprite2D>(loader, GW_TYPE_SPRITE_2D, "HP_line");
  textBoxMainHoriz = Find2D<GWSprite2D>(loader, GW_TYPE_SPRITE_2D, "text_box_main_horiz");
  skillGainNode = Find2D<GWSprite2D>(loader, GW_TYPE_SPRITE_2D, "skill_gain_text");
  turnCounterText = Find2D<GWTextPanel2D>(loader, GW_TYPE_SPRITE_2D, "turncount_text");
  weaponSlotText = Find2D<GWTextPanel2D>(loader, GW_TYPE_SPRITE_2D, "WeaponSelectFront_text");
  attackIndicator = Find2D<GWSprite2D>(loader, GW_TYPE_SPRITE_2D, "fullscreeneffect_dummy");
  attackBegin = FindSet(loader, "fse_fadein");
  attackEnd = FindSet(loader, "fse_fadeout");
  fadePlane = Find2D<GWSprite2D>(loader, GW_TYPE_SPRITE_2D, "fadeplane");
  fadeToBlack = FindSet(loader, "FadeIn");
  // The template is shown only through its copies.
  if (hpLabelTemplate) {
    hpLabelTemplate->nodeFlags |= GW_NODE_HIDDEN;
    GWNode::SetFlagsRecursive(hpLabelTemplate->firstChild, GW_NODE_HIDDEN);
  }
}

bool LevelCharacterHUD::Update() { return false; }

void LevelCharacterHUD::Render() {
  if (!visible) return;
  std::vector<GWNode*> nodes;
  const uint32_t count = loader.GetCount(GW_TYPE_SPRITE_2D);
  for (uint32_t i = 0; i < count; ++i)
    if (GWNode* n = GWNode::AsNode(loader.GetAsset(GW_TYPE_SPRITE_2D, i))) nodes.push_back(n);
  if (nodes.empty()) return;
  // Equal depths keep the order the nodes were made in: a label's texts over its bar.
  std::stable_sort(nodes.begin(), nodes.end(),
                   [](const GWNode* a, const GWNode* b) { return GWSprite2D::DrawOrderLess(a, b); });
  GWRenderer::Instance()->Draw2DNodes(frameClock.now, nodes.data(), static_cast<uint32_t>(nodes.size()), false);
}

void LevelCharacterHUD::Tick(uint32_t time) {
  if (visible) GWGameSection::Tick(time);
}

void LevelCharacterHUD::CreateHPLabel(Character* unit) {
  if (!unit || unit->labelNode || !hpLabelTemplate) return;
  auto* label = static_cast<GWSprite2D*>(loader.CreateAsset("HP", GW_TYPE_SPRITE_2D, false, nullptr));
  if (!label) return;
  GWCloneOptions options;
  options.words[GW_CLONE_WORD_ENTITY] = GW_CLONE_CHILDREN;
  label->CopyFrom(hpLabelTemplate, &options, &loader);
  label->nodeFlags &= ~GW_NODE_HIDDEN;
  GWNode::ClearFlagsRecursive(label->firstChild, GW_NODE_HIDDEN);
  label->userValue = unit;
  // The floating texts show only when a value changes: the first text panel and those
  // after it wait hidden.
  if (GWRef* text = GWRef::FindInChildren(label, "HP_Text", GW_TYPE_TEXT_PANEL_2D))
    GWNode::SetFlagsRecursive(text, GW_NODE_HIDDEN);
  label->AddRef();
  unit->labelNode = label;
  Character::SetAP(unit, Character::GetAP(unit), false);
  Character::SetHP(unit, unit->HP, false);
}

void LevelCharacterHUD::SelectCharacter(Character* unit, bool) { selectedUnit = unit; }

void LevelCharacterHUD::SetMode(int32_t newMode, const char* text, Character* unit) {
  mode = newMode;
  modeTarget = unit;
  modeText = text ? text : "";
  if (newMode != kModeMessage) return;
  if (textBoxMainHoriz && textBoxMainHoriz->typeId == GW_TYPE_TEXT_PANEL_2D)
    static_cast<GWTextPanel2D*>(textBoxMainHoriz)->SetText(modeText.c_str());
  if (level) level->frameClock.Pause();
}

void LevelCharacterHUD::SetWeaponSlot(const Weapon* weapon) {
  if (!weaponSlotText) return;
  if (!weapon) {
    weaponSlotText->SetText("");
    return;
  }
  if (weapon->IsPigeon() && weapon->ResetTime != 0) {
    weaponSlotText->SetText("X");
    return;
  }
  char cost[8];
  std::snprintf(cost, sizeof cost, "%d", weapon->APcost);
  weaponSlotText->SetText(cost);
}

void LevelCharacterHUD::ShowCutSceneMessage(const AICutSceneStep*) {
  mode = kModeCutScene;
  if (level) level->battleActive = 0;
}

void LevelCharacterHUD::FadeOutTo(GlimmerwickFramework::GWGameSection* next, float speed, bool deleteCurrent) {
  if (level) level->battleActive = 0;
  nextSection = next;
  deleteOnSwitch = deleteCurrent ? 1 : 0;
  SetActive(0);
  if (fadePlane && fadeToBlack) {
    fadeToBlack->Bind(fadePlane, 1.0f);
    fadeToBlack->Play(frameClock.now, 0, speed * 2.0f, this, -1);
    return;
  }
  FinishFadeOut();
}

uint32_t LevelCharacterHUD::OnAnimationNotify(uint32_t, uint32_t, uint32_t event, GWAnimationSet* set) {
  if (event == 3 && set && set == fadeToBlack && nextSection) FinishFadeOut();
  return 0;
}

void LevelCharacterHUD::FinishFadeOut() {
  GlimmerwickFramework::GWGameSection* next = nextSection;
  nextSection = nullptr;
  if (!next) return;
  GlimmerwickFramework::GWGameApp* app = GlimmerwickFramework::GWGameApp::Get();
  // With no application to switch there is nobody to hand the section to.
  if (!app) {
    delete next;
    return;
  }
  app->ChangeSection(next, deleteOnSwitch != 0);
}

}  // namespace Vulmoth
