// Sprites: the default material and its replacement, lookups, cloning (with a material of
// the clone's own for health bars), animation of node and material, and the draw order.
#include "engine/gfx/GWSprite2D.h"

#include <cstring>

#include "engine/gfx/AssetFileLoadClass.h"
#include "engine/gfx/GWCloneOptions.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWRenderer.h"

namespace GlimmerwickGfx {

namespace {
bool Is2D(const GWRef* object) {
  return object && (object->typeId == GW_TYPE_SPRITE_2D || object->typeId == GW_TYPE_TEXT_PANEL_2D);
}
bool SameName(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }
}  // namespace

GWSprite2D::GWSprite2D() : GWSprite2D(GW_TYPE_SPRITE_2D) {}

GWSprite2D::GWSprite2D(uint32_t typeId) : GWNode(typeId) {
  SetMaterial(GWRenderer::Instance()->spriteMaterial);
}

GWSprite2D::~GWSprite2D() {
  GWRef::Release(material);
  material = nullptr;
}

void GWSprite2D::SetMaterial(GWFixedMaterial* m) {
  if (m) m->AddRef();
  GWRef::Release(material);
  material = m;
}

void GWSprite2D::ReleaseData() {
  GWRef::Release(material);
  material = nullptr;
}

GWRef* GWSprite2D::FindChild(const char* wanted, uint32_t wantedType) {
  if (wantedType == typeId && SameName(wanted, GetName())) return this;
  if (wantedType == GW_TYPE_ANY_MATERIAL && material && SameName(wanted, material->GetName()))
    return material;
  return FindInChildren(this, wanted, wantedType);
}

void GWSprite2D::CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) {
  GWNode::CopyFrom(source, options, loader);
  if (!Is2D(source)) return;
  const GWSprite2D* s = static_cast<const GWSprite2D*>(source);
  halfWidth = s->halfWidth;
  halfHeight = s->halfHeight;
  std::memcpy(uv, s->uv, sizeof uv);
  offsetX = s->offsetX;
  offsetY = s->offsetY;
  spriteFlags = s->spriteFlags;

  const uint32_t word = options ? options->words[GW_CLONE_WORD_SPRITE] : 0;
  if (!(word & GW_CLONE_OWN_MATERIAL)) {
    SetMaterial(s->material);
    return;
  }
  GWRef* created = loader ? loader->CreateAsset("HP_Mat", GW_TYPE_FIXED_MATERIAL, false, nullptr) : nullptr;
  GWFixedMaterial* own = nullptr;
  if (created && created->typeId == GW_TYPE_FIXED_MATERIAL) {
    // The loader keeps the creation reference; SetMaterial takes the sprite's.
    own = static_cast<GWFixedMaterial*>(created);
  } else if (!loader) {
    // Without a loader the copy still needs a material of its own, or colouring it would
    // colour the template; it is the sprite's alone.
    own = new GWFixedMaterial();
    own->name = "HP_Mat";
  }
  if (!own) {
    SetMaterial(s->material);
    return;
  }
  own->CopyFrom(material, options, loader);
  SetMaterial(own);
  if (!loader) GWRef::Release(own);
}

void GWSprite2D::SetAnimationSet(GWAnimationSetData* entry, float weight, uint32_t flags) {
  GWNode::SetAnimationSet(entry, weight, flags);
  if (material) material->SetAnimationSet(entry, weight, flags);
}

bool GWSprite2D::ApplyAnimation(uint32_t time, bool flag) {
  GWNode::ApplyAnimation(time, flag);
  if (material) material->ApplyAnimation(time, flag);
  return true;
}

bool GWSprite2D::DrawOrderLess(const GWRef* a, const GWRef* b) {
  const GWSprite2D* sa = Is2D(a) ? static_cast<const GWSprite2D*>(a) : nullptr;
  const GWSprite2D* sb = Is2D(b) ? static_cast<const GWSprite2D*>(b) : nullptr;
  const bool hasA = sa && sa->material;
  const bool hasB = sb && sb->material;
  if (!hasA || !hasB) return hasA && !hasB;
  const float depthA = sa->worldMatrix.m[13] + sa->material->sortBias;
  const float depthB = sb->worldMatrix.m[13] + sb->material->sortBias;
  return depthA > depthB;
}

}  // namespace GlimmerwickGfx
