// A unit of either side: on the battle grid, as the prototype of its type that spawned
// units copy, or in the roster between missions. It holds the unit's statistics and
// skills (read from its JSON object), hit points, sanity and action points, its six item
// slots, its animation state, its place on the grid and its queue of actions; the rules
// of battle that work on these numbers, its save record and its floating label.
//
// The rule operations take the unit they act on as their first argument, as the battle,
// the interface and the squad screens call them on any unit they hold.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/framework/GWAnimationNotify.h"
#include "engine/gfx/GWRef.h"
#include "game/effects/EffectHolders.h"
#include "game/units/JsonStats.h"

namespace GlimmerwickFramework {
class GWFile;
struct GWSound;
}  // namespace GlimmerwickFramework
namespace GlimmerwickGfx {
struct GWFrameClock;
class AssetLoaderClass;
class GWAnimationSet;
class GWFixedMaterial;
class GWNode;
class GWScene;
class GWSprite2D;
class GWTextPanel2D;
struct GWVector3;
}  // namespace GlimmerwickGfx

namespace Vulmoth {

class Armour;
class Character;
class Equipment;
class Weapon;
struct LevelGrid;
struct LevelTile;

// The animation states a unit plays; each class's PlayAnimation picks the clip.
enum AnimState : int32_t {
  kAnimIdle = 0,
  kAnimWalk = 1,
  kAnimAttack = 2,
  kAnimHit = 3,
  kAnimCover = 4,  // stepping into or out of cover, played once
  kAnimDeath = 5,
  kAnimFlinch = 7,  // a miss or an unharmed hit
  kAnimKnockedOut = 8,
  kAnimRevive = 9,
  kAnimPause = 10,  // ends the unit's turn when it finishes
  kAnimNone = 13,   // the model keeps its last pose
};

// One queued action.
struct CharacterAction {
  enum Kind : uint32_t { kAttack = 1, kMoveThenPause = 3, kMove = 4, kPause = 5 };
  uint8_t started = 0;  // an attack's animation has begun
  Character* targetUnit = nullptr;
  LevelTile* targetTile = nullptr;  // a move's last tile
  uint32_t kind = 0;
  uint32_t spare[2] = {0, 0};
  uint32_t last = 0;
};

// One entry of a unit's list of the opposing units it sees.
struct VisibleTarget {
  Character* target = nullptr;
  uint32_t distance = 0;  // tiles, rounded
  int32_t weaponSlot = -1;
  uint8_t inRange = 0;
  uint8_t blocked = 0;  // an enemy without line of sight to it
};

class Character : public GlimmerwickGfx::GWAnimationNotify,
                  public JsonStats,
                  public GlimmerwickGfx::GWRef {
 public:
  // --- Flags (bits of `flags`). ---
  static constexpr uint32_t kFlagTargetsBuilt = 0x1;
  static constexpr uint32_t kFlagTurnDone = 0x2;
  static constexpr uint32_t kFlagNextTileReached = 0x4;
  static constexpr uint32_t kFlagReactionShot = 0x20;
  static constexpr uint32_t kFlagInsane = 0x40;
  static constexpr uint32_t kFlagReactionReady = 0x80;
  static constexpr uint32_t kFlagIncapacitated = 0x100;
  static constexpr uint32_t kFlagDead = 0x200;
  static constexpr uint32_t kFlagAtObjective = 0x400;
  static constexpr uint32_t kFlagFixed = 0x800;
  static constexpr uint32_t kFlagBeingAttacked = 0x1000;
  static constexpr uint32_t kFlagOutOfReach = 0x2000;
  static constexpr uint32_t kFlagPigeonSkillRaised = 0x4000;
  static constexpr uint32_t kFlagSpellSkillRaised = 0x10000;
  static constexpr uint32_t kFlagHandgunSkillRaised = 0x20000;
  static constexpr uint32_t kFlagRifleSkillRaised = 0x40000;
  static constexpr uint32_t kFlagShotgunSkillRaised = 0x80000;
  static constexpr uint32_t kFlagHMGSkillRaised = 0x100000;
  static constexpr uint32_t kFlagMeleeSkillRaised = 0x400000;
  static constexpr uint32_t kFlagPanic = 0x4000000;
  static constexpr uint32_t kFlagItemUsed = 0x10000000;
  static constexpr uint32_t kFlagFrenzy = 0x20000000;
  static constexpr uint32_t kFlagOutOfPlay = 0x40000000;
  static constexpr uint32_t kFlagDiesAfterAction = 0x80000000;
  // What the start of a turn clears: the reaction bits, out of reach, every skill-raised
  // bit and the item-used bit.
  static constexpr uint32_t kFlagsClearedAtTurnStart = 0x20 | 0x80 | 0x2000 | 0x3FFC000 | 0x10000000;

  // --- Skill indices. ---
  enum Skill : int {
    kArtilleryStrikeSkill = 0,
    kChemicalProtectionSkill,
    kVulmothMythosSkill,
    kFirearmHandgunSkill,
    kFirearmRifleSkill,
    kFirearmShotgunSkill,
    kFirearmHMGSkill,
    kFirstAidSkill,
    kMartialArtsSkill,
    kPsychoanalysisSkill,
    kEnemyCloseCombatSkill,
    kEnemyRangedCombatSkill,
    kSkillCount
  };

  static constexpr int kNameCapacity = 32;  // 31 characters and the terminating zero
  static constexpr float kStartWalkDistanceSpeed = 48.666f;

  // Every field at its construction value, the type id from the argument, the name
  // "NoName"; the two effect holders are made (their plug-ins draw from the generator).
  explicit Character(int32_t typeId);
  Character(const Character&) = delete;
  Character& operator=(const Character&) = delete;
  ~Character() override;

  // --- Names and kinds. ---
  // Copies at most 31 characters and terminates.
  void SetTypeName(const char* name);
  // The display name (the engine part's name).
  const char* GetName() const override { return displayName; }
  // The display name of types 1 to 39, "" for any other id.
  static const char* GetTypeName(int32_t typeId);
  // The unit type id a level file means by a name: 42 for "Anyone", the type of a
  // display name compared without regard to case (except "British Soldier", which
  // stands for no particular type), else a type marker inside a longer name; 0 for none.
  static uint8_t GetTypeByName(const char* name);
  static bool IsPlayerSide(const Character* unit);
  static bool IsHuman(const Character* unit);
  static bool IsStoryInvestigator(const Character* unit);
  // 0 when weapon slot 0 holds a melee weapon, else 1 when slot 1 does, else -1.
  static int FindMeleeWeaponSlot(const Character* unit);
  // The weapon of the current slot, or null.
  Weapon* CurrentWeapon() const;
  Equipment* CurrentEquipment() const;
  // Puts the unit on the tile (off its old one) with its models placed there: the body and
  // the skeleton under the root, the head on the body's "BONE_head", both in the pick
  // colour when one is given; it idles with full hit points and sanity 5 x POW.
  static void PlaceOnTile(Character* unit, LevelTile* tile, const uint8_t* pickColour);
  // Turns the unit on its tile to face the point at once.
  static void FaceTowards(Character* unit, const GlimmerwickGfx::GWVector3& point);
  // Hides and lets go of the label and takes both weapons' models, the root and the body
  // model out of the scene.
  static void DetachFromScene(Character* unit, GlimmerwickGfx::GWScene* scene);
  // Lets go of the unit's label: hidden with everything below it, no longer pointing back
  // at the unit, released; with `releaseChildren` its children are released too.
  static void ReleaseLabel(Character* unit, bool releaseChildren);

  // --- Statistics. ---
  // One key of the unit's JSON object: statistics, skills, model names and the items of
  // its six slots by name. True when the key was taken.
  bool ParseKey(const Json::Value& value, const char* key) override;
  // Sets a skill; the action-point cost bonus follows the value set last and is taken off
  // the costs of the unit's items that have a prototype.
  static void SetSkill(Character* unit, int index, uint8_t value);
  static void LoadStatTables();
  static void GetSpellPowerBonus(const Character* unit, int32_t& min, int32_t& max);
  static void GetMeleeDamageBonus(const Character* unit, int32_t& min, int32_t& max);
  static uint8_t GetRevivalTime(const Character* unit);
  static void UpdateRevivalTime(Character* unit);

  // --- Combat rules. ---
  // Terms: a frenzied unit is a squad member with SAN 0 and no panic flag; a panicking
  // one has SAN 0 and the panic flag and is not incapacitated.
  static bool IsFrenzied(const Character* unit);
  static bool IsPanicking(const Character* unit);
  static uint8_t GetSkillForWeapon(const Character* unit, const Weapon* weapon);
  static uint8_t GetCurrentWeaponSkill(const Character* unit);
  // The hit roll (1 to 99) on a hit, 0 on a miss.
  static uint8_t RollToHit(const Character* attacker, const Character* target, float distance);
  // The hit chance of an attack with the weapon at that many tiles before aiming: the
  // skill less the range falloff, less the cover bonus's share of it against a target in a
  // trench unless the weapon fires over cover.
  static int32_t HitChanceBeforeAim(const Character* attacker, const Weapon* weapon, const Character* target,
                                    int32_t distance);
  static bool IsCriticalHit(const Character* unit, uint8_t hitRoll);
  static uint8_t GetArmour(const Character* unit);
  static uint8_t GetAP(const Character* unit);
  static void SetAP(Character* unit, uint8_t ap, bool showChange);
  static void RefillAP(Character* unit);
  static uint8_t GetMaxAP(const Character* unit);
  static void SetHP(Character* unit, int32_t hitPoints, bool critical, bool gas, bool spell, bool noHitAnimation,
                    bool showText);
  // The common form: no critical, gas or spell, with the hit animation.
  static void SetHP(Character* unit, int32_t hitPoints, bool showText) {
    SetHP(unit, hitPoints, false, false, false, false, showText);
  }
  static void SetSanity(Character* unit, uint8_t sanity, bool showChange);
  static void LoseSanityOnSight(Character* viewer, const Character* seen);
  static void ApplyGasDamage(Character* unit);
  // At the start of a turn: a squad member on a dressing station heals.
  static void ApplyDressingStation(Character* unit);
  // At the start of a turn of a squad member with SAN 0: the count-down of its temporary
  // insanity, and its end with full sanity (a frenzied unit then drops).
  static void UpdateTemporaryInsanity(Character* unit);
  static void UseEquipment(Character* user, Equipment* item, Character* target);
  static void TryImproveSkill(Character* unit);
  // a + rand() % (b - a + 1) as the rules draw a range; a divisor of 0 gives a.
  static int32_t DrawRange(int32_t a, int32_t b);

  // --- Label and floating texts. ---
  static void ShowHPText(Character* unit, const char* text, GlimmerwickGfx::GWFixedMaterial* colour);
  // The per-frame callback of a rising floating text.
  static void RiseFloatingText(GlimmerwickGfx::GWNode* node);
  // The label's text panel of that name, or null.
  static GlimmerwickGfx::GWTextPanel2D* LabelText(const Character* unit, const char* name);

  // --- Actions and movement. ---
  // Runs the unit's current action for one frame of the battle's clock: starts an
  // attack's animation, or walks a move tile by tile. True when a move ended this frame
  // (the unit arrived, or died on the way).
  static bool UpdateMovement(Character* unit, GlimmerwickGfx::GWFrameClock& clock);
  // Takes a dead unit out of play: off its tile, its label and models gone, out of the
  // turn queue, and no opposing unit's action aimed at it any more.
  static void RemoveFromLevel(Character* unit);

  // --- Turn and targets. ---
  // On the first call of a turn, marks the targets built (a squad member builds them);
  // true only then.
  static bool EnsureTargetsBuilt(Character* unit);
  // Rebuilds the list of the opposing units the unit sees, nearest in range first; true
  // when it is not empty. A unit that is down keeps its list.
  static bool UpdateVisibleTargets(Character* unit);
  // The nearest entry (the list is sorted by distance); of two equally near first entries
  // the one with fewer hit points unless `noTieBreak`. Null for an empty list.
  static VisibleTarget* GetBestTarget(Character* unit, bool noTieBreak);
  // The target's entry: its target, distance and in-range byte are copied into `out`
  // (when given). False when the unit does not list it.
  static bool FindVisibleTarget(const Character* unit, const Character* target, VisibleTarget* out);
  // trunc(sqrt(dx^2 + dy^2) + 0.5) of the two units' tiles.
  static uint32_t TileDistance(const Character* unit, const Character* other);
  // The tile distance, or 0x7FFFFFFF from a unit that is down.
  static int32_t DistanceToLiving(const Character* unit, const Character* other);

  // --- The unit record of saves. ---
  static void SaveState(const Character* unit, GlimmerwickFramework::GWFile& file);
  // Reads one record and makes its unit (a roster unit outside a battle, a spawned one
  // inside). `out` is null when the unit cannot be made; the record is read to its end
  // all the same. False, and nothing made, when the file ends inside the record.
  static bool LoadState(GlimmerwickFramework::GWFile& file, Character*& out);

  // --- Virtual operations, in slot order (the destructor first). ---
  uint32_t OnAnimationNotify(uint32_t startTime, uint32_t time, uint32_t event,
                             GlimmerwickGfx::GWAnimationSet* set) override;
  uint32_t OnAnimationEvent(uint32_t startTime, uint32_t time, uint32_t event,
                            GlimmerwickGfx::GWAnimation* animation) override;
  // Sound slots of the battle's sound table; -1 for none.
  virtual int32_t GetHitSound();
  virtual int32_t GetPainSound();
  virtual LevelTile* PickRandomReachableTile(uint8_t n);
  virtual const char* GetBloodEffectName();
  virtual GlimmerwickGfx::GWParticleSystemPlugin::GWPluginHolder* GetBloodEffect();
  virtual void SetBloodEffectSystem(GlimmerwickGfx::GWNode* node);
  virtual GlimmerwickGfx::GWNode* GetBloodEffectSystem();
  virtual const char* GetDeathDustName();
  virtual GlimmerwickGfx::GWParticleSystemPlugin::GWPluginHolder* GetDeathDust();
  virtual void SetDeathDustSystem(GlimmerwickGfx::GWNode* node);
  virtual GlimmerwickGfx::GWNode* GetDeathDustSystem();
  // Hides both weapons' models, makes the slot current and shows its weapon's model.
  virtual void SelectWeaponSlot(uint8_t slot, bool rebuildTargets);
  virtual bool UpdateTurn();
  virtual void CancelActions();
  virtual bool StartTurn();
  virtual bool QueueDelay(float speed);
  virtual bool MoveToAndPause(LevelTile* tile, uint8_t apBudget);
  virtual bool MoveTo(LevelTile* tile, uint8_t apBudget, float stopDistance);
  virtual bool Attack(Character* target, uint8_t apCost, float distance);
  virtual bool QueueAttack(Character* target, uint8_t apCost);
  virtual void OnActionFinished();
  virtual uint8_t GetAttackCost(const Character* target, uint32_t distance);
  virtual uint8_t RollDamage(const Character* target, uint8_t hitRoll, float distance);
  // Makes this unit a copy of the source: a spawned unit of its type's prototype, or a
  // survivor carried out of a battle. Models are cloned through the loader when one is
  // given; items are new copies by name.
  virtual void CopyFrom(const Character* source, GlimmerwickGfx::AssetLoaderClass* loader);
  using GlimmerwickGfx::GWRef::CopyFrom;
  // Off the tile, and no models or label referenced (they are released elsewhere).
  void Reset() override;
  virtual void SpareHook() {}
  virtual void ReleaseAnimations() {}
  virtual void SetAnimation(GlimmerwickGfx::GWAnimationSet*, int) {}
  virtual void PlayAnimation(uint32_t, int32_t, float, bool, bool, float) {}

  // --- Fields, in the record's order. ---
  GlimmerwickGfx::GWNode* rootModel = nullptr;
  GlimmerwickGfx::GWNode* bodyModel = nullptr;
  GlimmerwickGfx::GWNode* headModel = nullptr;
  GlimmerwickGfx::GWSprite2D* labelNode = nullptr;
  PSys::blood_small bloodEffect;
  GlimmerwickGfx::GWNode* bloodEffectNode = nullptr;
  PSys::dust_small deathDust;
  GlimmerwickGfx::GWNode* deathDustNode = nullptr;
  std::string rootModelName;
  std::string bodyModelName;
  std::string headModelName;
  float WalkDistanceSpeed = kStartWalkDistanceSpeed;  // world units a second at game speed 1
  float WalkAnimSpeed = 1.0f;
  uint8_t animationFinished = 0;
  uint8_t animationLooping = 0;
  GlimmerwickGfx::GWAnimationSet* currentAnimationSet = nullptr;
  int32_t animState = kAnimNone;
  int32_t previousAnimState = kAnimNone;
  uint32_t flags = 0;
  float yaw = 0.0f;  // radians about the vertical axis
  float targetYaw = 0.0f;
  float Scale = 1.0f;
  // The unit type (1 to 13 the squad, 14 to 39 enemies); the engine part's typeId is the
  // engine kind.
  int32_t unitTypeId = 0;
  char displayName[kNameCapacity] = {};
  Character* prototype = nullptr;  // the battle's prototype of the type; not owned
  uint8_t skills[kSkillCount] = {};
  uint8_t SanityLossMin = 0;
  uint8_t SanityLossMax = 0;
  uint8_t PointsValue = 0;
  uint8_t XPValue = 0;
  uint16_t Value = 0;
  uint8_t reserved = 0;
  uint8_t STR = 0;
  uint8_t DEX = 0;
  uint8_t INT = 0;
  uint8_t CON = 0;
  uint8_t POW = 0;
  uint8_t AP = 0;
  uint8_t apPenalty = 0;  // lost at the start of the next turn
  uint8_t apCostBonus = 0;
  uint8_t LOS = 0;
  uint8_t Guile = 0;
  uint8_t HP = 0;
  uint8_t MinHP = 0;  // at or below it the unit is down
  uint8_t MaxHP = 0;
  uint8_t MP = 0;
  uint8_t SAN = 0;
  uint8_t insanityTurns = 0;
  uint8_t RevivalTime = 0;
  uint8_t GasEffect = 1;
  LevelTile* tile = nullptr;
  LevelTile* nextTile = nullptr;
  LevelGrid* grid = nullptr;
  Equipment* equipment[2] = {nullptr, nullptr};  // owned
  uint8_t currentEquipment = 0;
  Armour* armour[2] = {nullptr, nullptr};  // owned: head, body
  uint8_t currentArmour = 0;
  Weapon* weapons[2] = {nullptr, nullptr};  // owned
  uint8_t currentWeapon = 0;
  uint8_t reservedAP = 0;  // the cost of the attack in progress
  uint8_t aimBonus = 0;
  uint8_t actionsThisTurn = 0;
  std::vector<VisibleTarget> targets;
  std::vector<CharacterAction> actions;
  CharacterAction* currentAction = nullptr;
  GlimmerwickFramework::GWSound* startSound1 = nullptr;
  GlimmerwickFramework::GWSound* startSound2 = nullptr;
  Character* attacker = nullptr;
  Character* linkedUnit = nullptr;  // the next unit of the same side

 private:
  void DeleteItems();
  // The action queue: appending makes the new record current; finishing removes the
  // first record, and the last one left (if any) becomes current.
  void AppendAction(uint32_t kind, Character* targetUnit, LevelTile* targetTile);
  void AdvanceActions();
  // What the end of this unit's attack animation decides: the hit, its damage and effects.
  void ResolveAttack();
  // The end of this unit's hit or flinch (or death) reaction for its attacker's action.
  void FinishAttackerAction(bool hit);
};

// How the battle makes a unit of a saved record on its tile (null when it cannot). The
// battle installs it while it is the application's current one; without it a record read
// inside a battle gives no unit.
using BattleUnitSpawner = Character* (*)(LevelTile* tile, const char* displayName);
void SetBattleUnitSpawner(BattleUnitSpawner spawner);
BattleUnitSpawner GetBattleUnitSpawner();

// A bare unit of the display name's type for the roster: a plain Character with the
// statistics of its type's file (a drawn name except for the named investigators), no
// models and no tile. Null for a name of no type, or a file without it. The caller owns it.
Character* CreateCharacterByName(const char* displayName);

}  // namespace Vulmoth
