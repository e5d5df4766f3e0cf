// Sprites and text panels as objects: when a text asks for a new layout, cloning (with a
// material of the clone's own), lookups, the draw order screens sort by, and template
// clones taking their placement's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/gfx/CloneTemplateNode.h"
#include "engine/gfx/GWCloneOptions.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWFont.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "tests/text/TextTestLoader.h"

using namespace GlimmerwickGfx;

namespace {

// Fixture for tests that make reference-counted objects with new. A new object starts with one
// reference, which Keep hands to the fixture, so a test never releases it itself and the counts
// checked below include that one.
class Objects : public testing::Test {
 protected:
  void TearDown() override {
    // Released newest first. The renderer goes last because new sprites and panels start out
    // holding its spriteMaterial, so they must let go of it before it is destroyed.
    for (auto it = held.rbegin(); it != held.rend(); ++it) GWRef::Release(*it);
    held.clear();
    GWRenderer::DestroyInstance();
  }
  // Takes over the caller's reference without adding one, and returns the same pointer with its
  // own type so that it can wrap a new expression.
  template <typename T>
  T* Keep(T* object) {
    held.push_back(object);
    return object;
  }
  std::vector<GWRef*> held;
};

// Tests the layout bit alone, so alignment bits in the same word do not affect the answer.
bool NeedsLayout(const GWTextPanel2D* p) { return (p->panelFlags & GW_PANEL_LAYOUT) != 0; }

}  // namespace

TEST_F(Objects, SetTextAsksForALayoutOnlyWhenTheTextChanges) {
  GWTextPanel2D* p = Keep(new GWTextPanel2D());
  EXPECT_EQ(p->GetText(), nullptr);
  EXPECT_EQ(p->scale, 1.0f);
  EXPECT_EQ(p->panelFlags, 0u);
  EXPECT_EQ(p->material, GWRenderer::Instance()->spriteMaterial);
  // The rows run in order on one panel, so each starts from the text and buffer the row before it
  // left. Capacity counts the closing zero: "Hello" needs 5 + 1 = 6, "Hi" stays in those 6, and
  // "Goodbye" grows the buffer to 8.
  struct Step {
    const char* text;
    bool force;
    bool layout;  // the flag after the call, cleared before each
    uint32_t capacity;
  } steps[] = {
      {"Hello", false, true, 6},   // the buffer grows
      {"Hello", false, false, 6},  // same text, room enough
      {"Hello", true, true, 6},    // forced
      {"Jelly", false, true, 6},   // another text of the same length
      {"Hi", false, true, 6},      // shorter: the buffer is kept
      {"Hi", false, false, 6},    {"Goodbye", false, true, 8},
  };
  for (const Step& s : steps) {
    p->panelFlags = 0;
    p->SetText(s.text, s.force);
    EXPECT_EQ(NeedsLayout(p), s.layout) << s.text;
    EXPECT_STREQ(p->GetText(), s.text);
    EXPECT_EQ(p->ownTextCapacity, s.capacity) << s.text;
  }
  // A text from inside the own buffer.
  p->SetText(p->ownText + 4);
  // The argument pointed at index 4 of "Goodbye", inside the buffer being written. SetText must
  // therefore cope with a source that overlaps its destination, and must not free or overwrite the
  // buffer before reading from it.
  EXPECT_STREQ(p->GetText(), "bye");
}

TEST_F(Objects, SetTextRefAsksForALayoutForAnotherReferenceOrWhenForced) {
  GWTextPanel2D* p = Keep(new GWTextPanel2D());
  static const char kFirst[] = "first";
  // Two named arrays have different addresses even when their contents match, so this separates a
  // comparison of pointers from a comparison of characters.
  static const char kSecond[] = "first";  // equal text, another string
  p->SetText("own");
  p->SetTextRef(kFirst);
  // The panel had its own copy of "own". Taking a reference gives that buffer up, so only one
  // source of text is left.
  EXPECT_EQ(p->ownText, nullptr);
  EXPECT_EQ(p->ownTextCapacity, 0u);
  // Compares addresses: the panel shows the caller's array itself, which therefore has to outlive
  // its use by the panel.
  EXPECT_EQ(p->GetText(), kFirst);
  EXPECT_TRUE(NeedsLayout(p));
  p->panelFlags = 0;
  p->SetTextRef(kFirst);
  EXPECT_FALSE(NeedsLayout(p));
  p->SetTextRef(kFirst, true);
  EXPECT_TRUE(NeedsLayout(p));
  p->panelFlags = 0;
  p->SetTextRef(kSecond);
  EXPECT_TRUE(NeedsLayout(p));
  // SetText drops the reference; no text only drops it.
  p->SetText(nullptr);
  EXPECT_EQ(p->GetText(), nullptr);
  p->SetTextRef(kFirst);
  p->SetText("mine");
  EXPECT_STREQ(p->GetText(), "mine");
  // The reference has to be cleared here, so that the panel is not left with two sources of text.
  EXPECT_EQ(p->textReference, nullptr);
}

