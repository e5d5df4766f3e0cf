// A sound decoded while it plays, a little ahead of the mixer, from a file read through
// four callbacks (open, close, read, seek) that the caller provides; the device calls
// them on the mixer's thread while the stream plays.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/GWResampler.h"
#include "engine/platform/GWSoundSource.h"

namespace GlimmerwickPlatform {

class GWSoundDecoder;

// What the file callbacks return.
enum GWSoundFileResult : int {
  GWSoundFileOk = 0,
  GWSoundFileNotFound = 19,
  GWSoundFileEndOfFile = 20,  // a read that stopped short at the end of the file
};

struct GWSoundFileCallbacks {
  // Opens the named file: its size and a handle for the other three.
  int (*open)(const char* name, uint32_t* fileSize, void** handle) = nullptr;
  int (*close)(void* handle) = nullptr;
  // Reads up to bytes bytes; bytesRead is what was really read.
  int (*read)(void* handle, void* buffer, uint32_t bytes, uint32_t* bytesRead) = nullptr;
  // Moves to an absolute position from the start of the file.
  int (*seek)(void* handle, uint32_t position) = nullptr;
};

class GWSoundStream : public GWSoundSource {
 public:
  // Input frames decoded at a time.
  static constexpr int kChunkFrames = 2048;

  // Opens the file through the callbacks and checks that it decodes. Null when it
  // cannot be opened (the handle is closed again) or is not a file we play.
  static std::unique_ptr<GWSoundStream> Open(const std::string& name, const GWSoundFileCallbacks& files,
                                             int rate);
  ~GWSoundStream() override;

  int Read(uint64_t& cursor, bool loop, float* out, int frames) override;
  void Restart() override;
  bool IsStream() const override { return true; }

 private:
  GWSoundStream(std::unique_ptr<GWSoundDecoder> decoder, int rate);
  // Decodes the next chunk into the pending frames; false at the end.
  bool Refill(bool loop);

  std::unique_ptr<GWSoundDecoder> decoder_;
  GWResampler resampler_;
  std::vector<float> chunk_;    // decoded input frames
  std::vector<float> pending_;  // converted frames not yet mixed
  size_t pendingPos_ = 0;       // in frames
  bool ended_ = false;
};

}  // namespace GlimmerwickPlatform
