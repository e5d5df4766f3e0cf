// The battle section: one mission on its grid, with its units, turns, objectives and
// effects, and the in-battle interface run as its child section. It owns the battle's item
// templates and its weapon and unit prototypes, the sound table, the asset loader and
// scene, the effect holders of its set pieces and spells and the display objects; and it
// is the notify target of the effects it starts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/framework/GWGameSection.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWList.h"
#include "engine/gfx/GWParticleSystemNotify.h"
#include "engine/gfx/GWScene.h"
#include "engine/gfx/GWVector3.h"
#include "game/battle/AICutScene.h"
#include "game/battle/LevelGrid.h"
#include "game/effects/EffectHolders.h"
#include "game/units/Armour.h"
#include "game/units/Equipment.h"
#include "game/units/Weapon.h"

namespace GlimmerwickFramework {
class GWFile;
struct GWSound;
}  // namespace GlimmerwickFramework
namespace GlimmerwickGfx {
class GWAnimationSet;
class GWCamera;
class GWDummy;
class GWFixedMaterial;
class GWNode;
class GWTexture;
class GWTriangleModel;
}  // namespace GlimmerwickGfx

namespace Vulmoth {

class AICutScene;
class AISpawnEvent;
class Character;
class LevelCharacterHUD;
class Objective;
struct AISpawner;
struct UnitTypeRow;

// One effect model bound to a unit by a lingering spell; a record whose unit is null is
// free for reuse.
struct LingeringEffect {
  GlimmerwickGfx::GWNode* node = nullptr;  // registered in the Level's scene; owned
  Character* unit = nullptr;
  GlimmerwickGfx::GWAnimationSet* onAnimation = nullptr;
  GlimmerwickGfx::GWAnimationSet* offAnimation = nullptr;
  int32_t weaponType = 0;
};

class Level : public GlimmerwickFramework::GWGameSection, public GlimmerwickGfx::GWParticleSystemNotify {
 public:
  static constexpr uint32_t kSectionFlags = 8;
  static constexpr int kEquipmentTemplates = Equipment::kKindCount;
  static constexpr int kArmourTemplates = Armour::kKindCount;
  static constexpr int kWeaponPrototypes = Weapon::kTypeCount;
  static constexpr int kUnitPrototypes = 39;
  // The levels with scenery of their own: level 6's rock fall and door, level 9's four
  // buttons, and level 12's boss, whose effect glows on its tile.
  static constexpr uint32_t kRockFallLevel = 6;
  static constexpr uint32_t kButtonsLevel = 9;
  static constexpr uint32_t kBossLevel = 12;
  static constexpr int32_t kBossEffectTile[2] = {11, 8};
  static constexpr int kSoundSlots = 44;
  static constexpr int kLingeringKinds = 6;
  static constexpr int kMustSurvive = 8;
  // Slot 0 of the sound table: the level's streamed background track.
  static constexpr int kBackgroundTrack = 0;

  // For the level the application is on.
  Level();
  explicit Level(uint32_t levelNumber);
  // The teardown: effects, sounds, animations, units and prototypes, then the display,
  // the HUD and the grid; the members last, the loader after every holder that used it.
  ~Level() override;

  // The first Begin of a Level reads the game rules file into the rules, the grid's
  // terrain costs and the camera's scroll speed, and builds the status glyphs of the
  // units' labels; every Begin begins the interface.
  void Begin(uint32_t startTime) override;
  void OnEnter(uint32_t) override {}
  // The Level neither clears the application's current section nor unloads its HUD here.
  void Unload() override {}
  void OnTimer(uint32_t) override {}

  // The effects the Level starts report restarts and stops; it takes no action.
  uint32_t OnParticleSystemEvent(uint32_t time, uint32_t event,
                                 GlimmerwickGfx::GWEffectTableEntry* table) override;

