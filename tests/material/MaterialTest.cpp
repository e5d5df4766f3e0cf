// Fixed materials without GL: transparency, the texture layers, the three parameters and
// their animations, lookups by name, cloning and release; the raster-state defaults; the
// inert shader material.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/gfx/GWAnimationParam.h"
#include "engine/gfx/GWAnimationSetData.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWShaderMaterial.h"
#include "engine/gfx/GWTexture.h"
#include "tests/material/ParamAnimation.h"

using namespace GlimmerwickGfx;

namespace {

// Builds fixed materials, mostly on the stack, and checks them through their public fields and the
// reference counts of what they hold. A texture or entry made here starts with one reference that
// belongs to the test, so a count of 2 means the material holds one as well. Animations are
// attached through SetAnimationSet on the material or on one parameter, and their output shows
// only after ApplyAnimation, which also derives the diffuse alpha and the additive flag. Tests
// therefore attach, apply, read, and at the end release their own references.
GWTexture* NamedTexture(const char* name) {
  GWTexture* t = new GWTexture();
  t->name = name;
  return t;
}

}  // namespace

TEST(FixedMaterial, TransparencyByFlagsAndAlpha) {
  const struct {
    uint32_t flags;
    float alpha;
    bool transparent;
  } kCases[] = {
      {0, 1.0f, false},                                            // a new material
      {0, 0.999f, true},                                           // any alpha below 1
      {GW_MATERIAL_TRANSPARENT, 1.0f, true},                       // always transparent
      {GW_MATERIAL_OPAQUE, 0.2f, false},                           // always opaque wins over alpha
      {GW_MATERIAL_OPAQUE | GW_MATERIAL_TRANSPARENT, 0.2f, false}  // and over 0x1
  };
  for (const auto& c : kCases) {
    GWFixedMaterial m;
    m.materialFlags = c.flags;
    // The alpha goes straight into the diffuse colour. Opacity keeps its default and plays no
    // part, because ApplyAnimation is not called here.
    m.SetDiffuseColour(1, 1, 1, c.alpha);
    EXPECT_EQ(m.IsTransparent(), c.transparent) << "flags " << c.flags << " alpha " << c.alpha;
  }
}

TEST(FixedMaterial, NewMaterialHasTheDefaults) {
  GWFixedMaterial m;
  EXPECT_EQ(m.typeId, GW_TYPE_FIXED_MATERIAL);
  EXPECT_EQ(m.materialFlags, 0u);
  EXPECT_FALSE(m.IsTransparent());
  EXPECT_EQ(m.currentLayer, 0);
  EXPECT_EQ(m.additive.name, "additive");
  EXPECT_EQ(m.additive.value.kind, GW_VALUE_NONE);
  EXPECT_EQ(m.additive.value.words[0], 0u);
  EXPECT_EQ(m.diffuseColour.value.kind, GW_VALUE_VECTOR4);
  // White with alpha 1 agrees with the default opacity of 1, so a first ApplyAnimation leaves a
  // new material opaque.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(m.diffuseColour.GetFloat(i), 1.0f);
  EXPECT_EQ(m.opacity.value.kind, GW_VALUE_FLOAT);
  EXPECT_EQ(m.opacity.GetFloat(), 1.0f);
  EXPECT_EQ(m.sortBias, 0.0f);
  EXPECT_EQ(m.polygonOffsetFactor, 0.0f);
  EXPECT_EQ(m.polygonOffsetUnits, 0.0f);
}

TEST(FixedMaterial, OpacityBecomesTheAlphaOnApplyAnimation) {
  GWFixedMaterial m;
  m.SetDiffuseColour(0.2f, 0.4f, 0.6f, 1.0f);
  m.opacity.SetFloat(0, 0.5f);
  m.diffuseColour.value.kind = GW_VALUE_VECTOR3;  // an animation may have left another kind
  // Setting the opacity alone changes nothing: the diffuse alpha is still 1 until ApplyAnimation
  // copies the 0.5 over it.
  EXPECT_FALSE(m.IsTransparent());
  EXPECT_TRUE(m.ApplyAnimation(0, false));
  // The kind has to go back to four components, since the alpha is the fourth. Red keeps its 0.2,
  // so only the alpha is overwritten.
  EXPECT_EQ(m.diffuseColour.value.kind, GW_VALUE_VECTOR4);
  EXPECT_EQ(m.diffuseColour.GetFloat(3), 0.5f);
  EXPECT_EQ(m.diffuseColour.GetFloat(0), 0.2f);
  EXPECT_TRUE(m.IsTransparent());
}

