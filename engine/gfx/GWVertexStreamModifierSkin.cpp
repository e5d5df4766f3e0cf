// Processor skinning: the program's skin modifier, the shared palette, the one-bone push
// and the per-vertex blends.
#include "engine/gfx/GWVertexStreamModifierSkin.h"

#include <cstring>

#include "engine/gfx/GWBaseRenderer.h"
#include "engine/gfx/GWBone.h"
#include "engine/gfx/GWMeshSection.h"
#include "engine/gfx/GWTriangleMesh.h"

namespace GlimmerwickGfx {

namespace {

// Releases a vertex buffer's lock when the skinning of a section ends, whichever way.
struct LockHeld {
  GWVertexBuffer& buffer;
  ~LockHeld() { buffer.Unlock(); }
};

// Where skinning finds its fields in a vertex.
struct VertexLayout {
  uint32_t stride;
  uint32_t indices;  // two bytes of blend indices
  uint32_t weights;  // two floats of weight
};

// Poses `count` vertices from the bind pose into the drawn block. It runs for every vertex
// of every skinned section each frame, so the maths is written out here (no calls, no
// temporary matrices), in the order the matrix helpers use, to give their results to the
// bit; the one- and two-weight forms are separate loops.
template <bool kBlend>
void PoseVertices(const uint8_t* from, uint8_t* to, uint32_t count, VertexLayout layout,
                  const GWMatrix44* skin, uint32_t n) {
  // In locals: the stores into the vertex block could otherwise be taken to change them.
  const uint32_t stride = layout.stride, indices = layout.indices, weights = layout.weights;
  for (uint32_t v = 0; v < count; ++v, from += stride, to += stride) {
    float p[3];
    std::memcpy(p, from, sizeof p);
    const uint8_t j0 = from[indices];
    const uint8_t j1 = from[indices + 1];
    // An index past the palette leaves the vertex at its bind-pose position.
    float posed[3] = {p[0], p[1], p[2]};
    if (!kBlend || j0 == j1) {
      // One bone: the second index byte in the one-weight form, either in the other.
      const uint8_t j = kBlend ? j0 : j1;
      if (j < n) {
        const float* m = skin[j].m;
        for (int c = 0; c < 3; ++c)
          posed[c] = p[0] * m[c] + p[1] * m[4 + c] + p[2] * m[8 + c] + 1.0f * m[12 + c];
      }
    } else if (j0 < n && j1 < n) {
      float w[2];
      std::memcpy(w, from + weights, sizeof w);
      const float* a = skin[j0].m;
      const float* b = skin[j1].m;
      for (int c = 0; c < 3; ++c) {
        // The column of the weighted sum of the two matrices that this coordinate needs.
        const float m0 = w[0] * a[c] + w[1] * b[c];
        const float m4 = w[0] * a[4 + c] + w[1] * b[4 + c];
        const float m8 = w[0] * a[8 + c] + w[1] * b[8 + c];
        const float m12 = w[0] * a[12 + c] + w[1] * b[12 + c];
        posed[c] = p[0] * m0 + p[1] * m4 + p[2] * m8 + 1.0f * m12;
      }
    }
    std::memcpy(to, posed, sizeof posed);
  }
}

}  // namespace

GWVertexStreamModifierSkin::GWVertexStreamModifierSkin_P1W::GWVertexStreamModifierSkin_P1W(
    GWVertexStreamModifierSkin* skin)
    : skin_(skin) {
  referenceCount = kPinnedCount;
}

GWVertexStreamModifierSkin::GWVertexStreamModifierSkin_P2W::GWVertexStreamModifierSkin_P2W(
    GWVertexStreamModifierSkin* skin)
    : GWVertexStreamModifierSkin_P1W(skin) {}

GWVertexStreamModifierSkin::GWVertexStreamModifierSkin() : oneWeight(this), twoWeights(this) {
  referenceCount = kPinnedCount;
}

GWVertexStreamModifierSkin::~GWVertexStreamModifierSkin() = default;

GWVertexStreamModifierSkin* GWVertexStreamModifierSkin::CreateInstances() {
  static GWVertexStreamModifierSkin skin;
  return &skin;
}

bool GWVertexStreamModifierSkin::IsSkinModifier(const GWVertexStreamModifier* modifier) {
  if (!modifier) return false;
  const GWVertexStreamModifierSkin* skin = CreateInstances();
  return modifier == &skin->oneWeight || modifier == &skin->twoWeights;
}

GWMatrix44 GWVertexStreamModifierSkin::SkinMatrix(const GWBone* bone) {
  if (!bone->inverseBindMatrix) return bone->worldMatrix;
  return bone->worldMatrix * *bone->inverseBindMatrix;
}

void GWVertexStreamModifierSkin::Attach(GWTriangleMesh* mesh, uint32_t slot) {
  if (!mesh) return;
  const uint8_t weights = mesh->vertexBuffer.format[GW_ATTRIBUTE_BLEND_WEIGHTS].count;
  if (weights == 1) mesh->SetStreamModifier(static_cast<int>(slot), &oneWeight);
  if (weights == 2) mesh->SetStreamModifier(static_cast<int>(slot), &twoWeights);
  if (palette.size() < mesh->boneCount) palette.resize(mesh->boneCount);
}

bool GWVertexStreamModifierSkin::GWVertexStreamModifierSkin_P1W::PushOneBone(GWTriangleMesh* mesh) {
  pushedDepth_ = 0;
  if (mesh->boneCount != 1) return false;
  GWBaseRenderer* renderer = GWBaseRenderer::Active();
  const GWBone* bone = mesh->bones ? mesh->bones[0] : nullptr;
  // An unresolved bone gives no matrix: the mesh is drawn as it stands.
  if (renderer && bone) {
    renderer->PushModelMatrix(SkinMatrix(bone));
    pushedDepth_ = renderer->ModelMatrixDepth();
  }
  return true;
}

void GWVertexStreamModifierSkin::GWVertexStreamModifierSkin_P1W::Apply(GWTriangleMesh* mesh,
                                                                       GWMeshSection* section, uint32_t) {
  if (!mesh || !section || PushOneBone(mesh)) return;
  skin_->Skin(mesh, section, false);
}

void GWVertexStreamModifierSkin::GWVertexStreamModifierSkin_P2W::Apply(GWTriangleMesh* mesh,
                                                                       GWMeshSection* section, uint32_t) {
  if (!mesh || !section || PushOneBone(mesh)) return;
  skin_->Skin(mesh, section, true);
}

void GWVertexStreamModifierSkin::GWVertexStreamModifierSkin_P1W::AfterDraw(GWTriangleMesh* mesh,
                                                                           GWMeshSection*, uint32_t) {
  GWBaseRenderer* renderer = GWBaseRenderer::Active();
  const uint32_t pushed = pushedDepth_;
  pushedDepth_ = 0;
  // Only the push Apply made, and only while it is the top one: a pass that already took
  // it off must not lose the model's own matrix.
  if (!mesh || mesh->boneCount != 1 || !renderer || pushed == 0) return;
  if (renderer->ModelMatrixDepth() > 0 && renderer->ModelMatrixDepth() == pushed) renderer->PopModelMatrix();
}

void GWVertexStreamModifierSkin::Skin(GWTriangleMesh* mesh, GWMeshSection* section, bool blend) {
  GWVertexBuffer& buffer = mesh->vertexBuffer;
  uint8_t* out = buffer.Lock();
  if (!out) return;
  LockHeld held{buffer};
  const uint32_t stride = buffer.stride;
  const uint8_t* in = buffer.bindPose;
  if (!in || !buffer.bindPoseCopyPresent || buffer.BindPoseBytes() < uint64_t{buffer.vertexCount} * stride)
    return;
  // The fields skinning reads must lie inside the vertex: three floats of position, two
  // bytes of blend indices and, blending, two floats of weight.
  const GWVertexAttribute& indices = buffer.format[GW_ATTRIBUTE_BLEND_INDICES];
  const GWVertexAttribute& weights = buffer.format[GW_ATTRIBUTE_BLEND_WEIGHTS];
  if (stride < 3 * sizeof(float) || uint32_t{indices.offset} + 2 > stride) return;
  if (blend && uint32_t{weights.offset} + 2 * sizeof(float) > stride) return;

  // The section's palette, built once for all its vertices. A palette entry that names no
  // bound bone leaves the whole section as it is.
  const uint32_t n = section->paletteCount;
  if (n > 0 && !section->bonePalette) return;
  if (palette.size() < n) palette.resize(n);
  for (uint32_t k = 0; k < n; ++k) {
    const uint32_t b = section->bonePalette[k];
    const GWBone* bone = b < mesh->boneCount && mesh->bones ? mesh->bones[b] : nullptr;
    if (!bone) return;
    palette[k] = SkinMatrix(bone);
  }

  const uint32_t end = section->endVertex < buffer.vertexCount ? section->endVertex : buffer.vertexCount;
  if (section->firstVertex >= end) return;
  const VertexLayout layout{stride, indices.offset, weights.offset};
  const uint64_t first = uint64_t{section->firstVertex} * stride;
  if (blend)
    PoseVertices<true>(in + first, out + first, end - section->firstVertex, layout, palette.data(), n);
  else
    PoseVertices<false>(in + first, out + first, end - section->firstVertex, layout, palette.data(), n);
}

}  // namespace GlimmerwickGfx
