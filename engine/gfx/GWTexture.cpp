// Textures: construction and giving the GL name back.
#include "engine/gfx/GWTexture.h"

#include "engine/gfx/GWBaseRenderer.h"

namespace GlimmerwickGfx {

GWTexture::GWTexture() : GWEntity(GW_TYPE_TEXTURE) {}

GWTexture::~GWTexture() {
  // Also unbinds whatever texture is bound, so the renderer never trusts a stale binding.
  if (GWBaseRenderer* r = GWBaseRenderer::Active()) r->DeleteTexture(this);
}

void GWTexture::CopyFrom(GWRef*, const GWCloneOptions*, AssetFileLoadClass*) {}

}  // namespace GlimmerwickGfx