  // ---- The end of the mission ----
  // What follows a won mission, by the application's level number: the difficulty choice
  // after the tutorial, the next mission of the second campaign (13 to 16), the main menu
  // after its last (17), the results screen after any other.
  enum class AfterVictory { kDifficultyChoice, kNextMission, kMainMenu, kResults };
  static AfterVictory NextAfterVictory(uint32_t levelId);
  // Ends the mission: result 0 won, 1 lost (the failed screen shows the reason text),
  // any other nothing beyond stopping the battle. A win outside the tutorial moves the
  // tallies into the campaign (experience and money whole, the score less the points lost
  // and scaled by the difficulty); the interface then fades out to the section that
  // follows, which replaces the Level.
  void EndLevel(uint32_t result, uint32_t reasonTextId);
  // The campaign's share of a won mission: the before-counters keep the campaign's values,
  // then experience, money and the reduced score tally are added.
  void AddVictoryTallies();
  // ---- The battle's record in a campaign save ----
  // Writes the record: the mission's state, the units (not the enemies whose death still
  // plays), the selected unit, the turn queue from its back to its front, the spawners,
  // the objectives and the start dialog.
  void SaveState(GlimmerwickFramework::GWFile* file) override;
  void LoadState(GlimmerwickFramework::GWFile* file) override;
  // Reads a record into this loaded Level without its mission set-up: the units are made
  // again on their saved tiles, queued and selected as they were. False when the record is
  // cut short or holds what this build cannot read; what was read before stays.
  bool ReadBattleRecord(GlimmerwickFramework::GWFile& file);
  // Finishes a resume: the turn counter shown, the camera on the first of the squad still
  // standing.
  void RefreshAfterLoad();

  // The surviving squad back into the roster (the interface's road for it), without the
  // guests the cut scenes brought into the battle, who leave it first.
  void HandSquadBack();

  // The sound a unit of the type makes when it dies, and of an attack with the weapon;
  // null for none (or for a slot Load left empty).
  GlimmerwickFramework::GWSound* GetUnitSound(const Character* unit) const;
  GlimmerwickFramework::GWSound* GetWeaponSound(const Weapon* weapon) const;
  // Their slots in the sound table, -1 for none.
  static int UnitSoundSlot(uint32_t unitType);
  static int WeaponSoundSlot(uint32_t weaponType);
  // The file-name id Load reads into a slot, -1 for the track (slot 0) and the slots that
  // stay empty; slot 2 holds its sound only on level 6.
  static int SoundFileId(int slot);

  // The caster's side of a spell of the weapon type at the point: the spell's effect dummy
  // (the grasp's for a type of no spell) shown there and its effect played anew. It
  // becomes the current effect node.
  void StartSpellCastEffect(uint32_t weaponType, const float position[3]);

  // Item templates and prototypes. LoadItemTemplates fills the templates from their files
  // once per load; the factories give new items that belong to the caller, null for a name
  // no kind has.
  void LoadItemTemplates();
  Armour* CreateArmourByName(const char* name) const;
  Equipment* CreateEquipmentByName(const char* name) const;
  // A copy of the type's prototype (built from its file on first use), with its own clone
  // of the prototype's model and its muzzle effect started under the model's muzzle dummy.
  // Null for an unknown name, and for a type whose prototype was never built.
  Weapon* CreateWeapon(const char* name);

  // ---- The grid file, the floor, and what the grid makes ----
  // The world size of a tile for the cell base, and the cell size the meshes use.
  static float CellSize(int32_t cellBase);
  static float MeshCellSize(int32_t cellBase);
  // Reads the grid file of that name from the "LevelData" mount (its package, then its
  // folder): the tiles with their slots, flags and terrain, the spawners, the objectives'
  // areas, the spawn messages' tiles, the ambient smoke and the first-aid props. False,
  // with no tiles, when no file opens or the file is damaged.
  bool LoadLevelData(const char* fileName);
  // The same from a file already open (the floor materials made first).
  bool ReadLevelData(GlimmerwickFramework::GWFile& file);
  // Without a land model, the fallback floor's material "DbgLevelMat" and model
  // "__levelFloor", which becomes the land model.
  void CreateFloorMaterials();
  // Every tile's world position, the fallback floor's mesh when it is the land model, and
  // the tile pick mesh of "LevelCl".
  void BuildFloor();
  // The first tile, in grid order, with no occupant and a numbered start slot that no unit
  // type is kept for; null when there is none.
  LevelTile* FindFirstFreeSlotTile() const;
  // A new spawner record for the tile (switched on, all else 0), listed in spawnerTiles.
  AISpawner* AddSpawnerTile(LevelTile* tile);
  // The objective or spawn message of that number, made and listed when there is none.
  Objective* GetObjective(uint32_t index);
  AISpawnEvent* GetSpawnMessage(uint32_t id);

