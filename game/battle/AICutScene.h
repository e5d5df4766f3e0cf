// The battle's scripted scenes: a dialog of lines spoken by units, which stops the battle
// while it is shown, and the dialog of an objective or of the level's start, which may
// bring a guest unit in on tiles of its own. The mission set-up fills their lines from
// the level file; objectives, spawn messages and the battle record save and restore them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/framework/GWAnimationNotify.h"
#include "game/battle/AICutSceneStep.h"

namespace GlimmerwickFramework {
class GWFile;
}  // namespace GlimmerwickFramework
namespace GlimmerwickGfx {
class GWNode;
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

  // After the last line a guest with an exit tile walks out (the scene goes on until it
  // has left); otherwise the mission moves on to its next objective.
  void OnStepFinished() override;
  // Brings the guest in when the scene has a guest type no unit of the field has: it is
  // made on the start tile and walks to the arrival tile, and the dialog starts when it
  // arrives. A guest that could not be made, or does not walk, speaks at once.
  bool Start() override;
  // Follows the guest's walk: its arrival starts the dialog; its arrival at the exit takes
  // it out of the battle, and the mission moves on.
  bool Update(GlimmerwickGfx::GWFrameClock& clock) override;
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
  // The scene waits for its guest's walk (not saved: a battle is saved between turns).
  uint8_t awaitingGuest = 0;

 protected:
  bool LoadObjectiveRecord(GlimmerwickFramework::GWFile& file);
  void SaveObjectiveRecord(GlimmerwickFramework::GWFile& file) const;
  // Sends the guest walking to the tile; false, with nothing queued, when it cannot go.
  bool SendGuest(LevelTile* tile);
  // True when the guest's walk is over this frame: it arrived, stopped, or left the field.
  bool GuestArrived(GlimmerwickGfx::GWFrameClock& clock);
  // The guest made for the scene on the start tile: it speaks its lines, has its label and
  // joins the scene; a scripted guest loses its label and gets 100 action points. Null when
  // no unit could be made.
  Character* MakeGuest(bool scripted);
  // The guest leaves the battle.
  void DismissGuest();
  // The mission moves on when its current objective is done: its next becomes current, and
  // after the last the mission is won. True when the level has ended.
  static bool AdvanceObjective();
};

// Plays one animation set on a scene node while the camera looks at it (the level's set
// pieces); the battle goes on when the animation has ended. One scene plays once.
class AIAnimationCutScene : public AICutScene, private GlimmerwickGfx::GWAnimationNotify {
 public:
  ~AIAnimationCutScene() override;
  // Starts the animation on its first call: the camera travels to the node, and the unit
  // the camera comes back to is the selected squad member.
  bool Update(GlimmerwickGfx::GWFrameClock& clock) override;
  void ForgetUnit(const Character* unit) override;

  Character* refocusUnit = nullptr;  // not owned
  uint8_t played = 0;
  GlimmerwickGfx::GWNode* animatedNode = nullptr;        // not held
  GlimmerwickGfx::GWAnimationSet* animationSet = nullptr;  // not held

 private:
  uint32_t OnAnimationNotify(uint32_t startTime, uint32_t time, uint32_t event,
                             GlimmerwickGfx::GWAnimationSet* set) override;
  uint32_t OnAnimationEvent(uint32_t, uint32_t, uint32_t, GlimmerwickGfx::GWAnimation*) override { return 0; }
};

// A saved tile as its grid coordinates, (255, 255) for none.
void SaveTileCoordinates(GlimmerwickFramework::GWFile& file, const LevelTile* tile);
// The current Level's tile at the saved coordinates; null outside its grid or without one.
LevelTile* TileAtSavedCoordinates(uint8_t x, uint8_t y);
// A squad member of the current Level by unit id; null for 0, no match or no Level.
Character* FindSquadMemberById(uint32_t id);

}  // namespace Vulmoth
