// Fixed materials: texture layers, the three animatable parameters, lookups by name for
// animation binding, cloning and transparency.
#include "engine/gfx/GWFixedMaterial.h"

#include <cstring>

#include "engine/gfx/GWAnimationParam.h"
#include "engine/gfx/GWAnimationSetData.h"
#include "engine/gfx/GWAnimationUV.h"
#include "engine/gfx/GWTexture.h"

namespace GlimmerwickGfx {

// Keeps the state of a material and folds animation into it once per ApplyAnimation call.
// SetAnimationSet routes an entry by its animation's type and target name, either to a parameter
// or to the material's own UV slot; ApplyAnimation then evaluates what is attached and writes the
// results into the diffuse alpha, the additive flag and the texture matrix. IsTransparent and
// TextureMatrix read those results, so they reflect the last ApplyAnimation. Textures are
// reference-counted, and every layer change goes through SetTexture until the destructor lets them
// go.
GWFixedMaterial::GWFixedMaterial()
    : GWMaterial(GW_TYPE_FIXED_MATERIAL),
      additive("additive", GW_VALUE_NONE),
      diffuseColour("diffuseColour", GW_VALUE_VECTOR4),
      opacity("opacity", GW_VALUE_FLOAT) {
  for (int i = 0; i < 4; ++i) diffuseColour.SetFloat(i, 1.0f);
  opacity.SetFloat(0, 1.0f);
}

GWFixedMaterial::~GWFixedMaterial() {
  SetAnimationSet(nullptr, 0.0f, 0);
  for (GWTexture*& t : textures) {
    // The slot is emptied before the release, so nothing that runs during it can find a pointer to
    // a dying texture.
    GWTexture* held = t;
    t = nullptr;
    GWRef::Release(held);
  }
}

// The type id acts as a threshold and is not compared with the object found: 4 searches the
// parameters alone, 5 or more searches both groups. A parameter wins over a texture of the same
// name.
GWRef* GWFixedMaterial::FindChild(const char* n, uint32_t typeId) {
  if (!n) return nullptr;
  if (typeId == GW_TYPE_ANY || typeId > GW_TYPE_SHADER_MATERIAL) {
    for (GWParameter* p : {&additive, &diffuseColour, &opacity})
      if (p->name == n) return p;
  }
  if (typeId == GW_TYPE_ANY || typeId > GW_TYPE_PARAMETER) {
    for (GWTexture* t : textures)
      if (t && t->name == n) return t;
  }
  return nullptr;
}

void GWFixedMaterial::CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) {
  GWEntity::CopyFrom(source, options, loader);
  // The entity part above has already run by now, so a source of another type still passes on its
  // name and pick colour.
  if (!source || source == this || source->typeId != GW_TYPE_FIXED_MATERIAL) return;
  const GWFixedMaterial* s = static_cast<const GWFixedMaterial*>(source);
  for (int i = 0; i < kLayers; ++i) SetTexture(i, s->textures[i]);
  GWParameter* own[3] = {&additive, &diffuseColour, &opacity};
  const GWParameter* theirs[3] = {&s->additive, &s->diffuseColour, &s->opacity};
  for (int i = 0; i < 3; ++i) {
    own[i]->name = theirs[i]->name;
    own[i]->entityFlags = theirs[i]->entityFlags;
    std::memcpy(own[i]->pickColour, theirs[i]->pickColour, sizeof(own[i]->pickColour));
    own[i]->SetAnimationSet(theirs[i]->entry, 1.0f, 0);
    // Written after the entry is attached, so the copy ends with the source's current value
    // whatever attaching did to it.
    own[i]->value = theirs[i]->value;
  }
  materialFlags = s->materialFlags;
  polygonOffsetFactor = s->polygonOffsetFactor;
  polygonOffsetUnits = s->polygonOffsetUnits;
}

// Matches fixed strings, whereas FindChild compares each parameter's own name, which CopyFrom can
// replace.
GWParameter* GWFixedMaterial::GetParameter(const char* n) {
  if (!n) return nullptr;
  if (std::strcmp(n, "diffuseColour") == 0) return &diffuseColour;
  if (std::strcmp(n, "opacity") == 0) return &opacity;
  if (std::strcmp(n, "additive") == 0) return &additive;
  return nullptr;
}

