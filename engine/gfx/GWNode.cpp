// Scene nodes: dirty propagation, the world-transform pass, animation attachment and cloning.
#include "engine/gfx/GWNode.h"

#include <cassert>

#include "engine/gfx/GWAnimation.h"
#include "engine/gfx/GWAnimationSetData.h"

namespace GlimmerwickGfx {

namespace {

// Tree links are GWRef links: a chain may hold an object that is not a node (an asset
// file can parent anything). Node walks step over such objects.
GWNode* FirstNodeOf(GWRef* chain) {
  for (; chain; chain = chain->nextSibling) {
    if (GWNode* node = GWNode::AsNode(chain)) return node;
  }
  return nullptr;
}

// out := first x then (row vectors: first applied, then then), written in place: out is
// neither operand, so no temporary is needed in the per-frame pass.
void Compose(GWMatrix44& out, const GWMatrix44& first, const GWMatrix44& then) {
  const float* b = then.m;
  for (int row = 0; row < 4; ++row) {
    const float* a = first.m + 4 * row;
    float* r = out.m + 4 * row;
    for (int c = 0; c < 4; ++c) r[c] = a[0] * b[c] + a[1] * b[4 + c] + a[2] * b[8 + c] + a[3] * b[12 + c];
  }
}

}  // namespace

GWNode::GWNode(uint32_t typeId_) : GWEntity(typeId_) {
  assert(GWIsNodeType(typeId_) && "not a node type id");
}

GWNode::~GWNode() { ReleaseAnimationEntry(); }

void GWNode::ReleaseAnimationEntry() {
  GWAnimationSetData* entry = animationEntry;
  animationEntry = nullptr;
  if (!entry) return;
  Release(entry->animation);
  Release(entry);
}

void GWNode::SetParent(GWRef* newParent) {
  nodeFlags |= GW_NODE_DIRTY;
  parent = newParent;
  SetFlagsRecursive(firstChild, GW_NODE_DIRTY);
}

void GWNode::SetFlagsRecursive(GWRef* node, uint32_t mask) {
  for (; node; node = node->nextSibling) {
    if (GWNode* n = AsNode(node)) n->nodeFlags |= mask;
    SetFlagsRecursive(node->firstChild, mask);
  }
}

void GWNode::ClearFlagsRecursive(GWRef* node, uint32_t mask) {
  for (; node; node = node->nextSibling) {
    if (GWNode* n = AsNode(node)) n->nodeFlags &= ~mask;
    ClearFlagsRecursive(node->firstChild, mask);
  }
}

void GWNode::CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) {
  GWEntity::CopyFrom(source, options, loader);
  if (GWNode* node = AsNode(source)) {
    nodeFlags = node->nodeFlags;
    localMatrix = node->localMatrix;
  }
  nodeFlags |= GW_NODE_DIRTY;
}

void GWNode::SetAnimationSet(GWAnimationSetData* entry, float weight, uint32_t flags) {
  if (!entry) {
    ReleaseAnimationEntry();
    return;
  }
  // The new references come first, so attaching the entry already held is harmless.
  GWAnimation* animation = entry->animation;
  entry->AddRef();
  if (animation) animation->AddRef();
  // UV and parameter animations never drive nodes.
  if (!animation || animation->typeId != GW_TYPE_ANIMATION_TRS) {
    Release(animation);
    Release(entry);
    return;
  }
  GWAnimation* attached = animationEntry ? animationEntry->animation : nullptr;
  if (attached && weight < 1.0f) {
    if (attached != animation) {
      animation->weight = weight;
      animation->attachFlags = flags;
      // The layer link keeps the animation's reference. Nothing keeps the entry, so its
      // reference is dropped here rather than lost; a layer it replaces is released.
      GWAnimation* replaced = attached->nextLayer;
      attached->nextLayer = animation;
      Release(replaced);
      Release(entry);
      return;
    }
    Release(animation);
    Release(entry);
    return;
  }
  ReleaseAnimationEntry();
  animationEntry = entry;
  animation->weight = weight;
  animation->attachFlags = flags;
}

