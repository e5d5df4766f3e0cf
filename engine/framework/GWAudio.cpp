// The audio service over the platform's sound device. Sounds are read through the
// engine's file layer from the "Audio" mount: whole for effects, through the four file
// callbacks for streams, which the device calls from its audio thread while a stream
// plays (each stream owns its file object; the mount table is only read).
#include "engine/framework/GWAudio.h"

#include <unistd.h>

#include <algorithm>

#include "engine/framework/GWDataReport.h"
#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/platform/GWMessageBox.h"
#include "engine/platform/GWSoundDevice.h"

namespace GlimmerwickFramework {

namespace {

GWAudio* g_Audio = nullptr;

float Clamp01(float v) {
  if (!(v > 0.0f)) return 0.0f;  // NaN too
  return v < 1.0f ? v : 1.0f;
}

GlimmerwickPlatform::GWSoundFileCallbacks StreamCallbacks() {
  GlimmerwickPlatform::GWSoundFileCallbacks files;
  files.open = &GWAudio::FileOpen;
  files.close = &GWAudio::FileClose;
  files.read = &GWAudio::FileRead;
  files.seek = &GWAudio::FileSeek;
  return files;
}

}  // namespace

GWAudio* GWAudio::GetInstance() {
  if (!g_Audio) {
    g_Audio = new GWAudio();
    g_Audio->Init();
  }
  return g_Audio;
}

GWAudio* GWAudio::PeekInstance() { return g_Audio; }

void GWAudio::DestroyInstance() {
  if (!g_Audio) return;
  g_Audio->Shutdown();
  delete g_Audio;
  g_Audio = nullptr;
}

GWAudio::~GWAudio() { Shutdown(); }

void GWAudio::Init() {
  if (system) return;
  system = new GlimmerwickPlatform::GWSoundDevice();
  if (system->GetVersion() < kMinimumVersion) {
    GlimmerwickPlatform::GWMessageBox("cpp\\GWAudio,141", "", GlimmerwickPlatform::GWMessageIcon::None);
  }
  system->Open(32);
}

bool GWAudio::Holds(const GWSound* sound) const {
  return sound && std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
}

GWSound* GWAudio::LoadStream(const std::string& fileName) {
  GWSound* s = new GWSound();
  s->isStream = 1;
  if (system) s->sound = system->CreateStream(fileName, StreamCallbacks());
  if (s->sound) SetVolume(s, musicMaster);
  else if (system) GWReportDataFile(g_AudioMount, fileName, "missing, unreadable or not a sound it plays");
  // Kept in the list even without a sound, so that ReleaseSound and Shutdown free it.
  sounds.push_back(s);
  return s;
}

GWSound* GWAudio::LoadSound(const std::string& fileName) {
  const int mount = GWFileSystem::Instance()->FindMountIndex("Audio");
  if (mount < 0) return nullptr;
  GWFile file;
  if (!file.OpenRead(fileName, GWFile::kWholeFile, mount)) {
    GWReportDataFile(mount, fileName, kGWDataFileMissing);
    return nullptr;
  }
  GWSound* s = new GWSound();
  if (system) s->sound = system->CreateSound(file.image, file.size, fileName);
  if (system && !s->sound) GWReportDataFile(mount, fileName, "not a sound it plays (damaged, or of another kind)");
  SetVolume(s, effectsMaster);
  sounds.push_back(s);
  file.Close();
  return s;
}

void GWAudio::Play(GWSound* sound, bool loop, int effectSlot) {
  if (!sound || !sound->sound || !system) return;
  const float m = MasterOf(sound);
  // The channel starts at its final volume: a sound whose master is 0 never sounds.
  sound->channel = system->Play(sound->sound, loop, sound->volume * m);
  sound->pausedByService = 0;
  if (effectSlot >= 0 && effectSlot < kNoEffect && effectSlots[effectSlot]) {
    sound->effectMask |= static_cast<uint8_t>(1u << effectSlot);
  }
}

void GWAudio::Stop(GWSound* sound) {
  if (!system) return;
  // A chain is never longer than the list; the bound keeps a chain that loops back on
  // itself from hanging the game.
  size_t steps = sounds.size() + 1;
  for (GWSound* s = sound; s && steps > 0; s = s->next, --steps) system->Stop(s->channel);
}

bool GWAudio::IsPlaying(const GWSound* sound) const {
  return sound && system && sound->channel.IsValid() && system->IsPlaying(sound->channel);
}

void GWAudio::SetVolume(GWSound* sound, float volume) {
  if (!sound) return;
  sound->volume = Clamp01(volume);
  if (IsPlaying(sound)) system->SetVolume(sound->channel, sound->volume * MasterOf(sound));
}

void GWAudio::ApplyGlobalVolumeToSounds(float masterVolume) {
  effectsMaster = Clamp01(masterVolume);
  for (GWSound* s : sounds) {
    if (!s->isStream) SetVolume(s, effectsMaster);
  }
}

void GWAudio::ApplyGlobalVolumeToStreams(float masterVolume) {
  musicMaster = Clamp01(masterVolume);
  for (GWSound* s : sounds) {
    if (s->isStream) SetVolume(s, musicMaster);
  }
}

GWSound* GWAudio::FindSound(const std::string& name) const {
  if (!system) return nullptr;
  for (GWSound* s : sounds) {
    if (s->sound && system->GetName(s->sound) == name) return s;
  }
  return nullptr;
}

void GWAudio::ReleaseSound(GWSound* sound) {
  if (!Holds(sound)) return;
  // Stopped first: the mixer must never read a sound that is gone.
  if (system) system->Stop(sound->channel);
  sounds.erase(std::find(sounds.begin(), sounds.end(), sound));
  // No chain may lead to a freed record.
  for (GWSound* s : sounds) {
    if (s->next == sound) s->next = nullptr;
  }
  if (system && sound->sound) system->ReleaseSound(sound->sound);
  delete sound;
}

void GWAudio::PauseAll() {
  if (!system) return;
  system->Lock();  // everything pauses at the same point of the mix
  for (GWSound* s : sounds) {
    if (IsPlaying(s)) {
      s->pausedByService = 1;
      system->SetPaused(s->channel, true);
    }
  }
  system->Unlock();
}

void GWAudio::ResumeAll() {
  if (!system) return;
  system->Lock();
  for (GWSound* s : sounds) {
    if (s->channel.IsValid() && s->pausedByService) {
      s->pausedByService = 0;
      system->SetPaused(s->channel, false);
    }
  }
  system->Unlock();
}

void GWAudio::Shutdown() {
  for (void*& slot : effectSlots) slot = nullptr;
  while (!sounds.empty()) ReleaseSound(sounds.back());
  delete system;  // closes the device
  system = nullptr;
  sounds.clear();
  sounds.shrink_to_fit();
}

int GWAudio::FileOpen(const char* name, uint32_t* fileSize, void** handle) {
  const int mount = GWFileSystem::Instance()->FindMountIndex("Audio");
  if (!name || mount < 0) return GlimmerwickPlatform::GWSoundFileNotFound;
  GWFile* file = new GWFile();
  // Read through the handle, never from a package: tracks live in the folder.
  if (!file->OpenRead(name, 0, mount)) {
    delete file;
    return GlimmerwickPlatform::GWSoundFileNotFound;
  }
  *fileSize = file->size;
  *handle = file;
  return GlimmerwickPlatform::GWSoundFileOk;
}

int GWAudio::FileClose(void* handle) {
  GWFile* file = static_cast<GWFile*>(handle);
  file->Close();
  delete file;
  return GlimmerwickPlatform::GWSoundFileOk;
}

int GWAudio::FileRead(void* handle, void* buffer, uint32_t bytes, uint32_t* bytesRead) {
  GWFile* file = static_cast<GWFile*>(handle);
  // Only what the file still holds is read and reported, and a short read says that
  // the end was reached, so the decoder never takes stale buffer contents for sound.
  const uint32_t want = std::min(bytes, file->Remaining());
  uint32_t got = 0;
  if (want > 0) {
    file->Read(buffer, want);
    got = std::min(file->result, want);
  }
  *bytesRead = got;
  return got < bytes ? GlimmerwickPlatform::GWSoundFileEndOfFile : GlimmerwickPlatform::GWSoundFileOk;
}

int GWAudio::FileSeek(void* handle, uint32_t position) {
  GWFile* file = static_cast<GWFile*>(handle);
  if (file->handle < 0 || position > file->size) return GlimmerwickPlatform::GWSoundFileEndOfFile;
  if (lseek(file->handle, static_cast<off_t>(position), SEEK_SET) != static_cast<off_t>(position)) {
    return GlimmerwickPlatform::GWSoundFileEndOfFile;
  }
  file->position = position;
  return GlimmerwickPlatform::GWSoundFileOk;
}

}  // namespace GlimmerwickFramework
