// The SDL2 audio device around the mixer. Everything SDL-shaped about sound stays here.
#include "engine/platform/GWSoundDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/platform/GWSoundSample.h"

namespace GlimmerwickPlatform {

namespace {
// Holds SDL's audio thread off the mixer for as long as the object lives. The device opens an SDL
// output whose callback asks the mixer for frames, while the caller's thread starts, stops and
// adjusts channels on that same mixer under this lock. The device also owns the sounds, and a
// sound must leave the mixer before it is freed. Play and the calls that take a sound first check
// that the device holds it.
class DeviceLock {
 public:
  explicit DeviceLock(const GWSoundDevice& d) : d_(d) { d_.Lock(); }
  ~DeviceLock() { d_.Unlock(); }

 private:
  const GWSoundDevice& d_;
};
}  // namespace

GWSoundDevice::GWSoundDevice() : mixer_(std::make_unique<GWSoundMixer>()) {}

GWSoundDevice::~GWSoundDevice() {
  // Closing comes first: it ends the callback and stops the channels, so nothing still plays a
  // sound when the list is cleared.
  Close();
  sounds_.clear();
}

void GWSoundDevice::Callback(void* self, uint8_t* stream, int bytes) {
  GWSoundDevice* d = static_cast<GWSoundDevice*>(self);
  // SDL counts bytes, the mixer frames: a stereo float frame is 8 bytes, so 8192 bytes are 1024
  // frames.
  d->mixer_->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

bool GWSoundDevice::OpenWithDriver(const char* driver, int channels) {
  if (SDL_AudioInit(driver) != 0) return false;
  ownsAudioInit_ = true;
  // The mixer is replaced only while no device is open, so no callback can be using the old one.
  mixer_ = std::make_unique<GWSoundMixer>(channels, kRate);
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &GWSoundDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the card wants, and the mixer keeps
  // its one format.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    // Undoes the init so that Open can try another driver from a clean state.
    SDL_AudioQuit();
    ownsAudioInit_ = false;
    return false;
  }
  // SDL opens devices paused; without this the callback would never run.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

bool GWSoundDevice::Open(int channels) {
  // An open device keeps its mixer: a second Open ignores the new channel count.
  if (IsOpen()) return true;
  if (channels <= 0) channels = GWSoundMixer::kDefaultChannels;
  // The audio subsystem is ours alone: the window never starts it.
  if (OpenWithDriver(nullptr, channels)) return true;
  return OpenWithDriver("dummy", channels);
}

void GWSoundDevice::Close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // waits for the callback to return
    device_ = 0;
  }
  if (ownsAudioInit_) {
    SDL_AudioQuit();
    ownsAudioInit_ = false;
  }
  // Needs no lock, since the callback has ended. The mixer object stays, so channel calls on a
  // closed device still have one to ask.
  mixer_->StopAll();
}

std::string GWSoundDevice::GetDriverName() const {
  if (!IsOpen()) return "";
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? name : "";
}

void GWSoundDevice::Lock() const {
  // With no device there is no audio thread to hold off, so locking a closed device does nothing.
  if (device_ != 0) SDL_LockAudioDevice(device_);
}

void GWSoundDevice::Unlock() const {
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

GWSoundSource* GWSoundDevice::CreateSound(const void* image, size_t size, const std::string& name) {
  // Converted to the device's rate here, once, instead of each time it plays.
  std::unique_ptr<GWSoundSample> s = GWSoundSample::Decode(image, size, kRate);
  if (!s) return nullptr;
  s->SetName(name);
  GWSoundSource* raw = s.get();
  sounds_.push_back(std::move(s));
  return raw;
}

GWSoundSource* GWSoundDevice::CreateStream(const std::string& name, const GWSoundFileCallbacks& files) {
  // Opening reads the file's header through the callbacks on this thread; the audio
  // thread only reads it once it plays.
  std::unique_ptr<GWSoundStream> s = GWSoundStream::Open(name, files, kRate);
  if (!s) return nullptr;
  GWSoundSource* raw = s.get();
  sounds_.push_back(std::move(s));
  return raw;
}

// Compares addresses and never looks inside the sound, so a pointer that was already released can
// be passed and gives false.
bool GWSoundDevice::Holds(const GWSoundSource* sound) const {
  return sound && std::any_of(sounds_.begin(), sounds_.end(),
                              [sound](const std::unique_ptr<GWSoundSource>& s) { return s.get() == sound; });
}

void GWSoundDevice::ReleaseSound(GWSoundSource* sound) {
  if (!Holds(sound)) return;
  std::unique_ptr<GWSoundSource> doomed;
  {
    // Stopping the channels and taking the sound off the list happen under one lock, so the
    // callback cannot run between them.
    DeviceLock lock(*this);
    mixer_->StopSource(sound);
    auto it = std::find_if(sounds_.begin(), sounds_.end(),
                           [sound](const std::unique_ptr<GWSoundSource>& s) { return s.get() == sound; });
    // The iterator is valid because Holds has already found the sound. Moving it out first lets
    // the erase leave it alive.
    doomed = std::move(*it);
    sounds_.erase(it);
  }
  // Freed outside the lock: no channel refers to it any more, and closing a stream
  // calls its file callbacks.
  doomed.reset();
}

std::string GWSoundDevice::GetName(const GWSoundSource* sound) const {
  return Holds(sound) ? sound->GetName() : std::string();
}

int GWSoundDevice::FindFreeChannel() const {
  DeviceLock lock(*this);
  // -1 stands for a closed device, whose idle mixer could otherwise offer a channel that will
  // never sound.
  return IsOpen() ? mixer_->FindFreeChannel() : -1;
}

GWSoundChannel GWSoundDevice::Play(GWSoundSource* sound, bool loop, float volume, bool paused) {
  // The default handle is returned both when closed and for a sound this device does not hold,
  // before the mixer is touched.
  if (!IsOpen() || !Holds(sound)) return {};
  DeviceLock lock(*this);
  return mixer_->Play(sound, loop, volume, paused);
}

bool GWSoundDevice::IsPlaying(GWSoundChannel channel) const {
  // The lock is released only after the return value has been worked out, so the answer is
  // consistent, though the channel may end right afterwards.
  DeviceLock lock(*this);
  return mixer_->IsPlaying(channel);
}

bool GWSoundDevice::IsPaused(GWSoundChannel channel) const {
  DeviceLock lock(*this);
  return mixer_->IsPaused(channel);
}

float GWSoundDevice::GetVolume(GWSoundChannel channel) const {
  DeviceLock lock(*this);
  return mixer_->GetVolume(channel);
}

void GWSoundDevice::SetVolume(GWSoundChannel channel, float volume) {
  DeviceLock lock(*this);
  mixer_->SetVolume(channel, volume);
}

void GWSoundDevice::SetPaused(GWSoundChannel channel, bool paused) {
  DeviceLock lock(*this);
  mixer_->SetPaused(channel, paused);
}

void GWSoundDevice::Stop(GWSoundChannel channel) {
  DeviceLock lock(*this);
  mixer_->Stop(channel);
}

}  // namespace GlimmerwickPlatform
