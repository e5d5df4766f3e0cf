// The cut scene of a spawn message: it plays when a spawner carrying the message creates
// its unit, which it places on its spawn tile, and may wait for that unit's entrance.
#pragma once
#include <cstdint>

#include "game/battle/AICutScene.h"

namespace Vulmoth {

class AISpawnMessageCutScene : public AIObjectiveCutScene {
 public:
  // No entrance animation to wait for; the boss's entrance.
  static constexpr int32_t kNoEntrance = 13;
  static constexpr int32_t kBossEntrance = 11;

  // Lines to show, and a tile to show them at.
  bool HasSteps() const override { return spawnTile && !steps.empty(); }
  // After the last line a guest with an exit tile walks there (to the nearest free tile
  // when it is taken) and leaves.
  void OnStepFinished() override;
  // A boss's entrance plays first (the camera shakes and travels to the spawn tile); a
  // guest of a type no unit of the field has is made and walks in; otherwise the dialog
  // starts with the camera on the spawn tile.
  bool Start() override;
  // Waits for the entrance or the guest's walk, then shows the dialog; without either the
  // current line is shown again each frame until it is dismissed.
  bool Update(GlimmerwickGfx::GWFrameClock& clock) override;
  bool Load(GlimmerwickFramework::GWFile& file) override;
  void Save(GlimmerwickFramework::GWFile& file) const override;
  void ForgetUnit(const Character* unit) override;

  int32_t entranceState = kNoEntrance;
  Character* animatedUnit = nullptr;  // whose entrance the scene waits for
  // The tile whose grid-file marker names the message; null until the grid reader sets it.
  LevelTile* spawnTile = nullptr;
};

}  // namespace Vulmoth
