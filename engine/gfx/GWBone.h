// A skeleton bone: a node with the inverse bind matrix that skinning multiplies with the
// bone's world matrix. A bone cloned from another shares that matrix (clone flag
// GW_BONE_SHARED_MATRIX); the asset reader fills the matrix only of a bone that owns it.
#pragma once

#include <memory>

#include "engine/gfx/GWNode.h"

namespace GlimmerwickGfx {

// Clone flag: the inverse bind matrix is the one of the bone this one was cloned from.
constexpr uint32_t GW_BONE_SHARED_MATRIX = 0x1;

class GWBone : public GWNode {
 public:
  // A new bone has an identity inverse bind matrix of its own.
  GWBone();
  ~GWBone() override;

  // The node part, then, when the source is a bone, share its inverse bind matrix.
  void CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) override;

  // Shared between a bone and its clones, so that whichever of them goes last frees it and
  // a clone that outlives its source never reads a freed matrix.
  std::shared_ptr<GWMatrix44> inverseBindMatrix;
};

}  // namespace GlimmerwickGfx