  // The unit factory. SpawnCharacter makes a unit of the display name's type from the
  // type's prototype (refreshed from its stats file first), places it on the tile and
  // adds it to its side; null (after the factory's error box) for a name of no type or a
  // type whose prototype could not be made. The unit belongs to the Level.
  Character* SpawnCharacter(LevelTile* tile, const char* displayName);
  // The prototype of a type 1 to 39, made on first request; null for any other id.
  Character* GetCharacterTemplate(int32_t type);
  // Gives back the models of every unit and prototype (the teardown, before they go).
  void ReleaseCharacterModels();

  // The factory's rules, also read by the data check. The bone the death dust plays on;
  // the blood's, fixed for some types and drawn for the others (draw = rand() % 101);
  // the bone a weapon model hangs on; whether a unit of the type keeps a weapon's model
  // (creatures lose those of spells).
  static const char* DeathDustBone(uint32_t unitType);
  static bool DrawsBloodBone(uint32_t unitType);
  static const char* BloodBone(uint32_t unitType, int draw);
  static const char* WeaponBone(uint32_t weaponType);
  static bool KeepsWeaponModel(uint32_t unitType, uint32_t weaponType);
  // The effect three types play from their spawn on: its dummy and the bone it sits on.
  struct SpawnEffect {
    const char* displayName;
    const char* dummy;
    const char* bone;
  };
  static const SpawnEffect* SpawnEffectOf(const char* displayName);