TEST(FixedMaterial, OpacityAnimationDrivesTheAlpha) {
  GWFixedMaterial m;
  // The animation names its target "opacityValue", while the parameter it drives is called
  // "opacity".
  ParamAnimation* animation = ParamAnimation::Float("opacityValue", 0.5f);
  GWAnimationSetData* entry = ParamAnimation::Entry(animation);
  m.SetAnimationSet(entry, 1.0f, 0);
  EXPECT_EQ(m.opacity.entry, entry);
  EXPECT_EQ(m.diffuseColour.entry, nullptr);
  m.ApplyAnimation(250, false);
  // The time given to ApplyAnimation reaches the animation unchanged.
  EXPECT_EQ(animation->lastTime, 250u);
  EXPECT_EQ(m.opacity.GetFloat(), 0.5f);
  EXPECT_EQ(m.diffuseColour.GetFloat(3), 0.5f);
  EXPECT_TRUE(m.IsTransparent());
  // This drops only the test's reference. The material still holds its own, so the entry lives
  // until m is destroyed at the end of the test.
  GWRef::Release(entry);
}

TEST(FixedMaterial, AnimationsAreRoutedByTargetNameAndHeldUntilDetached) {
  GWFixedMaterial m;
  ParamAnimation* opacity = ParamAnimation::Float("opacityValue", 0.25f);
  ParamAnimation* colour = ParamAnimation::Colour("diffuseColour", 1, 0, 0, 1);
  ParamAnimation* other = ParamAnimation::Float("opacity", 0.1f);  // only "opacityValue" is routed
  GWAnimationSetData* eOpacity = ParamAnimation::Entry(opacity);
  GWAnimationSetData* eColour = ParamAnimation::Entry(colour);
  GWAnimationSetData* eOther = ParamAnimation::Entry(other);
  // An animation of another type, which SetAnimationSet must pass over without attaching it or
  // taking a reference.
  GWAnimation* trs = new GWAnimation(GW_TYPE_ANIMATION_TRS);
  GWAnimationSetData* eTrs = new GWAnimationSetData();
  eTrs->animation = trs;

  m.SetAnimationSet(eOpacity, 1.0f, 0);
  m.SetAnimationSet(eColour, 1.0f, 0);
  m.SetAnimationSet(eOther, 1.0f, 0);
  m.SetAnimationSet(eTrs, 1.0f, 0);
  EXPECT_EQ(m.opacity.entry, eOpacity);
  EXPECT_EQ(m.diffuseColour.entry, eColour);
  EXPECT_EQ(m.additive.entry, nullptr);
  // One reference on each attached entry and on its animation; none on the others.
  EXPECT_EQ(eOpacity->referenceCount, 2);
  // One reference comes from the entry and one from the material's parameter, so the animation is
  // held directly as well as through its entry.
  EXPECT_EQ(opacity->referenceCount, 2);
  EXPECT_EQ(eColour->referenceCount, 2);
  EXPECT_EQ(eOther->referenceCount, 1);
  EXPECT_EQ(eTrs->referenceCount, 1);

  m.ApplyAnimation(0, false);
  // The colour's alpha is the opacity's, whatever the colour animation gave.
  EXPECT_EQ(m.diffuseColour.GetFloat(0), 1.0f);
  EXPECT_EQ(m.diffuseColour.GetFloat(1), 0.0f);
  // The colour animation gives alpha 1 and the opacity animation 0.25. Reading 0.25 shows that the
  // opacity is written over the colour's alpha after the colour has its new value.
  EXPECT_EQ(m.diffuseColour.GetFloat(3), 0.25f);

  // A null entry detaches both animated parameters in one call, whatever target each was routed
  // by.
  m.SetAnimationSet(nullptr, 0.0f, 0);
  EXPECT_EQ(m.opacity.entry, nullptr);
  EXPECT_EQ(m.diffuseColour.entry, nullptr);
  EXPECT_EQ(eOpacity->referenceCount, 1);
  EXPECT_EQ(opacity->referenceCount, 1);
  EXPECT_EQ(eColour->referenceCount, 1);
  // The list needs one element type, hence the casts to GWRef. Each entry is down to the test's
  // own reference here, attached earlier or not.
  for (GWRef* e : {static_cast<GWRef*>(eOpacity), static_cast<GWRef*>(eColour), static_cast<GWRef*>(eOther),
                   static_cast<GWRef*>(eTrs)})
    GWRef::Release(e);
}

