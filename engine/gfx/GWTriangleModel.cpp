// Triangle models: the owned mesh, cloning, animation, the skeleton-following update,
// bounds and the clip-space outcode.
#include "engine/gfx/GWTriangleModel.h"

#include <cstring>
#include <limits>

#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWTriangleMesh.h"

namespace GlimmerwickGfx {

namespace {

constexpr float kMaxFloat = std::numeric_limits<float>::max();

void Grow(GWVector3& min, GWVector3& max, const GWVector3& p) {
  if (p.x < min.x) min.x = p.x;
  if (p.y < min.y) min.y = p.y;
  if (p.z < min.z) min.z = p.z;
  if (p.x > max.x) max.x = p.x;
  if (p.y > max.y) max.y = p.y;
  if (p.z > max.z) max.z = p.z;
}

// Both callers' vectors are only widened, so several models can be added in turn to one box.
void AccumulateModel(const GWTriangleModel* model, GWVector3& min, GWVector3& max, bool transform) {
  const GWVector3& lo = model->boxMinimum;
  const GWVector3& hi = model->boxMaximum;
  // A mesh without vertices has the inverted box: there is nothing to enclose.
  if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) return;
  if (!transform) {
    // Without a matrix the box stays axis-aligned, so its two opposite corners bound it.
    Grow(min, max, lo);
    Grow(min, max, hi);
    return;
  }
  for (int corner = 0; corner < 8; ++corner) {
    // Bits 0, 1 and 2 of the index pick the high x, y and z: corner 5 (binary 101) is (hi.x, lo.y,
    // hi.z).
    const GWVector3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
    float c[4];
    TransformPoint(c, p, model->worldMatrix);
    Grow(min, max, GWVector3(c[0], c[1], c[2]));
  }
}

}  // namespace

GWTriangleModel::GWTriangleModel() : GWNode(GW_TYPE_TRIANGLE_MODEL), mesh(new GWTriangleMesh()) {
  mesh->backLink = this;
}

GWTriangleModel::~GWTriangleModel() { ReleaseData(); }

void GWTriangleModel::CreateData() {
  GWTriangleMesh* old = mesh;
  // The new mesh is in place, back link included, before the old one is released, so the member
  // never points at a mesh already let go.
  mesh = new GWTriangleMesh();
  mesh->backLink = this;
  GWRef::Release(old);
}

void GWTriangleModel::ReleaseData() {
  GWTriangleMesh* old = mesh;
  mesh = nullptr;
  GWRef::Release(old);
}

GWRef* GWTriangleModel::FindChild(const char* findName, uint32_t findTypeId) {
  if (GWRef* hit = GWNode::FindChild(findName, findTypeId)) return hit;
  return mesh ? mesh->FindChild(findName, findTypeId) : nullptr;
}

void GWTriangleModel::CopyFrom(GWRef* sourceRef, const GWCloneOptions* options, AssetFileLoadClass* loader) {
  GWNode::CopyFrom(sourceRef, options, loader);
  frustumResult = 0;
  drawFlags = 0;
  auto* source = dynamic_cast<GWTriangleModel*>(sourceRef);
  if (!source || source == this) return;
  boxMinimum = source->boxMinimum;
  boxMaximum = source->boxMaximum;
  if (!source->mesh) return;
  // The target may have lost its mesh through ReleaseData. The mesh object stays this model's own;
  // only the data inside it may be shared with the source's.
  if (!mesh) CreateData();
  mesh->CopyFrom(source->mesh, options, loader);
}

void GWTriangleModel::ResolveReferences(AssetFileLoadClass* loader) {
  if (mesh) mesh->ResolveReferences(loader);
}

void GWTriangleModel::SetAnimationSet(GWAnimationSetData* entry, float weight, uint32_t flags) {
  GWNode::SetAnimationSet(entry, weight, flags);
  if (mesh) mesh->SetAnimationSet(entry, weight, flags);
}

