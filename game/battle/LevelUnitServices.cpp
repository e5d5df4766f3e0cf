// What the units ask of the battle while they act: its sounds by slot.
#include "engine/framework/GWAudio.h"
#include "game/battle/Level.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Character.h"

namespace Vulmoth {
using GlimmerwickFramework::GWAudio;

namespace {
// The effect slot a level's sounds play through.
constexpr int kLevelEffectSlot = 1;
}  // namespace

int Level::SoundEffectSlot() { return App() && App()->IsEffectSoundLevel() ? kLevelEffectSlot : GWAudio::kNoEffect; }

void Level::PlaySoundSlot(int slot, bool loop) {
  if (slot < 0 || slot >= kSoundSlots || !sounds[slot]) return;
  // A sound of the table exists only through the audio service.
  GWAudio* audio = GWAudio::PeekInstance();
  if (audio) audio->Play(sounds[slot], loop, SoundEffectSlot());
}

void Level::PlaySoundIfIdle(int slot, bool loop) {
  if (slot < 0 || slot >= kSoundSlots || !sounds[slot]) return;
  GWAudio* audio = GWAudio::PeekInstance();
  if (audio && audio->IsPlaying(sounds[slot])) return;
  PlaySoundSlot(slot, loop);
}

}  // namespace Vulmoth