TEST(FixedMaterial, AnimatedAdditiveSwitchesFlag0x2) {
  GWFixedMaterial m;
  m.materialFlags = GW_MATERIAL_ADDITIVE;
  // Not animated: the flag stays as the file set it.
  m.ApplyAnimation(0, false);
  EXPECT_EQ(m.materialFlags, GW_MATERIAL_ADDITIVE);

  // Bound by name, as an animation set does.
  GWParameter* additive = static_cast<GWParameter*>(m.FindChild("additive", GW_TYPE_PARAMETER));
  // The lookup must return the member itself and not a copy, or binding an animation to it would
  // not affect this material.
  ASSERT_EQ(additive, &m.additive);
  ParamAnimation* animation = ParamAnimation::Byte("additive", 0);
  GWAnimationSetData* entry = ParamAnimation::Entry(animation);
  additive->SetAnimationSet(entry, 1.0f, 0);
  m.ApplyAnimation(0, false);
  // An animated value of 0 clears the flag that was set at the start.
  EXPECT_EQ(m.materialFlags, 0u);
  // The same animation stays bound and only its output changes, so the next ApplyAnimation has to
  // read it afresh and set the flag again.
  animation->output.words[0] = 1;
  m.ApplyAnimation(10, false);
  EXPECT_EQ(m.materialFlags, GW_MATERIAL_ADDITIVE);
  GWRef::Release(entry);
}

TEST(FixedMaterial, AddTextureFillsTheFirstFreeLayerAndDropsTheFifth) {
  GWFixedMaterial* m = new GWFixedMaterial();
  GWTexture* t[5];
  for (int i = 0; i < 5; ++i) t[i] = NamedTexture(("t" + std::to_string(i)).c_str());
  // Five textures meet four layers: t0 to t3 take layers 0 to 3, and t4 finds none free, so no
  // reference is taken on it.
  for (GWTexture* texture : t) m->AddTexture(texture);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(m->textures[i], t[i]);
    EXPECT_EQ(t[i]->referenceCount, 2);
  }
  EXPECT_EQ(t[4]->referenceCount, 1);

  // A layer emptied again is the first free one.
  m->SetTexture(1, nullptr);
  EXPECT_EQ(t[1]->referenceCount, 1);
  // Layers 0, 2 and 3 are still full, so t4 now goes into the gap at 1.
  m->AddTexture(t[4]);
  EXPECT_EQ(m->textures[1], t[4]);

  // Releasing the material releases its layers.
  GWRef::Release(m);
  // t0, t2, t3 and t4 fall from 2 to 1 with their layers; t1 was already at 1 since its layer was
  // emptied. The count is read before Release gives up the last reference.
  for (GWTexture* texture : t) {
    EXPECT_EQ(texture->referenceCount, 1);
    GWRef::Release(texture);
  }
}

TEST(FixedMaterial, SetTextureThroughTheBaseAndReplacingALayer) {
  GWFixedMaterial m;
  GWTexture* a = NamedTexture("a");
  GWTexture* b = NamedTexture("b");
  GWMaterial* base = &m;
  // Called through the base pointer, so the call has to dispatch to the fixed material's own
  // layers.
  base->SetTexture(2, a);
  EXPECT_EQ(m.textures[2], a);
  // Setting the texture a layer already holds keeps it alive.
  m.SetTexture(2, a);
  // Still the test's reference and the layer's: setting the same texture again neither adds a
  // reference nor loses one.
  EXPECT_EQ(a->referenceCount, 2);
  m.SetTexture(2, b);
  EXPECT_EQ(a->referenceCount, 1);
  EXPECT_EQ(b->referenceCount, 2);
  m.SetTexture(4, a);  // no such layer
  // Indices run from 0 to 3. Either side of that the call is ignored, and the count of a stays at
  // 1 because no reference is taken.
  m.SetTexture(-1, a);
  EXPECT_EQ(a->referenceCount, 1);
  // CurrentTexture reads the layer that currentLayer selects, here the one holding b.
  m.currentLayer = 2;
  EXPECT_EQ(m.CurrentTexture(), b);
  // Emptying the layer gives back its reference on b, leaving the test's as the last one.
  m.SetTexture(2, nullptr);
  GWRef::Release(a);
  GWRef::Release(b);

  // A shader material has no layers.
  GWShaderMaterial shader;
  GWTexture* c = NamedTexture("c");
  static_cast<GWMaterial*>(&shader)->SetTexture(0, c);
  // The call is accepted on any material, but here it stores nothing, so the count stays at 1.
  EXPECT_EQ(c->referenceCount, 1);
  GWRef::Release(c);
}