bool GWTriangleModel::ApplyAnimation(uint32_t time, bool flag) {
  GWNode::ApplyAnimation(time, flag);
  if (mesh) mesh->ApplyAnimation(time, flag);
  entityFlags |= GW_ENTITY_ANIMATED;
  return true;
}

const GWMatrix44* GWTriangleModel::GivenFor(const GWMatrix44* given) const {
  // SkeletonRoot finds the root again by walking up from bone 0, so a deleted root yields null and
  // the given matrix is used. The root's world matrix is read as it stands at this call.
  const GWNode* root = mesh ? mesh->SkeletonRoot() : nullptr;
  return root ? &root->worldMatrix : given;
}

void GWTriangleModel::ComputeLocalBounds() {
  // Starting inverted lets the first vertex set both ends: x values 2 and then -1 give 2..2, then
  // -1..2.
  boxMinimum = GWVector3(kMaxFloat, kMaxFloat, kMaxFloat);
  boxMaximum = GWVector3(-kMaxFloat, -kMaxFloat, -kMaxFloat);
  if (!mesh) return;
  GWVertexBuffer& buffer = mesh->vertexBuffer;
  // A position is three floats at the start of each vertex; a shorter stride would make the copy
  // below read past the last vertex.
  if (buffer.stride < 3 * sizeof(float)) return;
  const uint8_t* vertices = buffer.Lock();
  if (!vertices) return;
  for (uint32_t v = 0; v < buffer.vertexCount; ++v) {
    float p[3];
    std::memcpy(p, vertices + uint64_t{v} * buffer.stride, sizeof p);
    Grow(boxMinimum, boxMaximum, GWVector3(p[0], p[1], p[2]));
  }
  buffer.Unlock();
}

// The loop takes the siblings and the recursion the children, so the depth of calls follows the
// depth of the tree. The caller must initialise min and max.
void GWTriangleModel::AccumulateBounds(GWRef* node, GWVector3& min, GWVector3& max, bool transform) {
  for (; node; node = node->nextSibling) {
    // Objects that are no nodes (an asset file can parent anything) are not walked into.
    if (!GWNode::AsNode(node)) continue;
    // The exact type id is what makes the static_cast valid.
    if (node->typeId == GW_TYPE_TRIANGLE_MODEL)
      AccumulateModel(static_cast<const GWTriangleModel*>(node), min, max, transform);
    AccumulateBounds(node->firstChild, min, max, transform);
  }
}

// With w = 2, the point (3, -5, 0) gives 0x1 | 0x10 = 0x11. A point exactly on a plane sets no bit
// for it.
uint32_t GWTriangleModel::ComputeOutcode(const float c[4]) {
  const float x = c[0], y = c[1], z = c[2], w = c[3];
  uint32_t code = 0;
  if (x > w) code |= 0x1;
  if (y > w) code |= 0x2;
  if (z > w) code |= 0x4;
  if (x < -w) code |= 0x8;
  if (y < -w) code |= 0x10;
  if (z < -w) code |= 0x20;
  return code;
}

// A null argument returns false and leaves the stored frustum result as it was.
bool GWTriangleModel::IsInFrustum(GWTriangleModel* model, const GWCamera* camera) {
  if (!model || !camera) return false;
  // World first, then the camera: the view-projection applied after the world matrix.
  const GWMatrix44 M = camera->viewProjection * model->worldMatrix;
  const GWVector3& lo = model->boxMinimum;
  const GWVector3& hi = model->boxMaximum;
  // A bit survives only if every corner sets it: 0x1 and 0x11 leave 0x1, while 0x1 and 0x8 leave
  // 0. A box can therefore pass with all its corners outside.
  uint32_t all = ~0u;
  for (int corner = 0; corner < 8; ++corner) {
    const GWVector3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
    float c[4];
    TransformPoint(c, p, M);
    all &= ComputeOutcode(c);
  }
  model->frustumResult = all;
  return all == 0;
}

}  // namespace GlimmerwickGfx
