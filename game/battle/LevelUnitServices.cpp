// What the units ask of the battle while they act: its sounds by slot and the effects of
// spells, artillery and the carrier pigeon.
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

// The level's effect nodes come with the level's scene; until it has them, spells,
// strikes and the pigeon show nothing and hurt no one but their target.
void Level::ClearSpellEffects(Character*) {}
void Level::StartSpellHitEffect(const Weapon*, uint8_t, Character*, const float*) {}
void Level::ArtilleryStrike(Character*, int32_t, uint8_t, const float*) {}
void Level::ReleasePigeon(Character*) {}
void Level::HidePigeon() {}

}  // namespace Vulmoth
