// Names, pick colours and the clone protocol of named engine objects.
#include "engine/gfx/GWEntity.h"

#include "engine/gfx/AssetFileLoadClass.h"
#include "engine/gfx/GWCloneOptions.h"

namespace GlimmerwickGfx {

namespace {
// Base behaviour of named objects: copying from a source with optional recursion into its
// children, do-nothing animation hooks for subclasses to override, and picking by colour. CopyFrom
// re-creates each child by name and type id through the loader, then calls the copy's own virtual
// CopyFrom, so a whole subtree follows. Picking goes through one function pointer shared by every
// entity.
GWEntity::GWPickTest g_pickTest = nullptr;
}

GWEntity::GWEntity(uint32_t typeId_) : GWRef(typeId_) {}

GWEntity::~GWEntity() = default;

const char* GWEntity::GetName() const { return name.c_str(); }

void GWEntity::CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) {
  cloneFlags = 0;
  if (!source) return;
  const uint32_t word = options ? options->words[GW_CLONE_WORD_ENTITY] : 0;
  if (auto* entity = dynamic_cast<GWEntity*>(source)) {
    if (word & GW_CLONE_NAME) name = entity->name;
    for (int i = 0; i < 3; ++i) pickColour[i] = entity->pickColour[i];
  }
  if (!(word & GW_CLONE_CHILDREN) || !loader) return;
  for (GWRef* child = source->firstChild; child; child = child->nextSibling) {
    const char* childName = child->GetName();
    GWRef* copy = loader->CreateAsset(childName ? childName : "", child->typeId, false, nullptr);
    if (!copy) continue;
    copy->CopyFrom(child, options, loader);
    // Attached only after its own CopyFrom has run, so the copy's subtree is already built when it
    // joins this object.
    AddChild(this, copy);
  }
}

void GWEntity::ResolveReferences(AssetFileLoadClass*) {}

GWParameter* GWEntity::GetParameter(const char*) { return nullptr; }

void GWEntity::SetAnimationSet(GWAnimationSetData*, float, uint32_t) {}

bool GWEntity::ApplyAnimation(uint32_t, bool) { return true; }

bool GWEntity::IsPicked(const GWEntity* entity) {
  if (!entity) return false;
  const uint8_t* c = entity->pickColour;
  if (c[0] == 0 && c[1] == 0 && c[2] == 0) return false;
  return g_pickTest && g_pickTest(c[0], c[1], c[2]);
}

void GWEntity::SetPickTest(GWPickTest test) { g_pickTest = test; }

}  // namespace GlimmerwickGfx
