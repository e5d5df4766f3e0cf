// The battle's spell, artillery and pigeon effects: the level's effect dummies placed where
// a spell is cast or strikes, copies of them bound to the units a lingering spell holds,
// the damage and slowing an area spell or an artillery strike spreads by distance, and the
// carrier pigeon's flight from the releasing unit's hand.
#include <algorithm>
#include <cmath>

#include "engine/framework/GWAudio.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWCloneOptions.h"
#include "engine/gfx/GWNode.h"
#include "engine/gfx/GWParticleManager.h"
#include "engine/gfx/GWPluginHolder.h"
#include "engine/gfx/GWTriangleModel.h"
#include "engine/gfx/GWTypeId.h"
#include "game/battle/Level.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Character.h"
#include "game/units/GameRules.h"
#include "game/units/Weapon.h"

namespace Vulmoth {
using GlimmerwickFramework::GWAudio;
using GlimmerwickGfx::GWAnimationSet;
using GlimmerwickGfx::GWCloneOptions;
using GlimmerwickGfx::GWMatrix44;
using GlimmerwickGfx::GWNode;
using GlimmerwickGfx::GWParticleManager;
using GlimmerwickGfx::GWRef;
using GlimmerwickGfx::GWVector3;
using Holder = GlimmerwickGfx::GWParticleSystemPlugin::GWPluginHolder;

namespace {
// World units along one tile; TilesBetween divides by it, so radii can be given in tiles.
constexpr float kTileSize = 48.0f;
constexpr int kPigeonSound = 19;
constexpr int kArtillerySound = 28;
constexpr float kHalfPi = 1.57079632679f;

// A lingering spell's row of the hit table.
struct LingeringRow {
  // The weapon type is the key of the row, and the kind picks both the particle holder and the
  // list in lingeringEffects. An animation named "" leaves the copy without that animation.
  int32_t weaponType;
  int kind;
  const char* dummy;
  const char* onAnimation;
  const char* offAnimation;
};
const LingeringRow kLingeringRows[] = {
    {kWeaponHeatOfGandeth, Level::kLingerHeat, "heat_effect", "", ""},
    {kWeaponFixingAttack, Level::kLingerPolyp, "polyp_effect", "polyp_effect_on", "polyp_effect_off"},
    {kWeaponVenomOfIlluyanka, Level::kLingerVenom, "venom_effect", "venom_effect_anim", ""},
    {kWeaponWrackOfAges, Level::kLingerWracka, "wracka_effect", "wracka_effect_on", "wracka_effect_off"},
    {kWeaponWrackOfHate, Level::kLingerWrackh, "wrackh_effect", "wrackh_anim_on", "wrackh_anim_off"},
    {kWeaponLengSpiderWeb, Level::kLingerLeng, "leng_effect", "leng_effect_on", "leng_effect_off"},
};

// The result points into the constant table, so nobody frees it. Null tells StartSpellHitEffect
// that the spell does not linger.
const LingeringRow* LingeringRowOf(int32_t type) {
  for (const LingeringRow& row : kLingeringRows)
    if (row.weaponType == type) return &row;
  return nullptr;
}

// Only these lingering spells spread over an area wider than their target.
bool SpreadsOverArea(int32_t type) {
  return type == kWeaponHeatOfGandeth || type == kWeaponVenomOfIlluyanka || type == kWeaponWrackOfAges;
}

// The level's object of exactly that name: the loader's fall-back to a name containing it
// would take "spell_bane_effect" for a missing "spell_bane". An animation the table has
// none of is named "", which finds nothing.
GWRef* FindNamed(GlimmerwickGfx::AssetLoaderClass& loader, uint32_t typeId, const char* name) {
  return name && *name ? loader.FindNamedAsset(typeId, name) : nullptr;
}

GWNode* FindDummy(GlimmerwickGfx::AssetLoaderClass& loader, const char* name) {
  return GWNode::AsNode(FindNamed(loader, GlimmerwickGfx::GW_TYPE_DUMMY, name));
}

GWAnimationSet* FindSet(GlimmerwickGfx::AssetLoaderClass& loader, const char* name) {
  return static_cast<GWAnimationSet*>(FindNamed(loader, GlimmerwickGfx::GW_TYPE_ANIMATION_SET, name));
}

// Only the translation is replaced, so the node keeps its own rotation and scale. The world matrix
// is brought up to date at once for code that reads it next.
void MoveTo(GWNode* node, const float position[3]) {
  node->GetLocalMatrixForWrite().SetTranslation(GWVector3(position[0], position[1], position[2]));
  node->UpdateWorldTransform(nullptr);
}

// Every emitter of the holder's table begins anew under the node, with no particle left
// from an earlier use.
void StartFresh(GWNode* node, Holder* holder, GlimmerwickGfx::GWParticleSystemNotify* notify) {
  if (!holder) return;
  GWParticleManager* manager = GWParticleManager::Instance();
  manager->StartEffectTable(node, holder->GetTable(), notify);
  manager->ClearEffectTable(holder->GetTable());
  manager->RestartEffectTable(holder->GetTable());
}

// A copy made through the loader, of the source's name and kind.
GWRef* CopyThroughLoader(GlimmerwickGfx::AssetLoaderClass& loader, GWRef* source, const GWCloneOptions& options) {
  // The result may be null, and callers test it before use. A source without a name is copied
  // under an empty one.
  GWRef* copy = loader.CreateAsset(source->GetName() ? source->GetName() : "", source->typeId, false, nullptr);
  if (copy) copy->CopyFrom(source, &options, &loader);
  return copy;
}

// Where a unit stands for an area's distances: its root model, else its tile's centre.
bool UnitPoint(const Character* unit, GWVector3& out) {
  if (unit->rootModel) {
    out = unit->rootModel->worldMatrix.GetTranslation();
    return true;
  }
  if (!unit->tile) return false;
  out = GWVector3(unit->tile->position[0], unit->tile->position[1], unit->tile->position[2]);
  return true;
}

// Height counts as well as ground distance. Points 96 units apart along one axis are 96 / 48 = 2
// tiles apart.
float TilesBetween(const float position[3], const GWVector3& point) {
  const float dx = point.x - position[0], dy = point.y - position[1], dz = point.z - position[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz) / kTileSize;
}

// The part of an area effect that reaches d tiles from its centre.
float Share(float d, float radius) { return radius > 0.0f ? 1.0f - d / radius : 1.0f; }

// The side lists are walked while their units' hit points change; collect them first.
std::vector<Character*> Units(const GlimmerwickGfx::GWList& list) {
  std::vector<Character*> units;
  for (GlimmerwickGfx::GWList::Node* n = list.head; n; n = n->next)
    if (n->element) units.push_back(static_cast<Character*>(n->element));
  return units;
}

void PlayFromNow(GWAnimationSet* set, GWNode* node, uint32_t now, GlimmerwickGfx::GWAnimationNotify* listener) {
  set->Bind(node, 1.0f);
  set->Play(now, 0, GameSettings::gameSpeed, listener, -1);
}
}  // namespace

// The holders are members of the level, one for each kind, and stay owned by it. StartFresh
// accepts the null given for an unknown kind.
Holder* Level::LingeringHolder(int kind) {
  switch (kind) {
    case kLingerLeng: return &lengEffect;
    case kLingerWracka: return &wrackaEffect;
    case kLingerWrackh: return &wrackhEffect;
    case kLingerPolyp: return &polypEffect;
    case kLingerHeat: return &heatEffect;
    case kLingerVenom: return &venomEffect;
    default: return nullptr;
  }
}

// The level's own dummy is moved, not a copy, so a second call with the same name takes the effect
// away from its first place. With show false, the hidden flags stay as they were. Null comes back
// if the dummy or the position is lacking, and then nothing has changed.
GWNode* Level::PlaceEffect(const char* dummyName, const float position[3], Holder* holder, bool show,
                           bool makeCurrent) {
  GWNode* dummy = FindDummy(loader, dummyName);
  if (!dummy || !position) return nullptr;
  if (makeCurrent) currentEffectNode = dummy;
  if (show) GWNode::ClearFlagsRecursive(dummy, GlimmerwickGfx::GW_NODE_HIDDEN);
  MoveTo(dummy, position);
  StartFresh(dummy, holder, this);
  return dummy;
}

// Three courses are possible: Bane plays a one-shot animation on its dummy, a type without a
// lingering row shows the grasp effect, and a lingering spell is bound to units through
// AttachLingeringEffect. Only the area spells go on to touch other enemies' hit points or action
// points.
void Level::StartSpellHitEffect(const Weapon* weapon, uint8_t amount, Character* target, const float position[3]) {
  const int32_t type = weapon ? static_cast<int32_t>(weapon->typeId) : 0;
  if (type == kWeaponBaneOfNyogth) {
    GWNode* dummy = PlaceEffect("spell_bane_effect", position, &spellBaneEffect, true, true);
    if (!dummy) return;
    oneShotAnimation = FindSet(loader, "bane_effect_anim");
    if (oneShotAnimation) PlayFromNow(oneShotAnimation, dummy, frameClock.now, this);
    scene.AddNodeTree(dummy);
    return;
  }
  const LingeringRow* row = LingeringRowOf(type);
  if (!row) {
    // Cleared so that the pointer does not go on naming the animation of an earlier Bane hit.
    oneShotAnimation = nullptr;
    PlaceEffect("spell_grasp_effect", position, &spellGraspEffect, true, true);
    return;
  }
  Holder* holder = LingeringHolder(row->kind);
  auto attach = [&](Character* unit, bool start, const float* at) {
    AttachLingeringEffect(unit, row->kind, holder, row->dummy, row->onAnimation, row->offAnimation, type, start,
                          at);
  };
  if (!SpreadsOverArea(type)) {
    if (target) attach(target, true, position);
    return;
  }
  if (!target) return;
  GWVector3 targetPoint;
  // A range of 1 holds the target alone. The effect is placed at the unit's own point, so the
  // position passed in is not needed on this path.
  if (weapon->RangeEffect == 1) {
    if (!UnitPoint(target, targetPoint)) return;
    const float at[3] = {targetPoint.x, targetPoint.y, targetPoint.z};
    attach(target, true, at);
    return;
  }
  if (!position) return;
  const float radius = static_cast<float>(weapon->RangeEffect);
  // The slowing of a spell is the Incapacitate of the weapon its caster holds.
  const Weapon* casting = target->attacker ? target->attacker->CurrentWeapon() : nullptr;
  // If the target has no attacker, or the attacker holds no weapon, the value comes from the
  // weapon passed in.
  const uint8_t incapacitate = casting ? casting->Incapacitate : weapon->Incapacitate;
  for (Character* enemy : Units(enemies)) {
    GWVector3 point;
    if (!UnitPoint(enemy, point)) continue;
    const float d = TilesBetween(position, point);
    // An enemy exactly at the radius is still reached, with a share of 0; compare ArtilleryStrike,
    // which leaves that distance out.
    if (d > radius) continue;
    const float at[3] = {point.x, point.y, point.z};
    if (incapacitate != 0) {
      // Units already at or below their minimum hit points are neither bound nor slowed.
      if (enemy->HP <= enemy->MinHP) continue;
      // Each slowed enemy gets its own copy of the effect, but the particles are started for the
      // target alone. The target is then passed over: this loop takes no action points from it.
      attach(enemy, enemy == target, at);
      if (enemy == target) continue;
      // The fraction is dropped. With an Incapacitate of 5 and a radius of 4, an enemy 2 tiles
      // away has a share of 1 - 2/4 = 0.5, and 2.5 becomes a penalty of 2.
      const int penalty = static_cast<int>(Share(d, radius) * static_cast<float>(incapacitate));
      // Penalties from several spells add up. The sum is held at 255 because the field is a single
      // byte and would wrap to a small value.
      enemy->apPenalty = static_cast<uint8_t>(std::min(255, enemy->apPenalty + penalty));
      if (enemy->apPenalty != 0) {
        const int ap = Character::GetAP(enemy) - penalty;
        // The subtraction is done in int and floored before the cast: 2 points less a penalty of 3
        // gives 0, where the bare cast of -1 would give 255.
        Character::SetAP(enemy, static_cast<uint8_t>(std::max(ap, 0)), true);
      }
    } else if (enemy == target) {
      // The target only receives the effect here; the amount is spread among the others.
      attach(target, true, at);
    } else {
      // An amount of 10 with a radius of 4 gives an enemy 3 tiles away 0.25 * 10 = 2.5, cut to 2.
      // DamageMin then lifts a result below it, so even an enemy at the very edge is hurt, unless
      // the amount itself is 0.
      int damage = amount == 0 ? 0 : static_cast<int>(Share(d, radius) * static_cast<float>(amount));
      if (amount != 0 && damage < GameRules::DamageMin) damage = GameRules::DamageMin;
      Character::SetHP(enemy, std::max(enemy->HP - damage, 0), false, false, false, true, true);
    }
  }
}

// A unit holds at most one effect of a kind. An idle entry of the list is used again first; a new
// copy of the dummy is made only when there is none, so the list grows to the largest number of
// units held at one time.
void Level::AttachLingeringEffect(Character* unit, int kind, Holder* holder, const char* dummyName,
                                  const char* onName, const char* offName, int32_t weaponType, bool startEffect,
                                  const float position[3]) {
  if (!unit || !position || kind < 0 || kind >= kLingeringKinds) return;
  std::vector<LingeringEffect>& list = lingeringEffects[kind];
  for (const LingeringEffect& effect : list)
    if (effect.unit == unit) return;
  for (LingeringEffect& effect : list) {
    // ClearSpellEffects leaves an entry idle by emptying its unit while keeping its node and
    // animations.
    if (effect.unit || !effect.node) continue;
    effect.unit = unit;
    MoveTo(effect.node, position);
    if (effect.onAnimation) PlayFromNow(effect.onAnimation, effect.node, frameClock.now, this);
    GWNode::ClearFlagsRecursive(effect.node, GlimmerwickGfx::GW_NODE_HIDDEN);
    if (startEffect) StartFresh(effect.node, holder, this);
    return;
  }
  GWNode* dummy = FindDummy(loader, dummyName);
  if (!dummy) return;
  currentEffectNode = dummy;
  GWNode::ClearFlagsRecursive(dummy, GlimmerwickGfx::GW_NODE_HIDDEN);
  // The copy is never moved on its own in this function, so the dummy has to stand at the position
  // before it is copied.
  MoveTo(dummy, position);
  // The copy's meshes find their bones among the objects registered since the count went
  // to 0: none of an earlier copy's.
  GlimmerwickGfx::GetAssetRegistry().count = 0;
  GWCloneOptions options;
  options.words[GlimmerwickGfx::GW_CLONE_WORD_ENTITY] = GlimmerwickGfx::GW_CLONE_CHILDREN | GlimmerwickGfx::GW_CLONE_NAME;
  options.words[5] = 0x2;
  GWNode* copy = GWNode::AsNode(CopyThroughLoader(loader, dummy, options));
  if (!copy) return;
  copy->UpdateWorldTransform(nullptr);
  scene.AddNodeTree(copy);
  if (startEffect) StartFresh(copy, holder, this);
  currentEffectNode = copy;
  const GWCloneOptions plain;
  LingeringEffect effect;
  effect.node = copy;
  effect.unit = unit;
  effect.weaponType = weaponType;
  if (GWAnimationSet* on = FindSet(loader, onName)) {
    // The animation is copied too, so that each unit's effect is bound to its own node and runs
    // from its own start time.
    effect.onAnimation = static_cast<GWAnimationSet*>(CopyThroughLoader(loader, on, plain));
    if (effect.onAnimation) PlayFromNow(effect.onAnimation, copy, frameClock.now, this);
  }
  if (GWAnimationSet* off = FindSet(loader, offName))
    effect.offAnimation = static_cast<GWAnimationSet*>(CopyThroughLoader(loader, off, plain));
  // Entries are added only once the copy exists, so an early return leaves the list as it was.
  list.push_back(effect);
}

// Lets go of the unit in each kind's list without freeing anything: the nodes and animations wait
// there for AttachLingeringEffect.
void Level::ClearSpellEffects(Character* unit) {
  if (!unit) return;
  for (int kind = 0; kind < kLingeringKinds; ++kind) {
    for (LingeringEffect& effect : lingeringEffects[kind]) {
      if (effect.unit != unit) continue;
      // The first animation lets go of the node before the closing one is bound to it.
      if (effect.onAnimation) effect.onAnimation->Unbind(effect.node);
      effect.unit = nullptr;
      if (effect.offAnimation) PlayFromNow(effect.offAnimation, effect.node, frameClock.now, this);
      GWNode::SetFlagsRecursive(effect.node, GlimmerwickGfx::GW_NODE_HIDDEN);
      // AttachLingeringEffect refuses a second entry for the same unit, so no other in this list
      // can match.
      break;
    }
  }
}

// A maximum damage of 0 stands for a miss: the other effect is shown and the computed damage is 0.
// The target is left out of the loop, so its own damage is not dealt here.
void Level::ArtilleryStrike(Character* target, int32_t radius, uint8_t maximumDamage, const float position[3]) {
  if (!position) return;
  if (maximumDamage != 0)
    PlaceEffect("Artillery", position, &artillery, false, false);
  else
    PlaceEffect("Artillery_miss", position, &artilleryMiss, false, false);
  PlaySoundIfIdle(kArtillerySound, false);
  const float r = static_cast<float>(radius);
  for (Character* enemy : Units(enemies)) {
    if (enemy == target || enemy->HP <= enemy->MinHP) continue;
    GWVector3 point;
    if (!UnitPoint(enemy, point)) continue;
    const float d = TilesBetween(position, point);
    // Being strictly inside the radius keeps the share above 0, and a radius of 0 reaches nobody.
    if (!(d < r)) continue;
    // With a maximum of 20 and a radius of 3, an enemy 1 tile away takes 20 * (1 - 1/3) = 13.3,
    // cut to 13. Unlike the area spells, no minimum is applied.
    const int damage = static_cast<int>(Share(d, r) * static_cast<float>(maximumDamage));
    Character::SetHP(enemy, enemy->HP - damage, false, false, false, true, true);
  }
}

void Level::ReleasePigeon(Character* unit) {
  // The hidden flag doubles as the sign that the pigeon is at rest. While it is out, another
  // release does nothing until the flag is set again, as HidePigeon does.
  if (!unit || !pigeonDummy || !(pigeonDummy->nodeFlags & GlimmerwickGfx::GW_NODE_HIDDEN)) return;
  GWNode::ClearFlagsRecursive(pigeonDummy, GlimmerwickGfx::GW_NODE_HIDDEN);
  if (pigeonFlap) {
    pigeonFlap->Bind(pigeonDummy, 1.0f);
    pigeonFlap->Play(0, 1, 3.0f * GameSettings::gameSpeed, nullptr, -1);
  }
  GWRef* hand = unit->bodyModel ? unit->bodyModel->FindChild("BONE_rh", GlimmerwickGfx::GW_TYPE_BONE) : nullptr;
  scene.AddNodeTree(pigeonDummy);
  if (pigeonModel) {
    scene.AddNodeTree(pigeonModel);
    pigeonModel->GetLocalMatrixForWrite() = GWMatrix44();
  }
  // The pigeon flies out over the nearer edge's far side: towards the last column from the
  // left half of the field, towards column 0 from the right half.
  const int32_t x = unit->tile ? unit->tile->x : 0;
  const int32_t row = unit->tile ? unit->tile->y : 0;
  // On a field 20 columns wide, column 9 sends the pigeon towards column 19, and column 10 sends
  // it towards column 0.
  const bool eastward = x < grid.width / 2;
  const LevelTile* edge = grid.GetTile(eastward ? grid.width - 1 : 0, row);
  // If the grid has no such tile, the destination keeps its earlier value.
  if (edge) {
    pigeonDestination = GWVector3(edge->position[0] + (eastward ? 1000.0f : -1000.0f), edge->position[1],
                                  edge->position[2] + 300.0f);
  }
  GWMatrix44 rotation;
  rotation.SetRotationZ(eastward ? kHalfPi : -kHalfPi);
  GWMatrix44 scale;
  scale.SetScale(GWVector3(0.5f, 0.5f, 0.5f));
  // Scale and rotation are combined first and the translation is set afterwards, so the starting
  // point itself is neither halved nor turned.
  GWMatrix44 local = scale * rotation;
  GWVector3 start;
  // The flight starts at the hand bone, or at the unit's own point if the body model or the bone
  // is lacking.
  if (GWNode* bone = GWNode::AsNode(hand))
    start = bone->worldMatrix.GetTranslation();
  else
    UnitPoint(unit, start);
  local.SetTranslation(start);
  pigeonDummy->GetLocalMatrixForWrite() = local;
  pigeonDummy->UpdateWorldTransform(nullptr);
  // Read after the world update, so the feathers appear where the pigeon now is.
  const GWVector3 at = pigeonDummy->worldMatrix.GetTranslation();
  const float feathers[3] = {at.x, at.y, at.z};
  PlayPigeonFeathers(feathers);
  // A sound left over from an earlier release is stopped first, so this one is heard from its
  // beginning.
  if (GWAudio* audio = GWAudio::PeekInstance())
    if (sounds[kPigeonSound]) audio->Stop(sounds[kPigeonSound]);
  PlaySoundSlot(kPigeonSound, false);
}

// Undoes the release: the hidden flag allows the next one, and both trees added to the scene are
// taken out again.
void Level::HidePigeon() {
  if (!pigeonDummy) return;
  GWNode::SetFlagsRecursive(pigeonDummy, GlimmerwickGfx::GW_NODE_HIDDEN);
  scene.RemoveNodeTree(pigeonDummy);
  if (pigeonModel) scene.RemoveNodeTree(pigeonModel);
}

void Level::PlayPigeonFeathers(const float position[3]) {
  PlaceEffect("pigeon_feathers", position, &pigeonFeathers, false, false);
}

void Level::PlayBossEffect(const float position[3]) { PlaceEffect("boss_effect", position, &bossEffect, false, false); }

// Does nothing on other levels, or when the grid has no tile at the boss's coordinates.
void Level::PlayBossLevelEffect() {
  if (levelNumber != kBossLevel) return;
  if (const LevelTile* rising = grid.GetTile(kBossEffectTile[0], kBossEffectTile[1])) PlayBossEffect(rising->position);
}

}  // namespace Vulmoth
