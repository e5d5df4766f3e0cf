// The base of everything that has a place in a scene (models, dummies, bones, cameras,
// sprites, text panels, particle systems): a local and a world matrix, node flags, an
// attached animation-set entry that can drive the local matrix, and two optional callbacks
// around the world-matrix update. World matrices are brought up to date by one recursive
// pass per frame from each root the game updates.
#pragma once

#include <cstdint>

#include "engine/gfx/GWEntity.h"
#include "engine/gfx/GWMatrix44.h"
#include "engine/gfx/GWVector3.h"

namespace GlimmerwickGfx {

// Node flags.
constexpr uint32_t GW_NODE_HIDDEN = 0x4;     // neither drawn nor picked nor animated by the queue
constexpr uint32_t GW_NODE_NOT_DRAWN = 0x8;  // queued, animated and culled, but not drawn
constexpr uint32_t GW_NODE_DIRTY = 0x20;     // the world matrix must be recomputed
constexpr uint32_t GW_NODE_PARENT_TRANSLATION_ONLY = 0x1000;  // follow the parent's position only

class GWNode : public GWEntity {
 public:
  using GWNodeCallback = void (*)(GWNode* node);

  // Flags GW_NODE_DIRTY, both matrices identity, no entry, no callbacks, no user value.
  // typeId must be one of the node kinds (GWIsNodeType).
  explicit GWNode(uint32_t typeId);
  // Releases the attached entry's animation and the entry; children are not released.
  ~GWNode() override;

  // Stores the parent and marks this node and its subtree dirty: their world matrices are
  // what changes. Its siblings keep theirs (an update pass hands dirtiness on to them
  // anyway), so building a long list of children costs time in proportion to it.
  void SetParent(GWRef* newParent) override;
  // The entity part, then the source node's flags and local matrix, and GW_NODE_DIRTY. The
  // world matrix, the animation entry, the callbacks and the user value are not copied.
  void CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) override;
  // Attaches (or with none detaches) an entry whose animation is a TRS animation; entries
  // of other animations leave the node as it was. With an entry attached and a weight
  // below 1 the new animation is layered on the attached one instead.
  void SetAnimationSet(GWAnimationSetData* entry, float weight, uint32_t flags) override;
  // Evaluates the attached animation at the time (flag: off screen) and takes its matrix as
  // the local matrix. True.
  bool ApplyAnimation(uint32_t time, bool flag) override;

  // Added virtual operations, in slot order.
  virtual const GWMatrix44& GetLocalMatrix() const;
  // Marks the node dirty: all code that changes a local matrix goes through this.
  virtual GWMatrix44& GetLocalMatrixForWrite();
  // Recomputes the world matrix of this node when dirty (world = local x parent's world;
  // with GW_NODE_PARENT_TRANSLATION_ONLY only the parent's translation counts; a parentless
  // node uses given when given, else its local matrix), handing dirtiness to its first child
  // and next sibling, then updates its first child and its next sibling, each with none.
  // given therefore only applies to the node the pass starts on. The following siblings
  // are walked in a loop, so a long list of children costs no stack.
  virtual void UpdateWorldTransform(const GWMatrix44* given);

  // For the node and each of its following siblings in order: OR mask into the node
  // flags, then the same for its first child. Started on a first child, it reaches all of
  // that child's siblings too.
  static void SetFlagsRecursive(GWRef* node, uint32_t mask);
  // The same with AND NOT.
  static void ClearFlagsRecursive(GWRef* node, uint32_t mask);
  // Writes the translation row of the local matrix (through GetLocalMatrixForWrite).
  static void SetPosition(GWNode* node, const GWVector3& position);
  static void SetPosition(GWNode* node, float x, float y, float z);
  // Places the node at eye looking at target: its -Z axis points at the target, X to its
  // right, Y up. up must not be parallel to the view direction.
  static void LookAt(GWNode* node, const GWVector3& eye, const GWVector3& target, const GWVector3& up);

  // The object as a node when its type id is one of the node kinds, else none.
  static GWNode* AsNode(GWRef* object) {
    return object && GWIsNodeType(object->typeId) ? static_cast<GWNode*>(object) : nullptr;
  }

  uint32_t nodeFlags = GW_NODE_DIRTY;
  GWMatrix44 worldMatrix;
  GWMatrix44 localMatrix;
  // Held with a reference on it and on its animation.
  GWAnimationSetData* animationEntry = nullptr;
  // Called before the node's world matrix is brought up to date (game code moves floating
  // texts and markers here), and after.
  GWNodeCallback preUpdateCallback = nullptr;
  GWNodeCallback postUpdateCallback = nullptr;
  // A pointer the owner sets; null at creation, never copied.
  void* userValue = nullptr;

 protected:
  // The matrix a parentless node's world is composed with, from the one the pass gives.
  virtual const GWMatrix44* GivenFor(const GWMatrix44* given) const { return given; }

 private:
  void ReleaseAnimationEntry();
  // One node of the pass: its callbacks, its world matrix when dirty and the pass over its
  // children. Returns the next sibling node to go on with (read after the callbacks).
  GWNode* UpdateNodeAndChildren(const GWMatrix44* given);
};

}  // namespace GlimmerwickGfx
