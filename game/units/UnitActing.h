// Small helpers of the unit code that acts in a battle: playing an animation state from
// the battle's clock, the grid the unit stands on, and a unit's own sound.
#pragma once
#include <cstdint>

#include "engine/framework/GWAudio.h"
#include "game/units/BattleContext.h"
#include "game/units/Character.h"

namespace Vulmoth {

inline void PlayState(Character* unit, int32_t state, bool loop, bool force, float speed = 1.0f) {
  unit->PlayAnimation(BattleNow(), state, speed, loop, force, 0.0f);
}

// The unit's grid, else the current battle's.
inline LevelGrid* GridOf(const Character* unit) {
  if (unit && unit->grid) return unit->grid;
  Level* level = CurrentLevel();
  return level ? &level->grid : nullptr;
}

// Stops the sound and plays it again once, through the current level's effect slot.
inline void RestartSound(GlimmerwickFramework::GWSound* sound) {
  using GlimmerwickFramework::GWAudio;
  GWAudio* audio = sound ? GWAudio::PeekInstance() : nullptr;
  if (!audio) return;
  audio->Stop(sound);
  audio->Play(sound, false, Level::SoundEffectSlot());
}

}  // namespace Vulmoth