  // 1. Item templates, one per kind, filled from their files; battle items copy them.
  Equipment equipmentTemplates[kEquipmentTemplates];
  Armour armourTemplates[kArmourTemplates];
  // 2, 3. Prototypes by type (weapon type id 1 to 30, unit type id 1 to 39), owned.
  Weapon* weaponPrototypes[kWeaponPrototypes] = {};
  Character* unitPrototypes[kUnitPrototypes] = {};
  // 4. The sound table, played by slot number.
  GlimmerwickFramework::GWSound* sounds[kSoundSlots] = {};
  // 5. Every engine object of the mission.
  GlimmerwickGfx::AssetLoaderClass loader;
  // 6.
  GlimmerwickGfx::GWScene scene;
  // 7. The level camera and its state.
  GlimmerwickGfx::GWCamera* camera = nullptr;
  GlimmerwickGfx::GWVector3 cameraTarget;
  GlimmerwickGfx::GWVector3 cameraEye;
  GlimmerwickGfx::GWVector3 cameraFocus;
  // The unit the camera was last focused on (it follows it), and the distance it keeps
  // from what it looks at.
  Character* cameraUnit = nullptr;
  float cameraDistance = 0.0f;
  float zoom = 0.0f;
  float zoomTarget = 0.0f;
  float zoomDefault = 0.0f;
  float zoomLimit = 0.0f;
  float fieldOfView[3] = {};  // full, half, full
  float cameraScrollSpeed = 0.0f;
  // The camera keeps within its box (the level bounds).
  uint8_t cameraLimited = 0;
  // 8. Unit numbering, one counter a side (players, enemies): spawned units' pick colours.
  uint8_t playerSpawnCount = 0;
  uint8_t enemySpawnCount = 0;
  // 9. Ambient light (red, green, blue): spawned units are tinted with it.
  uint8_t ambient[3] = {255, 255, 255};
  // 10, 11.
  uint8_t levelStartSaved = 0;
  uint32_t turnCounter = 0;
  // 12. The corners of the level's models: the land box the camera stays in.
  GlimmerwickGfx::GWVector3 boundsMin;
  GlimmerwickGfx::GWVector3 boundsMax;
  // 13. Unit types whose death fails the mission; 0 ends the list.
  uint32_t mustSurvive[kMustSurvive] = {};
  // 14. The set pieces' camera animation: the node and set it plays are the set piece's.
  AIAnimationCutScene cameraAnimation;
  // 15. The set pieces' and spells' effect holders, in their order.
  PSys::L3_rockfall rockfallEffect;
  PSys::boss_effect bossEffect;
  PSys::pigeon_feathers pigeonFeathers;
  PSys::Artillery artillery;
  PSys::Artillery_miss artilleryMiss;
  PSys::L7_ash ashEffect;
  PSys::spell_polyp spellPolyp;
  PSys::polyp_effect polypEffect;
  PSys::spell_grasp spellGrasp;
  PSys::spell_grasp_effect spellGraspEffect;
  PSys::spell_bane spellBane;
  PSys::spell_bane_effect spellBaneEffect;
  PSys::spell_venom spellVenom;
  PSys::venom_effect venomEffect;
  PSys::spell_heat spellHeat;
  PSys::heat_effect heatEffect;
  PSys::leng_effect lengEffect;
  PSys::spell_wracka spellWracka;
  PSys::wracka_effect wrackaEffect;
  PSys::spell_wrackh spellWrackh;
  PSys::wrackh_effect wrackhEffect;
  // The effect dummy placed last.
  GlimmerwickGfx::GWNode* currentEffectNode = nullptr;
  // 16. The battle display (references held).
  GlimmerwickGfx::GWTexture* routeTexture = nullptr;
  GlimmerwickGfx::GWTexture* objectiveTexture = nullptr;
  GlimmerwickGfx::GWFixedMaterial* objectiveMaterial = nullptr;  // "ObjMat"
  GlimmerwickGfx::GWFixedMaterial* routeMaterial = nullptr;      // "SelRMat"
  GlimmerwickGfx::GWTriangleModel* routeModel = nullptr;         // "RouteMod"
  GlimmerwickGfx::GWTriangleModel* objectiveModel = nullptr;     // "ObjMod"
  GlimmerwickGfx::GWNode* pigeonDummy = nullptr;                 // "PigeonDummy"
  GlimmerwickGfx::GWTriangleModel* pigeonModel = nullptr;        // "pigeon"
  GlimmerwickGfx::GWAnimationSet* pigeonFlap = nullptr;          // "pigeon_flap"
  GlimmerwickGfx::GWVector3 pigeonDestination;                   // where a released pigeon flies
  // The set the last one-shot spell effect played.
  GlimmerwickGfx::GWAnimationSet* oneShotAnimation = nullptr;
  GlimmerwickGfx::GWTriangleModel* landModel = nullptr;          // the loader's
  GlimmerwickGfx::GWTriangleModel* pickModel = nullptr;          // "LevelCl", the loader's
  GlimmerwickGfx::GWFixedMaterial* floorMaterial = nullptr;      // "DbgLevelMat", the loader's
  LevelTile* firstClickedTile = nullptr;
  GlimmerwickGfx::GWTriangleModel* selectRing = nullptr;         // "character_select"
  GlimmerwickGfx::GWTriangleModel* selectRingMonster = nullptr;  // "character_select_monster"
  // 17. The level number the Level was made for.
  uint32_t levelNumber = 0;
  // 18.
  uint8_t artilleryAvailable = 1;
  // 19.
  uint32_t pickState[2] = {};
  float shakeTime = 0.0f;  // seconds of camera shake left
  // 20. The grid, and the Level's own copies of its size and tile array (owned).
  LevelGrid grid;
  int32_t width = 0;
  int32_t height = 0;
  int32_t cellBase = 0;
  LevelTile* tiles = nullptr;
  // 21. Mission tallies.
  uint32_t experience = 0;
  uint32_t score = 0;
  uint32_t money = 0;
  // 22.
  PSys::MuzzleFire muzzleFire;
  // 23. The node the camera follows, if any, and the unit focused again when its action
  // ends.
  GlimmerwickGfx::GWNode* cameraFollow = nullptr;
  Character* refocusUnit = nullptr;
  // 24. The in-battle interface, the Level's child section; owned.
  LevelCharacterHUD* hud = nullptr;
  // 25. The Level owns the units of the two side lists; the all-units list refers to them.
  GlimmerwickGfx::GWList enemies;
  GlimmerwickGfx::GWList players;
  GlimmerwickGfx::GWList allUnits;
  // 26. Its front acts now.
  std::vector<Character*> turnQueue;
  // 27. The sets the level file starts, and the nodes they are bound to.
  std::vector<GlimmerwickGfx::GWAnimationSet*> levelAnimations;
  std::vector<GlimmerwickGfx::GWNode*> levelAnimationNodes;
  // 28. One list a kind of lingering spell effect.
  std::vector<LingeringEffect> lingeringEffects[kLingeringKinds];
  // 29. The tiles with a spawner, in grid order; their spawner records are owned.
  GlimmerwickGfx::GWList spawnerTiles;
  // 30, 31. Owned records, found by number.
  GlimmerwickGfx::GWList objectives;
  GlimmerwickGfx::GWList spawnEvents;
  // The ambient smoke markers' effect holders, owned.
  GlimmerwickGfx::GWList levelEffects;
  // The dressing stations' props and their pulse animations, each held with a reference.
  std::vector<GlimmerwickGfx::GWNode*> firstAidProps;
  std::vector<GlimmerwickGfx::GWAnimationSet*> firstAidAnimations;
  // 32.
  Objective* currentObjective = nullptr;
  AICutScene* runningCutScene = nullptr;  // while set, the battle waits for it
  // ---- The battle's frame ----
  // The base tick (clock, timer, Update), the level-start save on the first tick (not in
  // the tutorial), the tunnel's rock falls, the controller, the interface's tick.
  void Tick(uint32_t ticks) override;
  // The battlefield's input once the interface has had it; true when it was used.
  bool Update() override;
  // Dressing-station props, the pigeon's flight, the camera, the scene, the Level's 2D
  // nodes, the interface.
  void Render() override;
  // The two-click move: a first click on a free tile plans the route there and shows it
  // with its costs, a second click on the same tile walks there; a click on a unit's tile
  // selects it. True when the click planned or started a move.
  bool OnTileClicked();
  // The same for a tile already picked (null: none under the pointer).
  bool OnTileClicked(LevelTile* tile);
  // A click on the battlefield once the unit under the pointer (or none) is picked: the
  // primary button's selection and move, the secondary button's item and attack targeting.
  // True when the click was used.
  bool OnUnitClicked(Character* unit);
  bool OnUnitSecondaryClicked(Character* unit);
  // Hides every dressing-station prop but those near a squad member on a dressing station.
  void ShowFirstAidProps();
  // The unit (drawn in its body's pick colour) under the pointer that may be selected, or
  // with `any` any squad member still in play; null for none.
  Character* PickCharacterUnderCursor(bool any);
  // The tile of the pick mesh under the pointer, or null.
  LevelTile* PickTileUnderCursor();
  // What the two picks make of a read-back block of 10 x 10 RGBA pixels.
  Character* UnitFromPickBlock(const uint8_t* block, bool any) const;
  LevelTile* TileFromPickBlock(const uint8_t* block) const;
  // The route model over the grid path from its cursor on (the cursor walked to its end),
  // with the running action-point cost over the first kRouteMarkers tiles; hidden when the
  // path has no tiles left.
  void BuildRouteMesh(LevelGrid& path);