TEST(FixedMaterial, FindChildLooksForParametersAndTexturesByTypeId) {
  GWFixedMaterial m;
  m.name = "stone";
  GWTexture* t = NamedTexture("stone_diffuse");
  m.SetTexture(3, t);
  // The layer now holds the only reference. The pointer t remains usable for the comparisons below
  // because m keeps the texture alive.
  GWRef::Release(t);
  // Textures for 0 and above 4; parameters for 0 and above 3.
  EXPECT_EQ(m.FindChild("stone_diffuse", GW_TYPE_TEXTURE), t);
  EXPECT_EQ(m.FindChild("stone_diffuse", GW_TYPE_ANY), t);
  // The name matches, but this type id is above the limit for parameters and not above the one for
  // textures, so the layers are not searched.
  EXPECT_EQ(m.FindChild("stone_diffuse", GW_TYPE_PARAMETER), nullptr);
  EXPECT_EQ(m.FindChild("opacity", GW_TYPE_PARAMETER), &m.opacity);
  EXPECT_EQ(m.FindChild("diffuseColour", GW_TYPE_ANY), &m.diffuseColour);
  EXPECT_EQ(m.FindChild("opacity", GW_TYPE_SHADER_MATERIAL), nullptr);
  // The type id acts as a threshold and not as an exact match: asking for an animation set still
  // returns a parameter.
  EXPECT_EQ(m.FindChild("opacity", GW_TYPE_ANIMATION_SET), &m.opacity);
  // The material itself is not among its children.
  EXPECT_EQ(m.FindChild("stone", GW_TYPE_FIXED_MATERIAL), nullptr);
  EXPECT_EQ(m.FindChild("stone", GW_TYPE_ANY), nullptr);
  EXPECT_EQ(m.FindChild(nullptr, GW_TYPE_ANY), nullptr);
}

TEST(FixedMaterial, GetParameterKnowsOnlyTheThreeNames) {
  GWFixedMaterial m;
  EXPECT_EQ(m.GetParameter("diffuseColour"), &m.diffuseColour);
  EXPECT_EQ(m.GetParameter("opacity"), &m.opacity);
  EXPECT_EQ(m.GetParameter("additive"), &m.additive);
  // "opacityValue" is the target name animations use, not a parameter name. The next line shows
  // that case matters.
  EXPECT_EQ(m.GetParameter("opacityValue"), nullptr);
  EXPECT_EQ(m.GetParameter("Opacity"), nullptr);
  EXPECT_EQ(m.GetParameter(nullptr), nullptr);
}

TEST(FixedMaterial, CopyFromSharesTexturesAndCopiesParametersFlagsAndOffset) {
  GWFixedMaterial source;
  source.name = "source";
  GWTexture* t = NamedTexture("t");
  source.SetTexture(1, t);
  source.materialFlags = GW_MATERIAL_TWO_SIDED | GW_MATERIAL_POLYGON_OFFSET;
  source.polygonOffsetFactor = -1.0f;
  source.polygonOffsetUnits = -2.0f;
  source.sortBias = 7.0f;
  source.currentLayer = 1;
  source.SetDiffuseColour(0.1f, 0.2f, 0.3f, 0.4f);
  source.opacity.SetFloat(0, 0.4f);
  // Renamed so the copy can be told from a default parameter, which would still be called
  // "opacity".
  source.opacity.name = "renamedOpacity";
  ParamAnimation* animation = ParamAnimation::Float("opacityValue", 0.75f);
  GWAnimationSetData* entry = ParamAnimation::Entry(animation);
  // Routing goes by the animation's target name, so the entry still reaches the opacity after its
  // parameter was renamed.
  source.SetAnimationSet(entry, 1.0f, 0);

  GWFixedMaterial copy;
  copy.CopyFrom(&source, nullptr, nullptr);
  EXPECT_EQ(copy.textures[1], t);
  // Three references: the test's, the source's layer and the copy's layer. The texture is shared,
  // not duplicated.
  EXPECT_EQ(t->referenceCount, 3);
  EXPECT_EQ(copy.materialFlags, source.materialFlags);
  EXPECT_EQ(copy.polygonOffsetFactor, -1.0f);
  EXPECT_EQ(copy.polygonOffsetUnits, -2.0f);
  EXPECT_EQ(copy.diffuseColour.GetFloat(2), 0.3f);
  // The copy takes the stored value 0.4. The attached animation would give 0.75, but
  // ApplyAnimation has not run.
  EXPECT_EQ(copy.opacity.GetFloat(), 0.4f);
  EXPECT_EQ(copy.opacity.name, "renamedOpacity");
  // The copy holds the entry with its own reference.
  EXPECT_EQ(copy.opacity.entry, entry);
  EXPECT_EQ(entry->referenceCount, 3);
  // Not copied: the sort bias, the current layer, and the name (options say so).
  EXPECT_EQ(copy.sortBias, 0.0f);
  EXPECT_EQ(copy.currentLayer, 0);
  EXPECT_EQ(copy.name, "");

  // Copying from another kind only copies the entity part.
  GWShaderMaterial shader;
  GWFixedMaterial fromShader;
  fromShader.CopyFrom(&shader, nullptr, nullptr);
  EXPECT_EQ(fromShader.materialFlags, 0u);

  // Both materials still hold the entry and the texture, and let go of them when they are
  // destroyed at the end of the test.
  GWRef::Release(entry);
  GWRef::Release(t);
}

