// The audio service: loads sounds (whole, from the "Audio" folder) and streamed tracks
// (read as they play, from the "Audio" folder only, never a package), and plays,
// stops, pauses and resumes them under two master volumes, music and effects. A single
// object created on first use; it plays through the platform's sound device.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/framework/GWSound.h"

namespace GlimmerwickPlatform {
class GWSoundDevice;
}

namespace GlimmerwickFramework {

class GWAudio {
 public:
  // Slot number for a play without an effect.
  static constexpr int kNoEffect = 3;
  // The oldest device version the service works with.
  static constexpr uint32_t kMinimumVersion = 0x43800;

  // The service, created and initialised on the first call.
  static GWAudio* GetInstance();
  // Shuts the service down and deletes it, if it exists (the application's teardown).
  static void DestroyInstance();
  // The service if it has been created, else null; creates nothing.
  static GWAudio* PeekInstance();

  void Init();
  // A streamed track of the "Audio" folder. Always a record: one whose file could not
  // be opened or decoded has no sound and plays nothing.
  GWSound* LoadStream(const std::string& fileName);
  // A sound of the "Audio" folder decoded whole; null when the file cannot be opened,
  // a record without sound when it does not decode.
  GWSound* LoadSound(const std::string& fileName);
  void Play(GWSound* sound, bool loop, int effectSlot);
  // Stops the sound and every sound along its chain.
  void Stop(GWSound* sound);
  bool IsPlaying(const GWSound* sound) const;
  // Stores the volume clamped to 0..1; a playing channel takes it times the master.
  void SetVolume(GWSound* sound, float volume);
  // The game's master volume (clamped to 0..1) becomes the effects master, or the
  // music master, and the volume of every sound, or every stream.
  void ApplyGlobalVolumeToSounds(float masterVolume);
  void ApplyGlobalVolumeToStreams(float masterVolume);
  // The first sound created under exactly this (bare) file name, or null.
  GWSound* FindSound(const std::string& name) const;
  // Stops the sound, takes it out of the list and frees it; nothing for null or a
  // record not in the list.
  void ReleaseSound(GWSound* sound);
  // Pauses every playing sound; ResumeAll resumes only what PauseAll paused.
  void PauseAll();
  void ResumeAll();
  void Shutdown();

  // The four file callbacks through which the device reads a stream: each stream has
  // a file object of its own, and they only read the mount table.
  static int FileOpen(const char* name, uint32_t* fileSize, void** handle);
  static int FileClose(void* handle);
  static int FileRead(void* handle, void* buffer, uint32_t bytes, uint32_t* bytesRead);
  static int FileSeek(void* handle, uint32_t position);

  float musicMaster = 1.0f;
  float effectsMaster = 1.0f;
  std::vector<GWSound*> sounds;
  // No effects exist on our sound device; the slots stay empty and a play into one is
  // a play without an effect.
  void* effectSlots[3] = {nullptr, nullptr, nullptr};
  GlimmerwickPlatform::GWSoundDevice* system = nullptr;

 private:
  GWAudio() = default;
  ~GWAudio();
  float MasterOf(const GWSound* sound) const { return sound->isStream ? musicMaster : effectsMaster; }
  bool Holds(const GWSound* sound) const;
};

}  // namespace GlimmerwickFramework