  // ---- The turn controller ----
  // Once a frame, from Tick (below).
  void UpdateBattle(GlimmerwickGfx::GWFrameClock& clock);
  // Every unit flagged dead leaves the battle, its death credited; a death the mission
  // cannot bear fails it.
  void ProcessDeaths();
  // Queues the first unit of the list that can act (or its linked one), unless the queue
  // is not empty.
  void RequeueFirstAble(const GlimmerwickGfx::GWList& list);
  // The first unit of the side that is not moving able to fire at one it sees and would
  // hit fires a reaction shot; true when one started.
  bool FireReaction();
  // The section a lost mission leads to, with its reason text.
  static GlimmerwickFramework::GWGameSection* MakeFailedScreen(uint32_t reasonTextId);

  static constexpr uint32_t kRouteMarkers = 20;
  // Where the pointer was at the last Update the battlefield took: the picks read it.
  float pointerPosition[2] = {0.0f, 0.0f};
  // The world points the route's cost markers follow.
  GlimmerwickGfx::GWVector3 routeMarkerPoints[kRouteMarkers];

  // ---- The level camera: where the battle wants its camera, and the easing there ----
  // Sets the camera state of a level from its camera and the point it looks at: the eye
  // where the camera stands, 1.1 x their distance kept by focusing, the camera's field of
  // view as the zoom's default and target and half of it as its minimum, near plane 1 and
  // far plane 2000, no orbit. The land box (boundsMin, boundsMax) is the caller's.
  void InitCameraState(GlimmerwickGfx::GWCamera* levelCamera, const GlimmerwickGfx::GWVector3& lookAt);
  // The camera looks at the point from its distance along its own backward axis; with
  // `apply` the camera node is placed there at once, otherwise the frame eases it there.
  void SetCameraTarget(const GlimmerwickGfx::GWVector3& point, bool apply);
  // Eases the camera to look at the tile (nothing without a tile or a camera).
  void FocusCameraOnPoint(const LevelTile* tile);
  // Looks at the unit's model (when it has one); the unit becomes the camera's unit and
  // the camera follows no node any more.
  void FocusCameraOnCharacter(Character* unit, bool apply);
  void StartCameraShake(float seconds);
  // A quarter turn of the orbit about the point looked at, eased in over the next frames.
  void RotateCameraLeft();
  void RotateCameraRight();
  // The upper-left 3 x 3 of LevelViewMatrix, row by row.
  static void GetViewRotation(float out[9]);
  // Once a frame: eases the camera node towards the eye and the target (or turns the eye
  // with the orbit), shakes it, and eases the field of view towards the zoom target.
  void UpdateCamera();
  // The zoom target moved by the step, kept between the zoom minimum and default.
  void ZoomCameraStep(float step);
  // The zoom eases back to the level camera's own.
  void ResetCameraZoom();
  // One frame of a drag: eye and target move with the pointer, the eye kept inside the
  // camera bounds with the view direction unchanged.
  void PanCameraByDrag();

