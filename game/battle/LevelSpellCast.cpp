// The caster's side of a spell: one dummy of the level's effects per spell, moved to the
// caster and played anew at each cast, so a second cast takes the effect from the first.
#include "engine/gfx/GWNode.h"
#include "engine/gfx/GWParticleManager.h"
#include "engine/gfx/GWTypeId.h"
#include "game/battle/Level.h"
#include "game/units/Weapon.h"

namespace Vulmoth {
using namespace GlimmerwickGfx;

void Level::StartSpellCastEffect(uint32_t weaponType, const float position[3]) {
  const struct {
    uint32_t type;
    const char* dummy;
    GWParticleSystemPlugin::GWPluginHolder* holder;
  } casts[] = {{kWeaponBaneOfNyogth, "spell_bane", &spellBane},
               {kWeaponHeatOfGandeth, "spell_heat", &spellHeat},
               {kWeaponFixingAttack, "spell_polyp", &spellPolyp},
               {kWeaponVenomOfIlluyanka, "spell_venom", &spellVenom},
               {kWeaponWrackOfAges, "spell_wracka", &spellWracka},
               {kWeaponWrackOfHate, "spell_wrackh", &spellWrackh}};
  const char* dummyName = "spell_grasp";
  GWParticleSystemPlugin::GWPluginHolder* holder = &spellGrasp;
  for (const auto& cast : casts) {
    if (cast.type != weaponType) continue;
    dummyName = cast.dummy;
    holder = cast.holder;
  }
  GWNode* dummy = GWNode::AsNode(loader.FindAsset(GW_TYPE_DUMMY, dummyName));
  if (!dummy || !position) return;
  dummy->nodeFlags &= ~GW_NODE_HIDDEN;
  GWNode::ClearFlagsRecursive(dummy->firstChild, GW_NODE_HIDDEN);
  currentEffectNode = dummy;
  GWNode::SetPosition(dummy, position[0], position[1], position[2]);
  dummy->UpdateWorldTransform(nullptr);
  GWParticleManager* particles = GWParticleManager::Instance();
  particles->StartEffectTable(dummy, holder->GetTable(), this);
  particles->ClearEffectTable(holder->GetTable());
  particles->RestartEffectTable(holder->GetTable());
}

}  // namespace Vulmoth
