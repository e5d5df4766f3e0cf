// The battle's scripted scenes: a dialog of lines spoken by units, which stops the battle
// while it is shown, and the dialog of an objective or of the level's start, which may
// bring a guest unit in on tiles of its own. The mission set-up fills their lines from
// the level file; objectives, spawn messages and the battle record save and restore them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/battle/AICutSceneStep.h"

namespace GlimmerwickFramework {
class GWFile;
}  // namespace GlimmerwickFramework
namespace GlimmerwickGfx {
struct GWFrameClock;
}  // namespace GlimmerwickGfx

namespace Vulmoth {

class Character;
class Level;
struct LevelTile;

class AICutScene {
 public:
  // The longest text a saved line keeps (the reader's buffer holds it and its zero).
  static constexpr uint32_t kMaxSavedText = 255;

  virtual ~AICutScene() = default;
  virtual bool HasSteps() const { return !steps.empty(); }
  // Back to idle: the scene can run again.
  virtual void Stop();
  // The line shown was dismissed: the next is shown, or the scene ends and the battle
  // goes on.
  virtual void OnStepFinished();
  // Shows the first line and stops the battle; false, with nothing changed, without lines.
  virtual bool Start();
  virtual bool Update(GlimmerwickGfx::GWFrameClock& clock);
  // The record of the battle save; speakers and focus units come back by unit id among
  // the current Level's squad. False, with the scene as far as it was read, when the record
  // is cut short or a count is more than the bytes left could hold.
  virtual bool Load(GlimmerwickFramework::GWFile& file);
  virtual void Save(GlimmerwickFramework::GWFile& file) const;
  // A unit that leaves the battle: no line and no focus entry keeps pointing at it.
  virtual void ForgetUnit(const Character* unit);

  uint8_t running = 0;
  uint8_t finished = 0;
  std::vector<AICutSceneStep> steps;  // the first is the line shown
  std::vector<Character*> focusUnits;  // the speakers who opened the dialog; not owned

 protected:
  // The first two speakers face each other when both lines have one.
  void FaceFirstSpeakers();
  // The base record of AICutScene.
  bool LoadBase(GlimmerwickFramework::GWFile& file);
  void SaveBase(GlimmerwickFramework::GWFile& file) const;
};

// A dialog that may bring in a guest: created on the start tile, it walks to the arrival
// tile, speaks, and walks to the exit tile to leave. The tiles form two pairs as the record
// stores them: (start, arrival) and (return start, exit).
class AIObjectiveCutScene : public AICutScene {
 public:
  static constexpr int32_t kNoGuest = 42;

  bool Load(GlimmerwickFramework::GWFile& file) override;
  void Save(GlimmerwickFramework::GWFile& file) const override;
  void ForgetUnit(const Character* unit) override;

  LevelTile* startTile = nullptr;
  LevelTile* returnStartTile = nullptr;  // only kept in saves
  LevelTile* arrivalTile = nullptr;
  LevelTile* exitTile = nullptr;  // null: the guest stays
  int32_t guestType = kNoGuest;
  Character* spawnedUnit = nullptr;  // the guest the scene made; the battle's
  uint8_t scriptedGuest = 1;   // the guest has no label and 100 action points

 protected:
  bool LoadObjectiveRecord(GlimmerwickFramework::GWFile& file);
  void SaveObjectiveRecord(GlimmerwickFramework::GWFile& file) const;
};

// A saved tile as its grid coordinates, (255, 255) for none.
void SaveTileCoordinates(GlimmerwickFramework::GWFile& file, const LevelTile* tile);
// The current Level's tile at the saved coordinates; null outside its grid or without one.
LevelTile* TileAtSavedCoordinates(uint8_t x, uint8_t y);
// A squad member of the current Level by unit id; null for 0, no match or no Level.
Character* FindSquadMemberById(uint32_t id);

}  // namespace Vulmoth
