// SOIL's decoding and upload of texture files. SOIL calls GL itself and needs a context
// with an extension string (it reads it for every upload), so nothing is uploaded without
// one. Rows of RGB images are rarely a multiple of four bytes: the unpack alignment is 1
// for the upload, or GL would read each row from the wrong place and past the pixels.
#include "engine/gfx/GWTextureUploader.h"

#include <SOIL/SOIL.h>

#include "engine/gfx/GWBaseRenderer.h"
#include "engine/gfx/GWGLDispatch.h"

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
  uint32_t UploadDDS(const uint8_t* data, uint32_t size) override {
    if (!HaveContext() || size > 0x7FFFFFFFu) return 0;
    GWGL().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // With the direct flag SOIL first uploads the file as it stands, and only when that
    // fails decodes it and uploads the pixels.
    const uint32_t name = SOIL_load_OGL_texture_from_memory(data, static_cast<int>(size), SOIL_LOAD_AUTO,
                                                            SOIL_CREATE_NEW_ID, SOIL_FLAG_DDS_LOAD_DIRECT);
    AfterUpload();
    return name;
  }

  uint32_t UploadPNG(const uint8_t* data, uint32_t size, uint32_t& width, uint32_t& height) override {
    width = height = 0;
    if (!HaveContext() || size > 0x7FFFFFFFu) return 0;
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels =
        SOIL_load_image_from_memory(data, static_cast<int>(size), &w, &h, &channels, SOIL_LOAD_AUTO);
    if (!pixels) return 0;
    if (w <= 0 || h <= 0 || channels < 1 || channels > 4) {
      SOIL_free_image_data(pixels);
      return 0;
    }
    GWGL().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const uint32_t name = SOIL_create_OGL_texture(pixels, w, h, channels, SOIL_CREATE_NEW_ID,
                                                  SOIL_FLAG_TEXTURE_REPEATS | SOIL_FLAG_INVERT_Y);
    AfterUpload();
    SOIL_free_image_data(pixels);
    if (name) {
      width = static_cast<uint32_t>(w);
      height = static_cast<uint32_t>(h);
    }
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
