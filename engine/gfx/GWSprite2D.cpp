// Sprites: the default material and its replacement.
#include "engine/gfx/GWSprite2D.h"

#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWRenderer.h"

namespace GlimmerwickGfx {

GWSprite2D::GWSprite2D() : GWSprite2D(GW_TYPE_SPRITE_2D) {}

GWSprite2D::GWSprite2D(uint32_t typeId) : GWNode(typeId) { SetMaterial(GWRenderer::Instance()->spriteMaterial); }

GWSprite2D::~GWSprite2D() {
  GWRef::Release(material);
  material = nullptr;
}

void GWSprite2D::SetMaterial(GWFixedMaterial* m) {
  if (m) m->AddRef();
  GWRef::Release(material);
  material = m;
}

}  // namespace GlimmerwickGfx