  float orbitAngle = 0.0f;       // the wished turn about the vertical axis, radians
  float shownOrbitAngle = 0.0f;  // the turn reached so far
  float zoomMinimum = 0.0f;
  // The land box turned by the last frame's change of orbit: the pan keeps the eye inside.
  GlimmerwickGfx::GWVector3 cameraBoundsMin;
  GlimmerwickGfx::GWVector3 cameraBoundsMax;

  // 33. The dialog the battle opens with (no guest of its own unless the level file's
  // speakers need one).
  AIObjectiveCutScene startDialog;
  // 34.
  uint8_t battleActive = 0;
  uint8_t sideToMove = 0;  // 0 players, 1 enemies
  uint8_t moving = 0;
  // Set for the frame by each squad member that moves or attacks.
  uint8_t playersBusy = 0;

  // ---- The units, their turns, and what they ask of the battle while they act ----
  // The unit at the front of the turn queue (the one acting), or null.
  Character* GetActiveCharacter() const;
  // Takes the unit's first place in the queue; the interface then selects the new front.
  // When the camera followed the unit it is focused on it once more and lets go of it.
  // True when the unit was queued.
  bool RemoveFromTurnQueue(Character* unit);
  // Every enemy, or every unit of the squad's side, out of the queue; the others keep
  // their order.
  void RemoveEnemiesFromTurnQueue();
  void RemovePlayersFromTurnQueue();
  // Queues the unit behind the units firing reaction shots, or, when it may not act, the
  // first unit down its side's chain of linked units that may (each unit of the chain is
  // tried once). A squad member queued is selected. True when the queue is not empty.
  bool RequeueCharacter(Character* unit);
  // An enemy leaves the fight (its death may still be playing): its side's chain passes
  // it by, nothing it or its attacker was doing goes on, it leaves the queue and the
  // enemies list. It stays in the all-units list until the Level removes it.
  void RemoveEnemy(Character* unit);
  // Every enemy at or below its MinHP, through RemoveEnemy.
  void RemoveDeadEnemies();
  // Takes the unit out of the battle and deletes it: no list, queue place, action,
  // target entry, link, selection or camera of the battle points at it afterwards.
  void RemoveCharacter(Character* unit);

