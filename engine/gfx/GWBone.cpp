// Bones: nodes of type id 6 with an inverse bind matrix, shared with their clones.
#include "engine/gfx/GWBone.h"

namespace GlimmerwickGfx {

GWBone::GWBone() : GWNode(GW_TYPE_BONE), inverseBindMatrix(std::make_shared<GWMatrix44>()) {}

GWBone::~GWBone() = default;

void GWBone::CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) {
  // The entity part clears the clone flags; a matrix already shared stays marked shared.
  const uint32_t shared = cloneFlags & GW_BONE_SHARED_MATRIX;
  GWNode::CopyFrom(source, options, loader);
  cloneFlags |= shared;
  if (auto* bone = dynamic_cast<GWBone*>(source)) {
    inverseBindMatrix = bone->inverseBindMatrix;
    cloneFlags |= GW_BONE_SHARED_MATRIX;
  }
}

}  // namespace GlimmerwickGfx