TEST_F(Objects, FontAndReset) {
  GWTextPanel2D* p = Keep(new GWTextPanel2D());
  GWFont* font = Keep(new GWFont());
  p->SetFont(font);
  // One reference is the fixture's and the other the panel's.
  EXPECT_EQ(font->referenceCount, 2);
  EXPECT_TRUE(NeedsLayout(p));
  // Overwrites the whole word, which clears the layout request from the first SetFont and leaves
  // alignment bits for Reset to remove. Setting the same font again must not ask for a layout.
  p->panelFlags = GW_PANEL_RIGHT | GW_PANEL_BOTTOM;
  p->SetFont(font);
  EXPECT_FALSE(NeedsLayout(p));
  p->scale = 10.0f;
  p->blockWidth = 5.0f;
  p->blockHeight = 6.0f;
  p->name = "Label";
  p->SetText("kept");
  // Reset drops the font with its reference, the alignment, the scale and the block size, and asks
  // for a new layout. The name and the text survive.
  p->Reset();
  EXPECT_EQ(p->font, nullptr);
  EXPECT_EQ(font->referenceCount, 1);
  EXPECT_EQ(p->panelFlags, GW_PANEL_LAYOUT);
  EXPECT_EQ(p->scale, 1.0f);
  EXPECT_EQ(p->blockWidth, 0.0f);
  EXPECT_EQ(p->blockHeight, 0.0f);
  EXPECT_EQ(p->name, "Label");
  EXPECT_STREQ(p->GetText(), "kept");
}

TEST_F(Objects, PanelCopyTakesTextFontFlagsAndScale) {
  TextTest::TextTestLoader loader;
  GWFont* font = Keep(new GWFont());
  GWTextPanel2D* source = Keep(new GWTextPanel2D());
  source->halfWidth = 100.0f;
  source->halfHeight = 20.0f;
  source->uv[2][0] = 0.5f;
  source->offsetX = 3.0f;
  source->spriteFlags = GW_SPRITE_CLIP_TO_PARENT;
  source->SetText("Ready");
  source->SetFont(font);
  // Assigned after SetText and SetFont, so the source no longer has the layout bit. The one
  // expected in the copy must come from CopyFrom itself.
  source->panelFlags = GW_PANEL_CENTRED | GW_PANEL_VERTICAL_CENTRE;
  source->scale = 10.0f;

  GWTextPanel2D* copy = Keep(new GWTextPanel2D());
  copy->CopyFrom(source, nullptr, &loader);
  EXPECT_STREQ(copy->GetText(), "Ready");
  // The copy has a buffer of its own, so changing or freeing one panel's text leaves the other's
  // alone.
  EXPECT_NE(copy->ownText, source->ownText);
  EXPECT_EQ(copy->font, font);
  EXPECT_EQ(copy->panelFlags, GW_PANEL_CENTRED | GW_PANEL_VERTICAL_CENTRE | GW_PANEL_LAYOUT);
  EXPECT_EQ(copy->scale, 10.0f);
  EXPECT_EQ(copy->halfWidth, 100.0f);
  EXPECT_EQ(copy->halfHeight, 20.0f);
  EXPECT_EQ(copy->uv[2][0], 0.5f);
  EXPECT_EQ(copy->offsetX, 3.0f);
  EXPECT_EQ(copy->spriteFlags, GW_SPRITE_CLIP_TO_PARENT);
  EXPECT_EQ(copy->material, source->material);

  // A source showing a referenced text gives a fresh copy no text; a copy that shows a
  // reference takes the source's.
  static const char kRef[] = "db text";
  source->SetTextRef(kRef);
  GWTextPanel2D* fresh = Keep(new GWTextPanel2D());
  fresh->CopyFrom(source, nullptr, &loader);
  EXPECT_EQ(fresh->GetText(), nullptr);
  static const char kOther[] = "other";
  GWTextPanel2D* referencing = Keep(new GWTextPanel2D());
  referencing->SetTextRef(kOther);
  referencing->CopyFrom(source, nullptr, &loader);
  // An address again: the copy now points at the same array as the source, not at a duplicate of
  // it.
  EXPECT_EQ(referencing->GetText(), kRef);
}

