// The step from an image in memory to a GL texture: SOIL's uploads in the game, a
// replaceable fake in tests (as GL itself is replaceable through GWGLDispatch), so the
// texture's file search, checks and decoding run without a display. Nothing here decodes
// a picture: an uploader is only ever handed pixels, or a DDS file's blocks as they stand.
#pragma once
#include <cstdint>

namespace GlimmerwickGfx {

struct GWDecodedImage;

// How decoded pixels are uploaded.
constexpr uint32_t GW_UPLOAD_REPEAT = 0x1;  // wrapping repeats (else clamps)
constexpr uint32_t GW_UPLOAD_FLIP = 0x2;    // the last row becomes GL's first

class GWTextureUploader {
 public:
  virtual ~GWTextureUploader() = default;
  // Whether an upload can succeed now (SOIL's: only with a GL context): without one a
  // texture file is checked but not decoded, which would be work for nothing.
  virtual bool CanUpload() { return true; }
  // Uploads a DDS file whose header GWCheckDDS accepted directly, in its own format with
  // the mip levels it has. The GL name, or 0 when that cannot be done (the caller then
  // decodes the file and uploads its pixels).
  virtual uint32_t UploadDDS(const uint8_t* data, uint32_t size) = 0;
  // Uploads decoded pixels. The GL name, or 0.
  virtual uint32_t UploadPixels(const GWDecodedImage& image, uint32_t flags) = 0;
};

// The uploader in use now: SOIL's unless a test installed another.
GWTextureUploader& GWTextureUpload();
// Makes `uploader` the one in use and returns the one it replaces; null restores SOIL's.
GWTextureUploader* GWSetTextureUploader(GWTextureUploader* uploader);

}  // namespace GlimmerwickGfx
