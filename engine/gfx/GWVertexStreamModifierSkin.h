// Processor skinning of meshes, run by the renderer around each section's draw. The skin
// modifier installs one of its two nested modifiers on a mesh by the number of blend
// weights per vertex: _P1W moves each vertex with one bone (the second byte of its blend
// indices), _P2W blends two bones by their weights. Both rebuild the shared matrix palette
// from the section's bone palette and write posed positions from the bind-pose copy into
// the drawn data; normals, texture coordinates and colours stay as loaded. A mesh with a
// single bone is not skinned here: that bone's skin matrix is put on the model-view stack
// for the draw and taken off after it.
//
// The skinned positions are world positions (a bone's skin matrix ends in its world
// matrix), so the renderer draws a skinned mesh without its model's world matrix
// (GWTriangleMesh::IsSkinned).
//
// There is one skin modifier for the program, made by CreateInstances; it and its nested
// modifiers are pinned (no release deletes them).
#pragma once
#include <cstdint>
#include <vector>

#include "engine/gfx/GWMatrix44.h"
#include "engine/gfx/GWVertexStreamModifier.h"

namespace GlimmerwickGfx {

class GWBone;

class GWVertexStreamModifierSkin : public GWVertexStreamModifier {
 public:
  static constexpr uint16_t kPinnedCount = 16383;

  // One bone a vertex.
  class GWVertexStreamModifierSkin_P1W : public GWVertexStreamModifier {
   public:
    explicit GWVertexStreamModifierSkin_P1W(GWVertexStreamModifierSkin* skin);
    void AddRef() override {}
    uint16_t DecRef() override { return referenceCount; }
    // The one-bone push, or the section's vertices [first, end) posed by one bone each.
    void Apply(GWTriangleMesh* mesh, GWMeshSection* section, uint32_t sectionIndex) override;
    // Takes off the one-bone push that Apply made.
    void AfterDraw(GWTriangleMesh* mesh, GWMeshSection* section, uint32_t sectionIndex) override;

   protected:
    bool PushOneBone(GWTriangleMesh* mesh);
    GWVertexStreamModifierSkin* skin_;
    // The renderer's push depth right after the one-bone push, 0 when Apply pushed nothing.
    uint32_t pushedDepth_ = 0;
  };

  // Two weighted bones a vertex.
  class GWVertexStreamModifierSkin_P2W : public GWVertexStreamModifierSkin_P1W {
   public:
    explicit GWVertexStreamModifierSkin_P2W(GWVertexStreamModifierSkin* skin);
    void Apply(GWTriangleMesh* mesh, GWMeshSection* section, uint32_t sectionIndex) override;
  };

  GWVertexStreamModifierSkin();
  // Frees the matrix palette.
  ~GWVertexStreamModifierSkin() override;
  void AddRef() override {}
  uint16_t DecRef() override { return referenceCount; }

  // The program's skin modifier, made on the first call.
  static GWVertexStreamModifierSkin* CreateInstances();
  // True for the two nested modifiers of the program's skin modifier.
  static bool IsSkinModifier(const GWVertexStreamModifier* modifier);
  // S(bone) = inverse bind x world (row vectors: into the bone's space, then to the world);
  // a bone without an inverse bind matrix counts it as the identity.
  static GWMatrix44 SkinMatrix(const GWBone* bone);

  // Slot i of the mesh holds the one- or two-weight modifier by the component count of its
  // blend weights (1 or 2; any other count installs nothing); the palette grows to the
  // mesh's bone count.
  void Attach(GWTriangleMesh* mesh, uint32_t slot) override;

  GWVertexStreamModifierSkin_P1W oneWeight;
  GWVertexStreamModifierSkin_P2W twoWeights;
  // The shared scratch palette, filled and used within one section's Apply; it only grows.
  std::vector<GWMatrix44> palette;

 private:
  // Poses the section's vertices; blend chooses the two-weight form.
  void Skin(GWTriangleMesh* mesh, GWMeshSection* section, bool blend);
};

}  // namespace GlimmerwickGfx