void GWFixedMaterial::SetAnimationSet(GWAnimationSetData* entry, float weight, uint32_t flags) {
  if (!entry) {
    opacity.SetAnimationSet(nullptr, weight, flags);
    diffuseColour.SetAnimationSet(nullptr, weight, flags);
    GWAnimationSetData::Hold(animationEntry, nullptr);
    return;
  }
  const GWAnimation* animation = entry->animation;
  // A UV clip moves the texture as a whole, so it has no target name to look up and is held by the
  // material itself.
  if (animation && animation->typeId == GW_TYPE_ANIMATION_UV) {
    GWAnimationSetData::Hold(animationEntry, entry);
    return;
  }
  if (!animation || animation->typeId != GW_TYPE_ANIMATION_PARAM) return;
  const char* target = static_cast<const GWAnimationParam*>(animation)->targetName;
  if (std::strcmp(target, "opacityValue") == 0)
    opacity.SetAnimationSet(entry, weight, flags);
  else if (std::strcmp(target, "diffuseColour") == 0)
    diffuseColour.SetAnimationSet(entry, weight, flags);
}

bool GWFixedMaterial::ApplyAnimation(uint32_t time, bool flag) {
  additive.ApplyAnimation(time, flag);
  diffuseColour.ApplyAnimation(time, flag);
  opacity.ApplyAnimation(time, flag);
  diffuseColour.value.kind = GW_VALUE_VECTOR4;
  // The opacity word is copied as raw bits into the fourth component, which the line above makes a
  // float vector. An opacity of 0.5 gives alpha 0.5, and an alpha passed to SetDiffuseColour lasts
  // only until the next call here.
  diffuseColour.value.words[3] = opacity.value.words[0];
  // Without an attached entry the flag is left alone, so a value set directly in materialFlags
  // survives.
  if (additive.entry) {
    // A float switch is on when it is not zero; integer and byte ones likewise.
    const bool on =
        additive.value.kind == GW_VALUE_FLOAT ? additive.GetFloat(0) != 0.0f : additive.value.words[0] != 0;
    if (on)
      materialFlags |= GW_MATERIAL_ADDITIVE;
    else
      materialFlags &= ~GW_MATERIAL_ADDITIVE;
  }
  if (animationEntry) {
    auto* uv = dynamic_cast<GWAnimationUV*>(animationEntry->animation);
    if (uv) {
      // A listener may unbind or release the clip from the evaluation's callbacks.
      uv->AddRef();
      uint32_t answer = 0;
      uv->EvaluateTextureMatrix(time, &answer);
      // Hold is called on the member, not on a saved entry, because a listener may already have
      // changed it; the reference taken above keeps the clip valid up to the Release below.
      if (answer == GW_ANIMATION_ANSWER_DETACH) GWAnimationSetData::Hold(animationEntry, nullptr);
      Release(uv);
    }
  }
  return true;
}

const GWMatrix44* GWFixedMaterial::TextureMatrix() const {
  const auto* uv = animationEntry ? dynamic_cast<const GWAnimationUV*>(animationEntry->animation) : nullptr;
  return uv ? uv->TextureMatrix() : nullptr;
}

bool GWFixedMaterial::IsTransparent() const {
  // The opaque flag is tested first, so it wins when both flags are set.
  if (materialFlags & GW_MATERIAL_OPAQUE) return false;
  if (materialFlags & GW_MATERIAL_TRANSPARENT) return true;
  return diffuseColour.GetFloat(3) < 1.0f;
}

void GWFixedMaterial::AddTexture(GWTexture* texture) {
  for (int i = 0; i < kLayers; ++i) {
    if (textures[i]) continue;
    SetTexture(i, texture);
    return;
  }
}

void GWFixedMaterial::SetTexture(int layer, GWTexture* texture) {
  if (layer < 0 || layer >= kLayers) return;
  // Referencing first matters when the same texture is set again: releasing first could destroy it
  // before it is stored.
  if (texture) texture->AddRef();
  GWTexture* old = textures[layer];
  textures[layer] = texture;
  GWRef::Release(old);
}

void GWFixedMaterial::GetDiffuseColour(float out[4]) const {
  for (int i = 0; i < 4; ++i) out[i] = diffuseColour.GetFloat(i);
}

void GWFixedMaterial::SetDiffuseColour(float r, float g, float b, float a) {
  diffuseColour.SetFloat(0, r);
  diffuseColour.SetFloat(1, g);
  diffuseColour.SetFloat(2, b);
  diffuseColour.SetFloat(3, a);
}

}  // namespace GlimmerwickGfx
