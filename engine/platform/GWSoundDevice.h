// The sound output the audio service plays through: an SDL2 audio device (44.1 kHz
// stereo floats) fed by our own mixer, with sounds decoded whole from memory images
// and streams decoded while they play through four file callbacks. The device owns the
// sounds it creates; every call that touches channels holds the device lock, because
// the mixer runs on SDL's audio thread. No SDL type appears here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/GWSoundMixer.h"
#include "engine/platform/GWSoundSource.h"
#include "engine/platform/GWSoundStream.h"

namespace GlimmerwickPlatform {

class GWSoundDevice {
 public:
  // Bumped when the device's behaviour changes in a way callers may check for.
  static constexpr uint32_t kVersion = 0x00044000;
  static constexpr int kRate = GWSoundMixer::kDefaultRate;

  GWSoundDevice();
  ~GWSoundDevice();  // closes the device and frees every sound
  GWSoundDevice(const GWSoundDevice&) = delete;
  GWSoundDevice& operator=(const GWSoundDevice&) = delete;

  uint32_t GetVersion() const { return kVersion; }

  // Opens the output with this many channels. Without a usable sound card it falls
  // back to SDL's silent "dummy" output, so that sounds still play and end on time;
  // false only when not even that opens (then nothing plays).
  bool Open(int channels = GWSoundMixer::kDefaultChannels);
  void Close();
  bool IsOpen() const { return device_ != 0; }
  // The name of the SDL driver in use ("" when closed).
  std::string GetDriverName() const;

  // Decodes an encoded file image whole (the image is not kept). Null when it does
  // not decode.
  GWSoundSource* CreateSound(const void* image, size_t size, const std::string& name);
  // Opens a stream through the callbacks; they are called again, from the audio
  // thread, while it plays. Null when the file cannot be opened or does not decode.
  GWSoundSource* CreateStream(const std::string& name, const GWSoundFileCallbacks& files);
  // Stops every channel that plays the sound, then frees it. Nothing for a sound this
  // device does not hold.
  void ReleaseSound(GWSoundSource* sound);
  // The name the sound was created under (at most 127 characters).
  std::string GetName(const GWSoundSource* sound) const;

  int FindFreeChannel() const;
  // Starts the sound on the free channel; an invalid handle when the device is closed
  // or every channel is busy. The volume is set before the first frame is mixed.
  GWSoundChannel Play(GWSoundSource* sound, bool loop, float volume, bool paused = false);
  bool IsPlaying(GWSoundChannel channel) const;
  bool IsPaused(GWSoundChannel channel) const;
  float GetVolume(GWSoundChannel channel) const;
  void SetVolume(GWSoundChannel channel, float volume);
  void SetPaused(GWSoundChannel channel, bool paused);
  void Stop(GWSoundChannel channel);

  // Holds the mixer off while several calls must take effect together (nests).
  void Lock() const;
  void Unlock() const;

 private:
  static void Callback(void* self, uint8_t* stream, int bytes);
  bool OpenWithDriver(const char* driver, int channels);
  bool Holds(const GWSoundSource* sound) const;

  uint32_t device_ = 0;
  bool ownsAudioInit_ = false;
  std::unique_ptr<GWSoundMixer> mixer_;
  std::vector<std::unique_ptr<GWSoundSource>> sounds_;
};

}  // namespace GlimmerwickPlatform
