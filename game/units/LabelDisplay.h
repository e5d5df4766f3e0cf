// What the rules show on a unit's floating label: the rising texts of a change, the
// action-point number with its status glyphs, and the health bar. Each does nothing for a
// unit without a label (a prototype, a roster unit) or a label without that part.
#pragma once
#include <cstdint>

namespace GlimmerwickGfx {
class GWFixedMaterial;
}

namespace Vulmoth {

class Character;

namespace LabelDisplay {

// The colours of the battle's interface; null outside a battle.
GlimmerwickGfx::GWFixedMaterial* APColour();
GlimmerwickGfx::GWFixedMaterial* HealthColour();
GlimmerwickGfx::GWFixedMaterial* SanityColour();
GlimmerwickGfx::GWFixedMaterial* WarningColour();
GlimmerwickGfx::GWFixedMaterial* SkillGainColour();

// "+N" for a rise, "N" for any other change ("0", "-2").
void ShowChange(Character* unit, int32_t change, GlimmerwickGfx::GWFixedMaterial* colour);
// "- N" for a loss of hit points.
void ShowLoss(Character* unit, int32_t loss, GlimmerwickGfx::GWFixedMaterial* colour);
// The action-point number and the status glyphs, as the unit's state is now.
void RefreshAP(Character* unit);
// The rising text of a hit-point change that leaves the unit above its MinHP, with the
// hit, flinch or revive animation it starts.
void ShowHPChange(Character* unit, int32_t oldHP, int32_t newHP, bool critical, bool gas, bool spell,
                  bool noHitAnimation);
// The health bar's colour and length, or the label hidden while bars are switched off.
void RefreshBar(Character* unit);
// A raised skill's text, its name taken from the text tables; the text panel is made
// ready in the skill-gain colour either way and shown only when the skill rose.
void ShowSkillGain(Character* unit, bool raised, uint32_t skillNameTextId);

}  // namespace LabelDisplay
}  // namespace Vulmoth
