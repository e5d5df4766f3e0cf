// What the units ask of the battle while they act: its sounds by slot, the camera's
// focus, shake and zoom.
#include "engine/framework/GWAudio.h"
#include "engine/gfx/GWCamera.h"
#include "game/battle/Level.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Character.h"

namespace Vulmoth {
using GlimmerwickFramework::GWAudio;
using GlimmerwickGfx::GWVector3;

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

void Level::SetCameraTarget(const GWVector3& point, bool apply) {
  cameraTarget = point;
  if (!camera) return;
  const float* m = camera->worldMatrix.m;
  GWVector3 back(m[8], m[9], m[10]);
  back.Normalise();
  cameraEye = point + GWVector3(back.x * cameraDistance, back.y * cameraDistance, back.z * cameraDistance);
  if (!apply) return;
  camera->eye = cameraEye;
  GlimmerwickGfx::GWCamera::SetTarget(camera, cameraTarget);
}

void Level::FocusCameraOnCharacter(Character* unit, bool apply) {
  if (unit && camera && unit->rootModel) SetCameraTarget(unit->rootModel->worldMatrix.GetTranslation(), apply);
  cameraUnit = unit;
  cameraFollow = nullptr;
}

void Level::StartCameraShake(float seconds) { shakeTime = seconds; }

void Level::ResetCameraZoom() { zoomTarget = zoomDefault; }

}  // namespace Vulmoth
