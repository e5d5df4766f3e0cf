// A mission objective of the battle: made by number when the level file or the grid file
// first names it, with the tiles of its area from the grid file's markers. Exactly one
// objective is current at a time; the battle evaluates it every frame, and each done one
// hands over to the next of the chain, whose dialog plays as it completes.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/gfx/GWList.h"
#include "game/battle/AICutScene.h"

namespace GlimmerwickFramework {
class GWFile;
}
namespace GlimmerwickGfx {
class GWNode;
}

namespace Vulmoth {

class Character;
struct LevelTile;

class Objective {
 public:
  static constexpr uint32_t kStatusDone = 0;
  static constexpr uint32_t kStatusFailed = 1;
  static constexpr uint32_t kStatusPending = 2;
  static constexpr uint32_t kStatusNew = 3;
  static constexpr int kUnitTypes = 8;
  // In the unit-type list: any squad member.
  static constexpr uint32_t kAnyone = 42;

  // Kinds, from the level file's "Type".
  enum Kind : uint32_t {
    kReachArea = 0,        // the listed units stand in the area (for the turn count, if any)
    kKill = 1,             // the target enemy is dead
    kHeal = 2,             // the target squad member has been healed
    kSelectCharacter = 3,  // a unit of the target type is selected
    kCompleteInX = 4,      // the area is reached before the turn count runs out
    kSurvival = 5,         // every listed type still has a unit when the turn count runs out
    kSpawnOn = 6,          // as kReachArea, then its spawners start
    kSpawnOff = 7,         // as kReachArea, then its spawners stop for good
  };
  // The kind a "Type" string names (compared exactly); kReachArea for any other.
  static uint32_t KindFromName(const char* name);

  Objective() = default;
  ~Objective() = default;
  Objective(const Objective&) = delete;
  Objective& operator=(const Objective&) = delete;

  // Done, failed or pending (its status), evaluated against the current Level. A done
  // objective stays done; completing starts its dialog as the Level's running cut scene.
  uint32_t Evaluate();
  // Appends the tile to the spawner tiles unless it is there already.
  void AddTile(LevelTile* tile);
  // True when the tile belongs to the objective's area.
  bool IsAreaTile(const LevelTile* tile) const;
  // A unit that leaves the battle: nothing of the objective points at it afterwards. A kill
  // target that leaves counts as killed.
  void ForgetUnit(const Character* unit);

  // The record of the battle save, then the dialog's.
  void Save(GlimmerwickFramework::GWFile& file) const;
  // Reads a record into the current Level's objective of the index read (made when it has
  // none; a new objective of its own without a Level, which the caller then owns). Null when
  // the record is cut short or its counts are more than the bytes left could hold; an
  // objective of its own is then deleted.
  static Objective* Load(GlimmerwickFramework::GWFile& file);

  uint32_t status = kStatusNew;
  uint32_t kind = kReachArea;
  uint32_t index = 0;  // its number, 1 to 20
  uint32_t unitTypes[kUnitTypes] = {};  // 0 ends the list
  uint8_t turnCount = 0;  // turns to wait, to hold, or left
  uint32_t textId = 0;
  uint8_t completed = 0;
  uint8_t countdownArmed = 0;  // an area objective with a turn count has been reached
  uint8_t exit = 0;            // units that reach the area leave the fight
  GlimmerwickGfx::GWNode* marker = nullptr;  // the area overlay while current
  // The tiles of its area (Vulmoth::LevelTile, not owned).
  GlimmerwickGfx::GWList areaTiles;
  Objective* next = nullptr;
  // Per listed type, the unit that was held in the area.
  Character* targets[kUnitTypes] = {};
  // Kill: the enemy; heal: the squad member; select: the unit selected last.
  Character* unit = nullptr;
  uint32_t unitType = 0;  // the "Target" type, at most 42
  // The kill target left the battle: the objective is done without following the unit.
  uint8_t unitGone = 0;
  std::vector<LevelTile*> spawnerTiles;  // no duplicates
  AIObjectiveCutScene cutScene;

 private:
  uint32_t Pending();
  // Completes the objective: its dialog starts, and for the area kinds the level's set
  // pieces run; the objective's sound plays unless `silent`.
  uint32_t Done(bool areaKind, bool silent);
  // The area kinds: holds the listed units that stand in the area; true when every listed
  // type has a unit there.
  bool HoldUnitsInArea();
};

}  // namespace Vulmoth
