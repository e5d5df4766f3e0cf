// The engine's reference-counted base object. Every graphics-side object (nodes, meshes and
// buffers, materials, textures, fonts, animations, parameters, particle systems) is one. It
// carries its engine type id, can sit in a tree of parent / first child / next sibling
// links, and is dropped only through GWRef::Release. Tree links hold no references: a
// parent's destruction does not release its children; their holders release them.
#pragma once

#include <cstdint>

#include "engine/gfx/GWTypeId.h"

namespace GlimmerwickGfx {

class AssetFileLoadClass;
struct GWCloneOptions;

class GWRef {
 public:
  // Count 1 (the creator's reference), no links, clone flags 0, no owner, unique id drawn.
  explicit GWRef(uint32_t typeId);
  GWRef(const GWRef&) = delete;
  GWRef& operator=(const GWRef&) = delete;

  // Virtual operations, in the engine's slot order.
  virtual void AddRef();
  // count - 1 and the new count; a count of 0 stays 0. Debug builds trap a decrement of a
  // count that is already 0 (an unbalanced release).
  virtual uint16_t DecRef();
  // Stores the parent link (nodes also mark themselves and what follows them dirty).
  virtual void SetParent(GWRef* newParent);
  // Deleting an object takes it out of its parent's child list and clears the parent link
  // of each of its children (they become roots), so no survivor points at freed memory.
  virtual ~GWRef();
  // Creates data the object owns; nothing here.
  virtual void CreateData();
  // Drops references the object holds on shared data; nothing here.
  virtual void ReleaseData();
  // The name as a C string; none for a plain GWRef.
  virtual const char* GetName() const;
  // The first object of this subtree (this one first, then the children depth first in
  // list order) whose type id equals typeId exactly and whose name equals name byte for
  // byte. 0 and 1 are loader query kinds, not wildcards here.
  virtual GWRef* FindChild(const char* name, uint32_t typeId);
  // Count back to 1 (through AddRef), clone flags cleared, a new unique id, no owner; links
  // and name stay.
  virtual void Reset();
  // The clone hook; here it only clears the clone flags.
  virtual void CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader);

  // Drops one reference: -1 for no object, otherwise the remaining count. At 0 an owned
  // object leaves its tree and its owner's registry (RemoveAsset) and is then deleted; an
  // object without an owner is deleted.
  static int32_t Release(GWRef* object);
  // Puts child FIRST among parent's children (detaching it from any old parent first), so
  // children list newest first. True, also for no child; false (nothing changed) for no
  // parent, or when the child is the parent or one of its ancestors.
  static bool AddChild(GWRef* parent, GWRef* child);
  // True when child was among parent's children and is now unlinked (its own children
  // stay with it); false and nothing changed otherwise.
  static bool RemoveChild(GWRef* parent, GWRef* child);
  // True when the object had a parent and was unlinked from it.
  static bool Detach(GWRef* object);
  // The first FindChild hit among parent's children in list order; never parent itself.
  static GWRef* FindInChildren(GWRef* parent, const char* name, uint32_t typeId);

  const uint32_t typeId;
  GWRef* parent = nullptr;
  GWRef* firstChild = nullptr;
  GWRef* nextSibling = nullptr;
  // A related object held without a reference: a mesh's model, a bone's mesh, an
  // animation's set.
  void* backLink = nullptr;
  uint16_t referenceCount = 1;
  // The address plus a small random number: not guaranteed unique; it tells objects apart
  // for the loader's find-by-id.
  uint32_t uniqueId = 0;
  // Bits marking data shared with (and not owned by) the object this one was cloned from;
  // each kind uses its own bits.
  uint32_t cloneFlags = 0;
  // The loader that created the object; only the loader sets it.
  AssetFileLoadClass* owner = nullptr;

 protected:
  void DrawUniqueId();

 private:
  // Takes the object out of its parent's list and makes its children roots.
  void UnlinkFromTree();
};

}  // namespace GlimmerwickGfx