  // One turn of every spawner, in the order of the spawner tiles (after the squad's turn,
  // and once as the mission is set up).
  void UpdateSpawners();

  // Plays the sound of the slot (nothing for an empty or unknown slot), through the
  // effect slot of the levels that have one.
  void PlaySoundSlot(int slot, bool loop);
  // The same, unless that sound is still playing.
  void PlaySoundIfIdle(int slot, bool loop);
  // The effect slot the battle's sounds play through on the application's level.
  static int SoundEffectSlot();

  // ---- Spell and artillery effects of the units' attacks, and the carrier pigeon ----
  // The lingering-effect lists, in the order a unit's effects are cleared.
  enum LingeringKind { kLingerLeng = 0, kLingerWracka, kLingerWrackh, kLingerPolyp, kLingerHeat, kLingerVenom };
  // The target's side of a spell or web (null: the healing item's grasp): a one-shot
  // effect, or a lingering one bound to the target; the venom, heat and wrack of ages
  // spread over their area, hurting or slowing the enemies in it by their distance.
  // `amount` is the damage dealt, or the weapon's Incapacitate.
  void StartSpellHitEffect(const Weapon* weapon, uint8_t amount, Character* target, const float position[3]);
  // Binds a copy of the dummy (and of its on and off sets) to the unit, reusing a record
  // of the list that no unit holds; nothing when the list has one for the unit already.
  void AttachLingeringEffect(Character* unit, int kind, GlimmerwickGfx::GWParticleSystemPlugin::GWPluginHolder* holder,
                             const char* dummy, const char* onAnimation, const char* offAnimation,
                             int32_t weaponType, bool startEffect, const float position[3]);
  // Lets go of the unit's lingering effects: each record is freed, its off set played and
  // its copy hidden.
  void ClearSpellEffects(Character* unit);
  // The strike a carrier pigeon calls in (a miss when the maximum is 0): every other living
  // enemy nearer than the radius (tiles) loses its share of the maximum by distance.
  void ArtilleryStrike(Character* target, int32_t radius, uint8_t maximumDamage, const float position[3]);
  // The pigeon leaves the unit's right hand for the far side of the field; nothing while
  // one is in flight or the level has no pigeon.
  void ReleasePigeon(Character* unit);
  void HidePigeon();
  void PlayPigeonFeathers(const float position[3]);
  void PlayBossEffect(const float position[3]);
  // The boss's level glows where the boss rises, from its start and again when resumed.
  void PlayBossLevelEffect();

  // ---- Loading the level and setting up its mission ----
  // The section's Load: the battle's texts and sounds, the shared and the level's own
  // graphics, the grid, the camera and the display objects, the interface, the floor, and
  // the mission unless a saved battle is being resumed. A level file that cannot be read,
  // or a grid file that cannot, leaves the Level unloaded (a loading screen then has
  // nothing to switch to) and, when the Level is the running section, asks for the main
  // menu.
  void Load() override;
  // The mission of the level file: its tallies, the units that must survive, the squad
  // from the roster on its slots, the level's own units, the start dialog, the objectives
  // with their dialogs and spawn tiles, the spawn messages; then the first objective made
  // current.
  void LoadMission();
  // +1 when a's index is at least b's, else -1: sorted with GWList::Sort, objectives end
  // in ascending order.
  static int CompareObjectives(void* a, void* b);

