// The unit's floating label: a health bar sprite whose text panels are the rising text
// ("HP_Text"), the status glyphs ("ap_floatX_symbol01", with "ap_floatX_symbol" beside
// them) and the action-point number ("ap_float_textX"). Positions are in 2D units and
// scale with the interface.
#include <cstdio>
#include <string>

#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWNode.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "game/battle/LevelGrid.h"
#include "game/units/BattleContext.h"
#include "game/units/Character.h"
#include "game/units/DataText.h"
#include "game/units/GameRules.h"
#include "game/units/LabelDisplay.h"
#include "game/units/StatusGlyphs.h"
#include "game/units/Weapon.h"

namespace Vulmoth {
using namespace GlimmerwickGfx;

namespace {

// From 280 to 400 at 100 a second the text rises for 1.2 seconds. Both ends and the speed are
// multiplied by the interface scale, so the duration is the same at any scale.
constexpr float kTextStart = 280.0f;  // the rising text's height over the bar, at UI scale 1
constexpr float kTextEnd = 400.0f;
constexpr float kTextRise = 100.0f;  // a second
constexpr float kBarLength = 100.0f;  // at full health
constexpr float kBarHeight = 16.0f;

// Text ids of the label's texts.
constexpr uint32_t kTextRevival = 0x10004;
constexpr uint32_t kTextGas = 0x1001C;
constexpr uint32_t kTextGasHarmless = 0x10035;
constexpr uint32_t kTextGasMask = 0x1002C;
constexpr uint32_t kTextMiss = 0x10031;
constexpr uint32_t kTextFull = 0x10033;
constexpr uint32_t kTextCritical = 0x1003B;
constexpr uint32_t kTextSpellNoEffect = 0x20058;

float UIScale() { return UIMetrics::uiScale; }

// Clears the flag on this node alone; hidden children stay hidden. Use ShowSubtree to reveal those
// too.
void Show(GWNode* node) {
  if (node) node->nodeFlags &= ~GW_NODE_HIDDEN;
}
// The node and everything below it; its later siblings are left as they are.
void ShowSubtree(GWNode* node) {
  if (!node) return;
  node->nodeFlags &= ~GW_NODE_HIDDEN;
  GWNode::ClearFlagsRecursive(node->firstChild, GW_NODE_HIDDEN);
}
// Starts the recursion at the first child, so that the node's own siblings are not hidden with it.
void HideSubtree(GWNode* node) {
  if (!node) return;
  node->nodeFlags |= GW_NODE_HIDDEN;
  GWNode::SetFlagsRecursive(node->firstChild, GW_NODE_HIDDEN);
}

// Takes x and y back from the translation part of the local matrix, so only the height changes.
void SetZ(GWNode* node, float z) {
  const GWMatrix44& m = node->GetLocalMatrix();
  GWNode::SetPosition(node, m.m[12], m.m[13], z);
}

// A null colour leaves the present material in place. The colour getters below return null when
// there is no HUD, so callers need no check of their own.
void SetColour(GWSprite2D* sprite, GWFixedMaterial* colour) {
  if (sprite && colour) sprite->SetMaterial(colour);
}

// The format must take exactly one int. The buffer holds the longest 32-bit number with its sign
// and a short prefix; anything longer would be cut off, not overrun.
std::string Number(const char* format, int32_t n) {
  char text[24];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

void Play(Character* unit, int32_t state) { unit->PlayAnimation(BattleNow(), state, 1.0f, false, false, 0.0f); }

bool OnCover(const Character* unit) { return unit->tile && unit->tile->terrain == kTerrainTrench; }

}  // namespace

// Returns null for a missing unit, label or panel, and callers are expected to test for it.
GWTextPanel2D* Character::LabelText(const Character* unit, const char* name) {
  if (!unit || !unit->labelNode) return nullptr;
  GWRef* found = GWRef::FindInChildren(unit->labelNode, name, GW_TYPE_TEXT_PANEL_2D);
  return static_cast<GWTextPanel2D*>(found);
}

// There is one panel per unit, so a new text replaces one still rising and starts again from the
// bottom. The callback set at the end makes it move.
void Character::ShowHPText(Character* unit, const char* text, GWFixedMaterial* colour) {
  GWTextPanel2D* panel = LabelText(unit, "HP_Text");
  if (!panel) return;
  ShowSubtree(panel);
  GWNode::SetPosition(panel, 0.0f, 0.0f, kTextStart * UIScale());
  SetColour(panel, colour);
  panel->SetText(text);
  panel->postUpdateCallback = RiseFloatingText;
}

// Runs after each update of the panel. At scale 1, a frame of 0.02 seconds lifts it by 2 units.
// Past the top it hides the panel, puts it back at the start height and removes itself, so an idle
// label costs no further calls.
void Character::RiseFloatingText(GWNode* node) {
  if (!node) return;
  const Level* level = CurrentLevel();
  // The battle's clock gives 0 while it is paused: the text waits with it.
  const float dt = level ? level->frameClock.frameSeconds : 0.0f;
  const float z = node->GetLocalMatrix().m[14] + kTextRise * UIScale() * dt;
  if (z > kTextEnd * UIScale()) {
    HideSubtree(node);
    SetZ(node, kTextStart * UIScale());
    node->postUpdateCallback = nullptr;
    return;
  }
  SetZ(node, z);
}

namespace LabelDisplay {

GWFixedMaterial* APColour() { return CurrentHUD() ? CurrentHUD()->apColour : nullptr; }
GWFixedMaterial* HealthColour() { return CurrentHUD() ? CurrentHUD()->healthColour : nullptr; }
GWFixedMaterial* SanityColour() { return CurrentHUD() ? CurrentHUD()->sanityColour : nullptr; }
GWFixedMaterial* WarningColour() { return CurrentHUD() ? CurrentHUD()->warningColour : nullptr; }
GWFixedMaterial* SkillGainColour() {
  LevelCharacterHUD* hud = CurrentHUD();
  if (!hud) return nullptr;
  // An interface without a skill-gain node shows raised skills in the action-point colour.
  return hud->skillGainNode && hud->skillGainNode->material ? hud->skillGainNode->material : hud->apColour;
}

// Only a gain needs its sign written, since a negative number brings its own: 3 shows as "+3", -3
// as "-3" and 0 as "0".
void ShowChange(Character* unit, int32_t change, GWFixedMaterial* colour) {
  Character::ShowHPText(unit, Number(change > 0 ? "+%d" : "%d", change).c_str(), colour);
}

// Expects the loss as a positive number, because the format supplies the minus: 3 shows as "- 3".
void ShowLoss(Character* unit, int32_t loss, GWFixedMaterial* colour) {
  Character::ShowHPText(unit, Number("- %d", loss).c_str(), colour);
}

// Rebuilds the glyphs and the number from the unit's present state, so it can be called after any
// change. Without the number panel it returns before touching the glyphs.
void RefreshAP(Character* unit) {
  GWTextPanel2D* number = Character::LabelText(unit, "ap_float_textX");
  if (!number) return;
  if (GWTextPanel2D* old = Character::LabelText(unit, "ap_floatX_symbol")) HideSubtree(old);
  if (GWTextPanel2D* glyphs = Character::LabelText(unit, "ap_floatX_symbol01")) {
    if (Character::IsPlayerSide(unit)) {
      std::string text;
      // Being out of play replaces the other glyphs. Otherwise they add up in a fixed order: a
      // unit in a trench with no sanity left shows CV, then SN.
      if (unit->flags & Character::kFlagOutOfPlay) {
        text = StatusGlyphs::NH();
      } else {
        if (OnCover(unit)) text += StatusGlyphs::CV();
        if (unit->SAN == 0) text += StatusGlyphs::SN();
        if (unit->flags & Character::kFlagAtObjective) text += StatusGlyphs::WK();
      }
      Show(glyphs);
      glyphs->SetText(text.c_str());
    } else {
      const Level* level = CurrentLevel();
      // An enemy's out-of-reach mark appears only while side 0 is to move. At other times the
      // cover glyph, if it applies, takes its place.
      const bool playersMove = level && level->sideToMove == 0;
      if (playersMove && (unit->flags & Character::kFlagOutOfReach)) {
        Show(glyphs);
        glyphs->SetText(StatusGlyphs::NH().c_str());
      } else if (OnCover(unit)) {
        Show(glyphs);
        glyphs->SetText(StatusGlyphs::CV().c_str());
      } else {
        glyphs->nodeFlags |= GW_NODE_HIDDEN;
        glyphs->SetText("");
      }
    }
  }
  Show(number);
  // An incapacitated unit shows its revival time here in place of its action points.
  if (unit->flags & Character::kFlagIncapacitated) {
    number->SetText(FormatTextId(kTextRevival, {static_cast<int32_t>(unit->RevivalTime)}).c_str());
    SetColour(number, WarningColour());
  } else {
    const uint8_t ap = Character::GetAP(unit);
    number->SetText(Number("%d", ap).c_str());
    const Weapon* weapon = unit->CurrentWeapon();
    // Warns when the weapon in hand costs more than is left: a cost of 4 warns at 3 points but not
    // at 4. Unarmed units keep the normal colour.
    SetColour(number, weapon && weapon->APcost > ap ? WarningColour() : APColour());
  }
  // Comes last because the number was shown above. Its text and colour are still kept current
  // while the bars are off.
  if (!GameSettings::healthBarsShown) number->nodeFlags |= GW_NODE_HIDDEN;
}

// The order of the tests decides the text, and value must arrive before it is limited to MaxHP, or
// the "full" case could not be told from a plain gain. A state of -1 means no animation. Without
// the text panel it returns early and plays nothing either.
void ShowHPChange(Character* unit, int32_t oldHP, int32_t value, bool critical, bool gas, bool spell,
                  bool noHitAnimation) {
  if (!Character::LabelText(unit, "HP_Text")) return;
  std::string text;
  GWFixedMaterial* colour = HealthColour();
  int32_t state = -1;
  // Tested first, so a critical hit shows its own words in the warning colour instead of the
  // number lost.
  if (critical) {
    text = FormatTextId(kTextCritical, {});
    colour = WarningColour();
    state = kAnimHit;
  } else if (value == oldHP && spell) {
    text = FormatTextId(kTextSpellNoEffect, {});
    state = kAnimHit;
  } else if (value == oldHP && gas) {
    text = FormatTextId(unit->GasEffect ? kTextGas : kTextGasHarmless, {});
  } else if (value == oldHP) {
    text = FormatTextId(kTextMiss, {});
    state = kAnimFlinch;
  } else if (value > unit->MaxHP) {
    // Must precede the plain gain: going from 45 to 55 with a maximum of 50 shows this text, not
    // "+ 10".
    text = FormatTextId(kTextFull, {});
  } else if (value > oldHP) {
    text = Number("+ %d", value - oldHP);
    if (unit->flags & Character::kFlagIncapacitated) state = kAnimRevive;
  } else if (gas) {
    const int32_t loss = oldHP - value;
    // A gas mask cut the loss: say so.
    text = loss == GameRules::GasDamage
               ? Number("- %d", loss)
               : FormatDataText("%s - %d", {FormatTextId(kTextGasMask, {}), loss});
  } else {
    text = Number("- %d", oldHP - value);
    // Lets a caller show the loss without starting the hit animation.
    if (!noHitAnimation) state = kAnimHit;
  }
  Character::ShowHPText(unit, text.c_str(), colour);
  if (state >= 0) Play(unit, state);
}

void RefreshBar(Character* unit) {
  GWSprite2D* bar = unit ? unit->labelNode : nullptr;
  if (!bar) return;
  // Whole division sets the limit: with a maximum of 50 it is 3, so 3 health warns and 4 does not.
  // Below a maximum of 16 the limit is 0.
  SetColour(bar, unit->HP > unit->MaxHP / 16 ? HealthColour() : WarningColour());
  if (!GameSettings::healthBarsShown) {
    HideSubtree(bar);
    return;
  }
  // A maximum of 0 gives an empty bar instead of a division by zero.
  const float share = unit->MaxHP ? static_cast<float>(unit->HP) / static_cast<float>(unit->MaxHP) : 0.0f;
  // The sprite keeps half extents.
  bar->halfWidth = UIScale() * share * kBarLength * 0.5f;
  // At scale 1, a unit with 25 of 50 health gets a half width of 25 and a half height of 8.
  bar->halfHeight = UIScale() * kBarHeight * 0.5f;
  // Shows the bar alone, so text panels that have finished or were hidden on purpose do not
  // reappear.
  Show(bar);
}

// Uses the same panel and rise as the health texts, so it replaces any still showing. If the skill
// was not raised, the panel is placed and coloured but its text and visibility stay as they were.
void ShowSkillGain(Character* unit, bool raised, uint32_t skillNameTextId) {
  GWTextPanel2D* panel = Character::LabelText(unit, "HP_Text");
  if (!panel) return;
  GWNode::SetPosition(panel, 0.0f, 0.0f, kTextStart * UIScale());
  SetColour(panel, SkillGainColour());
  panel->postUpdateCallback = Character::RiseFloatingText;
  if (!raised) return;
  ShowSubtree(panel);
  panel->SetText(FormatDataText("%s + 1", {FormatTextId(skillNameTextId, {})}).c_str());
}

}  // namespace LabelDisplay
}  // namespace Vulmoth
