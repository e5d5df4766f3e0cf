// Reference counting, release, tree links and the depth-first name search of engine objects.
#include "engine/gfx/GWRef.h"

#include <cassert>
#include <cstring>

#include "engine/framework/GWRand.h"
#include "engine/gfx/AssetFileLoadClass.h"

namespace GlimmerwickGfx {

GWRef::GWRef(uint32_t typeId_) : typeId(typeId_) { DrawUniqueId(); }

GWRef::~GWRef() { UnlinkFromTree(); }

void GWRef::DrawUniqueId() {
  const auto address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this));
  uniqueId = address + static_cast<uint32_t>(GlimmerwickFramework::GWRand() & 0x7fff);
}

void GWRef::AddRef() {
  assert(referenceCount < 0xffff && "reference count overflow");
  ++referenceCount;
}

uint16_t GWRef::DecRef() {
  assert(referenceCount > 0 && "reference count below zero");
  if (referenceCount > 0) --referenceCount;
  return referenceCount;
}

void GWRef::SetParent(GWRef* newParent) { parent = newParent; }

void GWRef::CreateData() {}

void GWRef::ReleaseData() {}

const char* GWRef::GetName() const { return nullptr; }

GWRef* GWRef::FindChild(const char* name, uint32_t findTypeId) {
  if (findTypeId == typeId && name) {
    const char* own = GetName();
    if (own && std::strcmp(own, name) == 0) return this;
  }
  for (GWRef* child = firstChild; child; child = child->nextSibling) {
    if (GWRef* hit = child->FindChild(name, findTypeId)) return hit;
  }
  return nullptr;
}

void GWRef::Reset() {
  referenceCount = 0;
  cloneFlags = 0;
  DrawUniqueId();
  owner = nullptr;
  AddRef();
}

void GWRef::CopyFrom(GWRef*, const GWCloneOptions*, AssetFileLoadClass*) { cloneFlags = 0; }

void GWRef::UnlinkFromTree() {
  if (parent) {
    // Unlinked by hand: the virtual SetParent of an object being destroyed must not run.
    GWRef** link = &parent->firstChild;
    while (*link && *link != this) link = &(*link)->nextSibling;
    if (*link) *link = nextSibling;
    parent = nullptr;
  }
  nextSibling = nullptr;
  GWRef* child = firstChild;
  firstChild = nullptr;
  while (child) {
    // Step on before SetParent: the child's sibling link is cleared, as RemoveChild does.
    GWRef* next = child->nextSibling;
    child->nextSibling = nullptr;
    child->SetParent(nullptr);
    child = next;
  }
}

int32_t GWRef::Release(GWRef* object) {
  if (!object) return -1;
  const uint16_t left = object->DecRef();
  if (left > 0) return left;
  if (AssetFileLoadClass* loader = object->owner) {
    object->UnlinkFromTree();
    loader->RemoveAsset(object);
    object->owner = nullptr;
  }
  // With the owner gone a second release would only find the count at 0 and delete: do it
  // here, so that the debug trap in DecRef is kept for real unbalanced releases.
  delete object;
  return 0;
}

bool GWRef::AddChild(GWRef* parent, GWRef* child) {
  if (!child) return true;
  if (!parent) return false;
  // A child that is the parent or above it would close a loop that every tree walk follows
  // for ever.
  for (GWRef* up = parent; up; up = up->parent) {
    if (up == child) return false;
  }
  if (child->parent) RemoveChild(child->parent, child);
  child->nextSibling = parent->firstChild;
  parent->firstChild = child;
  child->SetParent(parent);
  return true;
}

bool GWRef::RemoveChild(GWRef* parent, GWRef* child) {
  if (!parent || !child) return false;
  if (parent->firstChild == child) {
    parent->firstChild = child->nextSibling;
  } else {
    GWRef* before = parent->firstChild;
    while (before && before->nextSibling != child) before = before->nextSibling;
    if (!before) return false;
    before->nextSibling = child->nextSibling;
  }
  child->SetParent(nullptr);
  child->nextSibling = nullptr;
  return true;
}

bool GWRef::Detach(GWRef* object) {
  if (!object || !object->parent) return false;
  return RemoveChild(object->parent, object);
}

GWRef* GWRef::FindInChildren(GWRef* parent, const char* name, uint32_t findTypeId) {
  if (!parent) return nullptr;
  for (GWRef* child = parent->firstChild; child; child = child->nextSibling) {
    if (GWRef* hit = child->FindChild(name, findTypeId)) return hit;
  }
  return nullptr;
}

}  // namespace GlimmerwickGfx