  // ---- Objectives ----
  // Makes the objective current (null: none): the previous one's area and held units are
  // let go, the new one is pending with its area shown.
  void SetCurrentObjective(Objective* objective);
  // At each switch to the squad's turn: the current objective's turns count down.
  void TickObjectiveCountdown();
  // The overlay "ObjMod" over the objective's area, which becomes its marker; nothing for
  // an objective without area tiles.
  void BuildAreaOverlay(Objective* objective);
  // The level's set pieces as an objective becomes current and as an area objective
  // completes.
  void OnObjectiveStart(Objective* objective);
  void OnObjectiveComplete(Objective* objective);
  // Button n (1 to 4) of level 9 switches off: its file is read into the loader when the
  // loader lacks it, and its set plays on it (at once for a resumed battle).
  void SwitchOffButton(uint32_t n, bool atOnce);
  // A unit that leaves the battle: no objective, objective dialog, spawn message or start
  // dialog points at it afterwards.
  void ForgetUnitInMission(const Character* unit);
  // The first unit of the type: in the enemies list for types 14 to 39, in the squad list
  // for the others, then in the all-units list; null for none. Whether it lives is not
  // looked at.
  Character* FindCharacterByType(int32_t type) const;
  Character* FindPlayerByType(int32_t type) const;
  Character* FindEnemyByType(int32_t type) const;

 private:
  // The holder of a lingering kind.
  GlimmerwickGfx::GWParticleSystemPlugin::GWPluginHolder* LingeringHolder(int kind);
  // The level's dummy of that name moved to the position (shown, and made the current
  // effect node, when asked) with the holder's effect started afresh under it; null, and
  // nothing done, when the level has no such dummy.
  GlimmerwickGfx::GWNode* PlaceEffect(const char* dummy, const float position[3],
                                      GlimmerwickGfx::GWParticleSystemPlugin::GWPluginHolder* holder, bool show,
                                      bool makeCurrent);
  // The camera "Game_Camera" of the level's graphics, or of the fall-back camera file, set
  // up for the window and aimed at "Game_Camera.Target"; the scene's camera.
  void SetUpCamera();
  // Load gives up: the Level stays unloaded, and the main menu follows when the Level is
  // the running section.
  void FailLoad();
  // The roster's squad, each on its slot, equipped and set up as the roster keeps it; the
  // placed entries leave the roster.
  void PlaceSquad();
  // The level's own unit of a "Player Slot" key, unless one of its type stands there.
  void PlaceLevelUnit(int slot, const std::string& name);
  // The frame's parts.
  void StartRockfall();
  void HideRouteAndMarkers();
  void SelectAndFocus(Character* unit);
  // A click that picked another unit: the plan is dropped, the zoom reset, and the unit
  // selected (an enemy to inspect it) or, requeued, made the active one.
  void ChangeSelection(Character* unit, bool requeue);
  // The controller's parts.
  void ActActiveUnit(GlimmerwickGfx::GWFrameClock& clock, bool quiet);
  void StartEnemyTurn();
  void StartSquadTurn();
  void PigeonReturns(Character* unit);
  void SaveTurn();
  bool MustSurvive(int32_t unitType) const;
  void LoseMustSurvive();
  // A unit the record made: its label, its models in the scene, and its pose (knocked out
  // as it was, or idle).
  void PlaceLoadedUnit(Character* unit);
  // The prototype read again from the type's stats file, with its models and animation
  // sets found (their files loaded when missing); nothing when the file or member is.
  void RefreshPrototype(const UnitTypeRow& row);
  // Every pointer of the battle at the unit let go of: queue places, other units' actions,
  // targets, attackers and links, the interface's selection and the camera's units.
  void ForgetUnit(Character* unit);
  // Drops what points into the tile array before it goes: spawners, area and spawn tiles.
  void ForgetTiles();
  // No tiles, and a grid of no size.
  void DropGrid();
};

// The order of the all-units list: the unit factory sorts it after each spawn with this,
// which reads only the first unit (+1 for the squad's side, -1 for an enemy), so that the
// enemies stay first in the order they came.
int CharacterSide(void* a, void* b);

}  // namespace Vulmoth