TEST_F(Objects, HealthBarCloneGetsAMaterialOfItsOwn) {
  TextTest::TextTestLoader loader;
  GWFixedMaterial* shared = Keep(new GWFixedMaterial());
  shared->name = "BarMat";
  shared->SetDiffuseColour(0.2f, 0.4f, 0.6f, 1.0f);
  GWSprite2D* bar = Keep(new GWSprite2D());
  bar->SetMaterial(shared);

  GWCloneOptions own;
  own.words[GW_CLONE_WORD_SPRITE] = GW_CLONE_OWN_MATERIAL;
  GWSprite2D* a = Keep(new GWSprite2D());
  a->CopyFrom(bar, &own, &loader);
  GWSprite2D* b = Keep(new GWSprite2D());
  b->CopyFrom(bar, &own, &loader);
  ASSERT_NE(a->material, nullptr);
  EXPECT_EQ(a->material->name, "HP_Mat");
  // Two clones lead to two creations under one name, so the second clone does not pick up the
  // first one's material by looking the name up.
  EXPECT_EQ(loader.created, (std::vector<std::string>{"2 HP_Mat", "2 HP_Mat"}));
  EXPECT_NE(a->material, shared);
  EXPECT_NE(a->material, b->material);
  a->material->SetDiffuseColour(1.0f, 0.0f, 0.0f, 1.0f);
  float c[4];
  shared->GetDiffuseColour(c);
  EXPECT_EQ(c[0], 0.2f);
  b->material->GetDiffuseColour(c);
  EXPECT_EQ(c[0], 1.0f);  // copied from the default sprite material the fresh clone held
  EXPECT_NE(b->material, GWRenderer::Instance()->spriteMaterial);

  // Without the option the copy shares; without a loader it still gets one of its own.
  GWSprite2D* plain = Keep(new GWSprite2D());
  plain->CopyFrom(bar, nullptr, &loader);
  EXPECT_EQ(plain->material, shared);
  GWSprite2D* loose = Keep(new GWSprite2D());
  loose->CopyFrom(bar, &own, nullptr);
  EXPECT_EQ(loose->material->name, "HP_Mat");
  // With no loader to hold the material as well, the sprite's reference is the only one.
  EXPECT_EQ(loose->material->referenceCount, 1);
  EXPECT_NE(loose->material, shared);
  // Clearing the loader's lists leaves the clones' materials alive (they hold them).
  GWFixedMaterial* aMaterial = a->material;
  EXPECT_EQ(aMaterial->referenceCount, 2);
}

namespace {
// Records the animation calls a sprite passes on.
class ProbeMaterial : public GWFixedMaterial {
 public:
  void SetAnimationSet(GWAnimationSetData* entry, float weight, uint32_t flags) override {
    calls.push_back("set " + std::to_string(entry != nullptr) + " " + std::to_string(weight) + " " +
                    std::to_string(flags));
  }
  bool ApplyAnimation(uint32_t time, bool flag) override {
    calls.push_back("apply " + std::to_string(time) + " " + std::to_string(flag));
    // Returns false on purpose: the sprite's ApplyAnimation is expected to return true all the
    // same, so its result does not simply repeat the material's.
    return false;
  }
  std::vector<std::string> calls;
};
}  // namespace

TEST_F(Objects, AnimationCallsReachTheMaterialToo) {
  ProbeMaterial* m = Keep(new ProbeMaterial());
  GWSprite2D* s = Keep(new GWSprite2D());
  s->SetMaterial(m);
  s->SetAnimationSet(nullptr, 0.5f, 3);
  EXPECT_TRUE(s->ApplyAnimation(1200, true));
  // std::to_string writes a float with six decimals and a bool as 0 or 1, which gives "0.500000"
  // and the final "1". The null entry is recorded as 0.
  EXPECT_EQ(m->calls, (std::vector<std::string>{"set 0 0.500000 3", "apply 1200 1"}));
  // Without a material there is nothing to pass the call on to, and the sprite must still return
  // true.
  s->SetMaterial(nullptr);
  EXPECT_TRUE(s->ApplyAnimation(1300, false));
}

