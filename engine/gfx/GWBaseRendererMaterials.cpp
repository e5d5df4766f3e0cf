// Applying a fixed material through the state cache: blending, colour, texture, polygon
// offset, depth and culling.
#include "engine/gfx/GWBaseRenderer.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWGLDispatch.h"

namespace GlimmerwickGfx {

GWBlendChoice GWChooseBlend(uint32_t flags, bool transparent) {
  constexpr uint32_t kAdditive = 0x2;
  constexpr uint32_t kPremultiplied = 0x4;
  GWBlendChoice c;
  if (flags & kAdditive) {
    c.on = true;
    c.source = transparent ? GL_SRC_ALPHA : GL_ONE;
    c.destination = GL_ONE;
  } else if (transparent) {
    c.on = true;
    c.source = (flags & kPremultiplied) ? GL_ONE : GL_SRC_ALPHA;
    c.destination = GL_ONE_MINUS_SRC_ALPHA;
  }
  return c;
}

void GWBaseRenderer::ApplyMaterial(GWMaterial* material) {
  if (!material || material->typeId != GW_TYPE_FIXED_MATERIAL) return;
  GWFixedMaterial* m = static_cast<GWFixedMaterial*>(material);
  GWGLDispatch& gl = GWGL();
  const uint32_t F = m->materialFlags;

  const GWBlendChoice blendChoice = GWChooseBlend(F, m->IsTransparent());
  SetBlend(blendChoice.on);
  if (blendChoice.on) SetBlendFunc(blendChoice.source, blendChoice.destination);
  float colour[4];
  m->GetDiffuseColour(colour);
  SetColour(colour);

  BindTexture(m->CurrentTexture());
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

  // Polygon offset, depth writes on and the depth test are given to GL every time; the
  // cache still records them.
  if (F & GW_MATERIAL_POLYGON_OFFSET)
    WritePolygonOffset(true, m->polygonOffsetFactor, m->polygonOffsetUnits);
  else
    WritePolygonOffset(false, 0.0f, 0.0f);

  if (F & GW_MATERIAL_NO_DEPTH_WRITE)
    SetDepthWrite(false);
  else
    WriteDepthWriteOn();

  WriteDepthTest(!(F & GW_MATERIAL_NO_DEPTH_TEST));

  if (F & GW_MATERIAL_TWO_SIDED) {
    SetCulling(false);
  } else {
    SetCullFace(GL_FRONT);
    SetCulling(true);
  }
}

}  // namespace GlimmerwickGfx
