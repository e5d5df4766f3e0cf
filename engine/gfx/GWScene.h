// The per-screen render queue of 3D models. A section registers the node trees it wants
// drawn; each frame Update animates the registered nodes, culls models against the
// camera's frustum and queues one entry per mesh material (opaque entries sorted by
// texture to save binds, transparent ones back to front), and advances the particles;
// Render draws the queue and then the particles. Sprites and text are not queued: the
// renderer's 2D pass draws them.
#pragma once
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/gfx/GWList.h"

namespace GlimmerwickGfx {

class GWCamera;
class GWMaterial;
class GWRef;
class GWTriangleModel;
struct GWFrameClock;

struct GWSceneEntry {
  GWTriangleModel* model = nullptr;
  GWMaterial* material = nullptr;
  // The material's index in the mesh's material list: the sections drawn with it.
  uint32_t index = 0;
  // The order the entry was queued in; ties of the sort keep it.
  uint32_t spare = 0;
  // Transparent entries: camera distance plus the material's sort bias.
  float sortKey = 0.0f;
};

class GWScene {
 public:
  static constexpr uint32_t kMaxEntries = 200;

  // No camera, nothing registered, no entries.
  GWScene();
  // Releases every registered node and clears its queued flag.
  ~GWScene();
  GWScene(const GWScene&) = delete;
  GWScene& operator=(const GWScene&) = delete;
  static void Delete(GWScene* scene);

  // Registers, from root along its following siblings and down through every first
  // child, each model and dummy not yet registered here (one reference each, entity flag
  // 0x1); the parentless bones of each model's mesh are walked too, which finds models
  // attached under bones. Bones, cameras, sprites, text panels and particle systems are
  // walked, never registered. Each node is walked once, whatever links lead back to it.
  void AddNodeTree(GWRef* root);
  // Unregisters the same walk's registered nodes (a model's bones walked whether they have
  // a parent or not): each loses flag 0x1, its queued entries and the scene's reference.
  void RemoveNodeTree(GWRef* root);
  // Rebuilds the queue: every registered node that is not hidden is animated at the
  // clock's time (a root's world transform brought up to date first); a model inside the
  // camera's frustum queues one entry per material of its mesh. A full list drops the
  // entry (the box "cpp\GWScene,285" for the opaque list, "cpp\GWScene,271" for the
  // transparent one, shown once a scene; every drop is counted). Then the sorts, and the
  // particle manager's advance by the frame's seconds.
  void Update(const GWFrameClock* clock);
  // Draws the opaque entries, then the transparent ones (entries of one model in a row
  // share its matrix push), then the particles unless picking. The caller has made the
  // scene's camera current and called Begin3D.
  void Render();
  // Draws one model at once with all its materials, also in a picking pass.
  static void DrawModel(GWTriangleModel* model);

  // True when the node is in this scene's registered list.
  bool IsRegistered(const GWRef* node) const;

  GWCamera* camera = nullptr;  // not owned
  GWList registered;
  GWSceneEntry opaque[kMaxEntries];
  GWSceneEntry transparent[kMaxEntries];
  uint32_t opaqueCount = 0;
  uint32_t transparentCount = 0;
  // Entries dropped because their list was full, since the scene was made.
  uint32_t opaqueDropped = 0;
  uint32_t transparentDropped = 0;

 private:
  using Walked = std::unordered_set<const GWRef*>;
  void AddWalk(GWRef* node, Walked& walked);
  void RemoveWalk(GWRef* node, Walked& walked);
  void Unregister(GWRef* node);
  void Queue(GWTriangleModel* model, const GWCamera* view);
  void FinishDeferredRemovals();
  // The camera culling and distances use: the renderer's current one, else the scene's.
  GWCamera* ViewCamera() const;

  bool updating_ = false;
  bool opaqueFullShown_ = false;
  bool transparentFullShown_ = false;
  // Nodes unregistered during Update (an animation's or a particle system's listener may
  // remove a tree): released once the update is done.
  std::vector<GWRef*> deferred_;
};

}  // namespace GlimmerwickGfx
