// The render queue: registration walks, the per-frame rebuild, the two sorts, and the
// opaque and transparent passes.
#include "engine/gfx/GWScene.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/framework/GWFrameClock.h"
#include "engine/gfx/GWBaseRenderer.h"
#include "engine/gfx/GWBone.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWMaterialList.h"
#include "engine/gfx/GWParticleManager.h"
#include "engine/gfx/GWTexture.h"
#include "engine/gfx/GWTriangleMesh.h"
#include "engine/gfx/GWTriangleModel.h"
#include "engine/platform/GWMessageBox.h"

namespace GlimmerwickGfx {

namespace {

// The registered list's destroy callback. The flag is cleared before the release, which
// may delete the node.
void ReleaseRegistered(void* element) {
  GWEntity* node = static_cast<GWEntity*>(element);
  node->entityFlags &= static_cast<uint8_t>(~GW_ENTITY_QUEUED);
  GWRef::Release(node);
}

bool IsQueuedKind(const GWRef* node) {
  return node->typeId == GW_TYPE_TRIANGLE_MODEL || node->typeId == GW_TYPE_DUMMY;
}

// A resolved mesh's bone slots (slots still naming bones are not walked).
template <typename F>
void ForEachBone(const GWRef* node, F f) {
  if (node->typeId != GW_TYPE_TRIANGLE_MODEL) return;
  const GWTriangleMesh* mesh = static_cast<const GWTriangleModel*>(node)->mesh;
  if (!mesh || !mesh->bones || !mesh->bonesResolved) return;
  for (uint32_t i = 0; i < mesh->boneCount; ++i)
    if (mesh->bones[i]) f(mesh->bones[i]);
}

// Opaque order: the GL name of the current layer's texture, higher first; untextured
// entries (and those of other material kinds) after every textured one; then the order
// they were queued in. A total order, as std::sort needs.
struct OpaqueKey {
  bool textured;
  uint32_t name;
};
OpaqueKey KeyOf(const GWSceneEntry& e) {
  if (!e.material || e.material->typeId != GW_TYPE_FIXED_MATERIAL) return {false, 0};
  const GWTexture* t = static_cast<const GWFixedMaterial*>(e.material)->CurrentTexture();
  return t ? OpaqueKey{true, t->glName} : OpaqueKey{false, 0};
}
bool OpaqueBefore(const GWSceneEntry& a, const GWSceneEntry& b) {
  const OpaqueKey ka = KeyOf(a), kb = KeyOf(b);
  if (ka.textured != kb.textured) return ka.textured;
  if (ka.name != kb.name) return ka.name > kb.name;
  return a.spare < b.spare;
}
// Transparent order: farthest first, then the order they were queued in.
bool TransparentBefore(const GWSceneEntry& a, const GWSceneEntry& b) {
  if (a.sortKey != b.sortKey) return a.sortKey > b.sortKey;
  return a.spare < b.spare;
}

void ClearDrawnMarks(const GWSceneEntry* entries, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    GWTriangleModel* m = entries[i].model;
    m->entityFlags &= static_cast<uint8_t>(~GW_ENTITY_ANIMATED);
    m->drawFlags &= ~GW_MODEL_DRAWN;
  }
}

// Entries of one model in a row share its push; a model that is queued but not drawn
// draws nothing and leaves the push as it is.
void DrawEntries(GWBaseRenderer* r, const GWSceneEntry* entries, uint32_t count) {
  GWTriangleModel* previous = nullptr;
  bool pushed = false;
  for (uint32_t i = 0; i < count; ++i) {
    GWTriangleModel* model = entries[i].model;
    if (model->nodeFlags & GW_NODE_NOT_DRAWN) continue;
    if (model != previous) {
      if (pushed) r->PopModelMatrix();
      const uint32_t depth = r->ModelMatrixDepth();
      // A model left out of a picking pass pushes nothing and binds nothing.
      r->BeginModel(model);
      pushed = r->ModelMatrixDepth() > depth;
      previous = model;
    }
    if (pushed) r->DrawSection(model, entries[i].index, true);
  }
  if (pushed) r->PopModelMatrix();
}

float Distance(const GWVector3& a, const GWVector3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

GWScene::GWScene() : registered(ReleaseRegistered) {}

GWScene::~GWScene() {
  opaqueCount = transparentCount = 0;
  registered.Clear();
}

void GWScene::Delete(GWScene* scene) { delete scene; }

bool GWScene::IsRegistered(const GWRef* node) const {
  if (!node) return false;
  for (const GWList::Node* it = registered.head; it; it = it->next)
    if (it->element == node) return true;
  return false;
}

GWCamera* GWScene::ViewCamera() const {
  const GWBaseRenderer* r = GWBaseRenderer::Active();
  return r && r->currentCamera ? r->currentCamera : camera;
}

void GWScene::AddNodeTree(GWRef* root) {
  Walked walked;
  AddWalk(root, walked);
}

void GWScene::AddWalk(GWRef* node, Walked& walked) {
  // A node already walked had its following siblings walked with it.
  for (GWRef* m = node; m && walked.insert(m).second; m = m->nextSibling) {
    if (IsQueuedKind(m) && !IsRegistered(m)) {
      m->AddRef();
      static_cast<GWEntity*>(m)->entityFlags |= GW_ENTITY_QUEUED;
      registered.PushBack(m);
    }
    ForEachBone(m, [&](GWBone* bone) {
      if (!bone->parent) AddWalk(bone, walked);
    });
    AddWalk(m->firstChild, walked);
  }
}

void GWScene::RemoveNodeTree(GWRef* root) {
  Walked walked;
  RemoveWalk(root, walked);
}

void GWScene::RemoveWalk(GWRef* node, Walked& walked) {
  GWRef* m = node;
  while (m && walked.insert(m).second) {
    // Held for the walk: the scene's reference may be the last one, and the node's links
    // are still to be followed.
    GWRef* held = nullptr;
    if (IsRegistered(m)) {
      held = m;
      held->AddRef();
      ForEachBone(m, [&](GWBone* bone) { RemoveWalk(bone, walked); });
      Unregister(m);
    }
    RemoveWalk(m->firstChild, walked);
    GWRef* next = m->nextSibling;
    GWRef::Release(held);
    m = next;
  }
}

void GWScene::Unregister(GWRef* node) {
  // Entries queued for the node go with it, so a later Render never reaches it.
  auto drop = [node](GWSceneEntry* entries, uint32_t& count) {
    uint32_t kept = 0;
    for (uint32_t i = 0; i < count; ++i)
      if (entries[i].model != node) entries[kept++] = entries[i];
    count = kept;
  };
  drop(opaque, opaqueCount);
  drop(transparent, transparentCount);
  if (!updating_) {
    registered.Remove(node);
    return;
  }
  // The update is walking the list: the node's list place is emptied now and freed, with
  // the scene's reference, when the update is done.
  for (GWList::Node* it = registered.head; it; it = it->next) {
    if (it->element != node) continue;
    it->element = nullptr;
    static_cast<GWEntity*>(node)->entityFlags &= static_cast<uint8_t>(~GW_ENTITY_QUEUED);
    deferred_.push_back(node);
    return;
  }
}

void GWScene::FinishDeferredRemovals() {
  if (deferred_.empty()) return;
  for (bool empty = true; empty;) {
    empty = false;
    for (const GWList::Node* it = registered.head; it && !empty; it = it->next)
      empty = it->element == nullptr;
    // The list's callback is not run for an empty place.
    if (empty) registered.Remove(nullptr);
  }
  std::vector<GWRef*> releasing;
  releasing.swap(deferred_);
  for (GWRef* node : releasing) GWRef::Release(node);
}

void GWScene::Queue(GWTriangleModel* model, const GWCamera* view) {
  const GWMaterialList* list = model->mesh ? model->mesh->materialList : nullptr;
  if (!list) return;
  for (uint32_t i = 0; i < list->count; ++i) {
    GWMaterial* material = list->Entry(i);
    // A section without a material has nothing to be drawn with.
    if (!material) continue;
    const bool isTransparent = material->IsTransparent();
    GWSceneEntry* entries = isTransparent ? transparent : opaque;
    uint32_t& count = isTransparent ? transparentCount : opaqueCount;
    if (count >= kMaxEntries) {
      // One box a scene and list: a box for every dropped entry of every frame would stop
      // the game. Later drops are only counted.
      bool& shown = isTransparent ? transparentFullShown_ : opaqueFullShown_;
      ++(isTransparent ? transparentDropped : opaqueDropped);
      if (!shown) {
        shown = true;
        GlimmerwickPlatform::GWMessageBox(isTransparent ? "cpp\\GWScene,271" : "cpp\\GWScene,285", "",
                                          GlimmerwickPlatform::GWMessageIcon::None);
      }
      continue;
    }
    GWSceneEntry& e = entries[count];
    e.model = model;
    e.material = material;
    e.index = i;
    e.spare = count;
    e.sortKey = 0.0f;
    if (isTransparent) {
      const GWVector3 eye = view ? view->worldMatrix.GetTranslation() : GWVector3();
      float key = Distance(eye, model->worldMatrix.GetTranslation()) + material->sortBias;
      // A NaN would break the sort's order; such an entry is drawn last.
      if (std::isnan(key)) key = -std::numeric_limits<float>::infinity();
      e.sortKey = key;
    }
    ++count;
  }
}

void GWScene::Update(const GWFrameClock* clock) {
  opaqueCount = transparentCount = 0;
  const uint32_t t = clock ? clock->now : 0;
  const GWCamera* view = ViewCamera();
  updating_ = true;
  // Nodes appended meanwhile are reached too; removed ones leave an empty place.
  for (GWList::Node* it = registered.head; it; it = it->next) {
    GWNode* node = static_cast<GWNode*>(it->element);
    if (!node || (node->nodeFlags & GW_NODE_HIDDEN)) continue;
    if (!node->parent) node->UpdateWorldTransform(nullptr);
    if (node->typeId != GW_TYPE_TRIANGLE_MODEL) {
      node->ApplyAnimation(t, false);
      continue;
    }
    GWTriangleModel* model = static_cast<GWTriangleModel*>(node);
    // Without any camera there is nothing to cull against: everything is inside.
    const bool inside = !view || GWTriangleModel::IsInFrustum(model, view);
    model->ApplyAnimation(t, !inside);
    if (inside && it->element) Queue(model, view);
  }

  std::sort(opaque, opaque + opaqueCount, OpaqueBefore);
  std::sort(transparent, transparent + transparentCount, TransparentBefore);

  // The particles' listeners may remove trees as well.
  const float dt = (!clock || clock->paused) ? 0.0f : clock->frameSeconds;
  GWParticleManager* particles = GWParticleManager::Instance();
  const GWBaseRenderer* r = GWBaseRenderer::Active();
  particles->Update(r ? r->currentCamera : camera, dt * particles->clockSpeed, particles->clock,
                    clock ? clock->framesPerSecond : 0);
  particles->clock += dt * GWParticleManager::kTicksPerSecond * particles->clockSpeed;
  updating_ = false;
  FinishDeferredRemovals();
}

void GWScene::Render() {
  GWBaseRenderer* r = GWBaseRenderer::Active();
  if (!r) return;
  DrawEntries(r, opaque, opaqueCount);
  ClearDrawnMarks(opaque, opaqueCount);
  DrawEntries(r, transparent, transparentCount);
  ClearDrawnMarks(opaque, opaqueCount);
  ClearDrawnMarks(transparent, transparentCount);
  if (!r->Picking()) GWParticleManager::Instance()->Render(r->currentCamera);
}

void GWScene::DrawModel(GWTriangleModel* model) {
  GWBaseRenderer* r = GWBaseRenderer::Active();
  if (!r || !model || !model->mesh) return;
  model->entityFlags &= static_cast<uint8_t>(~GW_ENTITY_ANIMATED);
  model->drawFlags &= ~GW_MODEL_DRAWN;
  if (r->ModelMatrixDepth() > 0) r->PopModelMatrix();
  // Drawn with its materials even in a picking pass, which BeginModel alone would refuse
  // for a model that cannot be picked.
  const bool picking = r->Picking();
  r->SetPicking(false);
  const uint32_t depth = r->ModelMatrixDepth();
  r->BeginModel(model);
  r->SetPicking(picking);
  if (r->ModelMatrixDepth() <= depth) return;
  const GWMaterialList* list = model->mesh->materialList;
  for (uint32_t i = 0; list && i < list->count; ++i) r->DrawSection(model, i, false);
  r->PopModelMatrix();
}

}  // namespace GlimmerwickGfx