TEST_F(Objects, FindChildFindsTheSpriteItsMaterialAndChildren) {
  GWFixedMaterial* m = Keep(new GWFixedMaterial());
  m->name = "ButtonMat";
  GWSprite2D* s = Keep(new GWSprite2D());
  s->name = "Button";
  s->SetMaterial(m);
  GWTextPanel2D* label = Keep(new GWTextPanel2D());
  // Parent and child share a name, so only the requested type decides which of them FindChild
  // returns.
  label->name = "Button";
  GWRef::AddChild(s, label);
  EXPECT_EQ(s->FindChild("Button", GW_TYPE_SPRITE_2D), s);
  EXPECT_EQ(s->FindChild("Button", GW_TYPE_TEXT_PANEL_2D), label);
  EXPECT_EQ(s->FindChild("ButtonMat", GW_TYPE_ANY_MATERIAL), m);
  // The sprite gives out its material only for the any-material type. Asking for the fixed type
  // finds nothing, although the object is a GWFixedMaterial.
  EXPECT_EQ(s->FindChild("ButtonMat", GW_TYPE_FIXED_MATERIAL), nullptr);
  EXPECT_EQ(s->FindChild("Other", GW_TYPE_ANY_MATERIAL), nullptr);
  EXPECT_EQ(s->FindChild(nullptr, GW_TYPE_SPRITE_2D), nullptr);
  GWRef::RemoveChild(s, label);
}

TEST_F(Objects, DrawOrderIsAStrictWeakOrderDeepestFirstUnmaterialledLast) {
  // Builds a sprite whose sort depth is the world matrix's y translation plus the material's
  // sortBias.
  auto sprite = [&](float y, float bias, bool material) {
    GWSprite2D* s = Keep(new GWSprite2D());
    s->worldMatrix.m[13] = y;
    if (material) {
      GWFixedMaterial* m = Keep(new GWFixedMaterial());
      m->sortBias = bias;
      s->SetMaterial(m);
    } else {
      // Needed because a new sprite already holds the renderer's default material.
      s->SetMaterial(nullptr);
    }
    return s;
  };
  GWSprite2D* near = sprite(1.0f, 0.0f, true);
  GWSprite2D* biased = sprite(1.0f, 5.0f, true);  // depth 6
  GWSprite2D* deep = sprite(3.0f, 0.0f, true);
  // The heights of 100 and -100 would put these two first and last if depth counted without a
  // material. They must instead tie with each other, behind the rest.
  GWSprite2D* bare1 = sprite(100.0f, 0.0f, false);
  GWSprite2D* bare2 = sprite(-100.0f, 0.0f, false);
  GWTextPanel2D* text = Keep(new GWTextPanel2D());
  text->worldMatrix.m[13] = 2.0f;
  std::vector<GWRef*> all = {bare1, near, text, bare2, deep, biased};
  // Irreflexive, asymmetric and transitive, with incomparability transitive too.
  for (GWRef* a : all) {
    EXPECT_FALSE(GWSprite2D::DrawOrderLess(a, a));
    for (GWRef* b : all) {
      if (GWSprite2D::DrawOrderLess(a, b)) {
        EXPECT_FALSE(GWSprite2D::DrawOrderLess(b, a));
      }
      for (GWRef* c : all) {
        const auto less = GWSprite2D::DrawOrderLess;
        if (less(a, b) && less(b, c)) {
          EXPECT_TRUE(less(a, c));
        }
        // Two objects are equivalent when neither sorts before the other, and that relation must
        // carry over from a-b and b-c to a-c.
        const bool ab = !less(a, b) && !less(b, a), bc = !less(b, c) && !less(c, b);
        if (ab && bc) {
          EXPECT_TRUE(!less(a, c) && !less(c, a));
        }
      }
    }
  }
  std::stable_sort(all.begin(), all.end(), GWSprite2D::DrawOrderLess);
  // Depths run 6, 3, 2, 1, then the two without material. Those tie, so the stable sort keeps them
  // in their input order, bare1 before bare2.
  EXPECT_EQ(all, (std::vector<GWRef*>{biased, deep, text, near, bare1, bare2}));
}

TEST_F(Objects, TemplateCloneTakesItsPlacementsSize) {
  TextTest::TextTestLoader loader;
  GWSprite2D* templ = Keep(new GWSprite2D());
  templ->name = "Slot";
  templ->halfWidth = 10.0f;
  templ->halfHeight = 20.0f;
  templ->offsetX = 4.0f;
  GWSprite2D* placement = Keep(new GWSprite2D());
  placement->halfWidth = 300.0f;
  placement->halfHeight = 40.0f;
  GWNode* clone = CloneTemplateNode(templ, placement, &loader);
  ASSERT_NE(clone, nullptr);
  ASSERT_EQ(clone->typeId, GW_TYPE_SPRITE_2D);
  const GWSprite2D* s = static_cast<GWSprite2D*>(clone);
  EXPECT_EQ(s->halfWidth, 300.0f);
  EXPECT_EQ(s->halfHeight, 40.0f);
  // Only the size comes from the placement: 300 x 40 replaces the template's 10 x 20, while the
  // offset of 4 is still the template's, as the placement never set one.
  EXPECT_EQ(s->offsetX, 4.0f);
}
