// SOIL's uploads of texture files. SOIL calls GL itself and needs a context with an
// extension string (it reads it for every upload), so nothing is uploaded without one.
// SOIL is never asked to decode: its own decoders are an old copy of stb_image whose
// exported names other libraries share, so pictures are decoded beforehand
// (GWImageDecode.cpp) and SOIL gets pixels, or a DDS file to upload as it stands. Rows
// of RGB images are rarely a multiple of four bytes: the unpack alignment is 1 for the
// upload, or GL would read each row from the wrong place and past the pixels.
#include "engine/gfx/GWTextureUploader.h"

#include <SOIL/SOIL.h>

#include "engine/gfx/GWBaseRenderer.h"
#include "engine/gfx/GWGLDispatch.h"
#include "engine/gfx/GWTextureImage.h"

// Exported by SOIL beside its documented functions (its header leaves it out): the
// direct DDS upload on its own, without the decoding that SOIL's other entry points fall
// back to.
extern "C" unsigned int SOIL_direct_load_DDS_from_memory(const unsigned char* const buffer, int buffer_length,
                                                        unsigned int reuse_texture_ID, int flags,
                                                        int loading_as_cubemap);

namespace GlimmerwickGfx {

namespace {

bool HaveContext() { return GWGL().GetString(GL_EXTENSIONS) != nullptr; }

// SOIL leaves the new texture bound behind the renderer's back.
void AfterUpload() {
  GWGL().PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (GWBaseRenderer* r = GWBaseRenderer::Active()) r->ForgetBoundTexture();
}

class SoilUploader : public GWTextureUploader {
 public:
  bool CanUpload() override { return HaveContext(); }

  uint32_t UploadDDS(const uint8_t* data, uint32_t size) override {
    if (!HaveContext() || size > 0x7FFFFFFFu) return 0;
    GWGL().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const uint32_t name = SOIL_direct_load_DDS_from_memory(data, static_cast<int>(size), SOIL_CREATE_NEW_ID,
                                                           SOIL_FLAG_DDS_LOAD_DIRECT, 0);
    AfterUpload();
    return name;
  }

  uint32_t UploadPixels(const GWDecodedImage& image, uint32_t flags) override {
    if (!HaveContext() || image.width == 0 || image.height == 0 || image.channels < 1 || image.channels > 4 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * image.channels)
      return 0;
    unsigned int soilFlags = 0;
    if (flags & GW_UPLOAD_REPEAT) soilFlags |= SOIL_FLAG_TEXTURE_REPEATS;
    if (flags & GW_UPLOAD_FLIP) soilFlags |= SOIL_FLAG_INVERT_Y;
    GWGL().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const uint32_t name =
        SOIL_create_OGL_texture(image.pixels.data(), static_cast<int>(image.width), static_cast<int>(image.height),
                                static_cast<int>(image.channels), SOIL_CREATE_NEW_ID, soilFlags);
    AfterUpload();
    return name;
  }
};

SoilUploader g_Soil;
GWTextureUploader* g_Uploader = &g_Soil;

}  // namespace

GWTextureUploader& GWTextureUpload() { return *g_Uploader; }

GWTextureUploader* GWSetTextureUploader(GWTextureUploader* uploader) {
  GWTextureUploader* previous = g_Uploader;
  g_Uploader = uploader ? uploader : &g_Soil;
  return previous;
}

}  // namespace GlimmerwickGfx
