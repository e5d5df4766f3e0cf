// The step from an image file in memory to a GL texture: SOIL's decoders and uploads in the
// game, a replaceable fake in tests (as GL itself is replaceable through GWGLDispatch), so
// the texture's file search and checks run without a display.
#pragma once
#include <cstdint>

namespace GlimmerwickGfx {

class GWTextureUploader {
 public:
  virtual ~GWTextureUploader() = default;
  // Uploads a DDS file whose header GWCheckDDS accepted: directly, in its own format with
  // the mip levels it has, else decoded and uploaded as pixels. The GL name, or 0.
  virtual uint32_t UploadDDS(const uint8_t* data, uint32_t size) = 0;
  // Decodes an image file to 8-bit channels and uploads it flipped vertically with
  // repeating wrap; the decoded width and height. The GL name, or 0.
  virtual uint32_t UploadPNG(const uint8_t* data, uint32_t size, uint32_t& width, uint32_t& height) = 0;
};

// The uploader in use now: SOIL's unless a test installed another.
GWTextureUploader& GWTextureUpload();
// Makes `uploader` the one in use and returns the one it replaces; null restores SOIL's.
GWTextureUploader* GWSetTextureUploader(GWTextureUploader* uploader);

}  // namespace GlimmerwickGfx