bool GWNode::ApplyAnimation(uint32_t time, bool flag) {
  if (!animationEntry || !animationEntry->animation) return true;
  GWAnimation* animation = animationEntry->animation;
  // A listener may unbind or release the clip from the callbacks the evaluation makes:
  // the animation stays until its output has been taken.
  animation->AddRef();
  animation->offScreen = flag ? 1 : 0;
  uint32_t result = 0;
  const GWValueRecord* out = animation->Evaluate(time, &result);
  if (out && out->matrix) {
    localMatrix = *out->matrix;
    nodeFlags |= GW_NODE_DIRTY;
  }
  Release(animation);
  return true;
}

const GWMatrix44& GWNode::GetLocalMatrix() const { return localMatrix; }

GWMatrix44& GWNode::GetLocalMatrixForWrite() {
  nodeFlags |= GW_NODE_DIRTY;
  return localMatrix;
}

void GWNode::UpdateWorldTransform(const GWMatrix44* given) {
  // Each node, its subtree, then its next sibling: the siblings in a loop, the depth of the
  // tree in recursion.
  const GWMatrix44* g = given;
  for (GWNode* node = this; node; g = nullptr) node = node->UpdateNodeAndChildren(node->GivenFor(g));
}

GWNode* GWNode::UpdateNodeAndChildren(const GWMatrix44* given) {
  if (preUpdateCallback) preUpdateCallback(this);
  if (nodeFlags & GW_NODE_DIRTY) {
    nodeFlags &= ~GW_NODE_DIRTY;
    if (GWNode* p = AsNode(parent)) {
      if (nodeFlags & GW_NODE_PARENT_TRANSLATION_ONLY) {
        GWMatrix44 translationOnly = p->worldMatrix;
        const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        translationOnly.SetUpper3x3(identity);
        Compose(worldMatrix, localMatrix, translationOnly);
      } else {
        Compose(worldMatrix, localMatrix, p->worldMatrix);
      }
    } else if (!parent && given) {
      const GWMatrix44 g = *given;  // the caller may pass this node's own world matrix
      Compose(worldMatrix, localMatrix, g);
    } else {
      worldMatrix = localMatrix;
    }
    // Not deeper: each of them hands it on when it is updated.
    if (GWNode* child = FirstNodeOf(firstChild)) child->nodeFlags |= GW_NODE_DIRTY;
    if (GWNode* sibling = FirstNodeOf(nextSibling)) sibling->nodeFlags |= GW_NODE_DIRTY;
  }
  if (postUpdateCallback) postUpdateCallback(this);
  // Children before the next sibling. The links are read after the callbacks, which may
  // have changed the tree.
  GWNode* child = FirstNodeOf(firstChild);
  GWNode* sibling = FirstNodeOf(nextSibling);
  if (child) child->UpdateWorldTransform(nullptr);
  return sibling;
}

void GWNode::SetPosition(GWNode* node, const GWVector3& position) {
  if (!node) return;
  node->GetLocalMatrixForWrite().SetTranslation(position);
}

void GWNode::SetPosition(GWNode* node, float x, float y, float z) { SetPosition(node, GWVector3(x, y, z)); }

void GWNode::LookAt(GWNode* node, const GWVector3& eye, const GWVector3& target, const GWVector3& up) {
  if (!node) return;
  GWVector3 u, f, s, u2;
  GWVector3::Normalised(u, up);
  GWVector3::Normalised(f, target - eye);
  GWVector3::Normalised(s, GWVector3::Cross(f, u));
  GWVector3::Normalised(u2, GWVector3::Cross(s, f));
  GWMatrix44& m = node->GetLocalMatrixForWrite();
  const float rows[16] = {s.x, s.y, s.z, 0, u2.x, u2.y, u2.z, 0, -f.x, -f.y, -f.z, 0, eye.x, eye.y, eye.z, 1};
  for (int i = 0; i < 16; ++i) m.m[i] = rows[i];
}

}  // namespace GlimmerwickGfx