TEST(FixedMaterial, DestructionDetachesAnimationsAndReleasesTextures) {
  // On the heap, so that the Release below destroys it while the test can still read the counts.
  GWFixedMaterial* m = new GWFixedMaterial();
  GWTexture* t = NamedTexture("t");
  m->AddTexture(t);
  ParamAnimation* animation = ParamAnimation::Float("opacityValue", 0.5f);
  GWAnimationSetData* entry = ParamAnimation::Entry(animation);
  m->SetAnimationSet(entry, 1.0f, 0);
  // Bound by name to "additive" too, as an animation set may do.
  m->additive.SetAnimationSet(entry, 1.0f, 0);
  // One reference for the test and one for each of the two parameters bound to the entry.
  EXPECT_EQ(entry->referenceCount, 3);
  GWRef::Release(m);
  // Down from 3 to 1: both parameters have detached, not only the one the material routes by
  // target name.
  EXPECT_EQ(entry->referenceCount, 1);
  // What remains is the entry's reference on its animation.
  EXPECT_EQ(animation->referenceCount, 1);
  EXPECT_EQ(t->referenceCount, 1);
  GWRef::Release(entry);
  GWRef::Release(t);
}

TEST(ShaderMaterial, IsNeverTransparent) {
  GWShaderMaterial m;
  EXPECT_EQ(m.typeId, GW_TYPE_SHADER_MATERIAL);
  EXPECT_FALSE(m.IsTransparent());
  EXPECT_EQ(m.sortBias, 0.0f);
}

TEST(RasterState, Defaults) {
  GWRasterState s;
  EXPECT_EQ(s.alphaFunc, static_cast<uint32_t>(GL_ALWAYS));
  EXPECT_EQ(s.alphaRef, 0.0f);
  // One and zero replace the destination with the source, so turning blending on without setting
  // factors leaves the picture as it would be unblended.
  EXPECT_EQ(s.blendSource, static_cast<uint32_t>(GL_ONE));
  EXPECT_EQ(s.blendDestination, static_cast<uint32_t>(GL_ZERO));
  EXPECT_EQ(s.blendSourceAlpha, static_cast<uint32_t>(GL_ONE));
  EXPECT_EQ(s.blendDestinationAlpha, static_cast<uint32_t>(GL_ZERO));
  // Equal depth passes too, so a second pass over the same geometry is not rejected.
  EXPECT_EQ(s.depthFunc, static_cast<uint32_t>(GL_LEQUAL));
  EXPECT_EQ(s.cullFace, static_cast<uint32_t>(GL_BACK));
  EXPECT_EQ(s.frontFace, static_cast<uint32_t>(GL_CCW));
  EXPECT_EQ(s.polygonOffsetFactor, 0.0f);
  EXPECT_EQ(s.polygonOffsetUnits, 0.0f);
  const uint8_t mask[4] = {1, 1, 1, 1};
  EXPECT_EQ(std::memcmp(s.colourMask, mask, 4), 0);
  // Switches: alpha test, blending, depth test, depth writes, culling, polygon offset,
  // normalising, lighting, picking.
  const uint8_t got[] = {s.alphaTest,     s.blend,     s.depthTest, s.depthWrite, s.culling,
                         s.polygonOffset, s.normalise, s.lighting,  s.picking};
  // Matched by position with the list above: depth test, depth writes and lighting start on, the
  // other six off. A switch added to one array needs its value at the same place in the other.
  const uint8_t want[] = {0, 0, 1, 1, 0, 0, 0, 1, 0};
  EXPECT_EQ(std::memcmp(got, want, sizeof got), 0);
  EXPECT_EQ(s.setMask, 0u);
}
