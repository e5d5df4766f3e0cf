// Parameters: attaching and detaching an animation, and copying its result into the value
// by the animation's value type.
#include "engine/gfx/GWParameter.h"

#include <algorithm>

#include "engine/gfx/GWAnimationParam.h"
#include "engine/gfx/GWAnimationSetData.h"

namespace GlimmerwickGfx {

GWParameter::GWParameter() : GWEntity(GW_TYPE_PARAMETER) {}

GWParameter::GWParameter(const char* n, uint32_t kind) : GWEntity(GW_TYPE_PARAMETER) {
  name = n;
  value.kind = kind;
}

GWParameter::~GWParameter() {
  // First the entries that point here, since detaching below may free one of them.
  std::vector<GWAnimationSetData*> bound;
  bound.swap(boundEntries_);
  for (GWAnimationSetData* e : bound) e->ForgetBoundTarget();
  SetAnimationSet(nullptr, 0.0f, 0);
}

void GWParameter::AddBoundEntry(GWAnimationSetData* boundEntry) {
  if (boundEntry && std::find(boundEntries_.begin(), boundEntries_.end(), boundEntry) == boundEntries_.end())
    boundEntries_.push_back(boundEntry);
}

void GWParameter::RemoveBoundEntry(GWAnimationSetData* boundEntry) {
  boundEntries_.erase(std::remove(boundEntries_.begin(), boundEntries_.end(), boundEntry),
                      boundEntries_.end());
}

void GWParameter::ReleaseData() { SetAnimationSet(nullptr, 0.0f, 0); }

void GWParameter::CopyFrom(GWRef*, const GWCloneOptions*, AssetFileLoadClass*) {}

void GWParameter::SetAnimationSet(GWAnimationSetData* newEntry, float, uint32_t) {
  GWAnimationSetData::Hold(entry, newEntry);
}

bool GWParameter::ApplyAnimation(uint32_t time, bool) {
  if (!entry) return false;
  GWAnimation* animation = entry->animation;
  if (!animation) return true;
  // A listener may unbind or release the clip from the callbacks the evaluation makes:
  // the animation stays until its record has been copied.
  animation->AddRef();
  uint32_t answer = 0;
  const GWValueRecord* record = animation->Evaluate(time, &answer);
  if (answer == 2) SetAnimationSet(nullptr, 0.0f, 0);
  CopyResult(animation, answer == 0 ? record : nullptr);
  Release(animation);
  return true;
}

void GWParameter::CopyResult(const GWAnimation* animation, const GWValueRecord* record) {
  if (!record) return;
  // Only a parameter animation has a value type; anything else copies nothing.
  const auto* param = dynamic_cast<const GWAnimationParam*>(animation);
  if (!param) return;
  switch (param->valueType) {
    case GW_VALUE_FLOAT:
    case GW_VALUE_INT:
      value.kind = param->valueType;
      value.words[0] = record->words[0];
      break;
    case GW_VALUE_BYTE:
      value.kind = GW_VALUE_BYTE;
      value.words[0] = record->words[0] & 0xFFu;
      break;
    case GW_VALUE_VECTOR3:
      for (int i = 0; i < 3; ++i) value.words[i] = record->words[i];
      break;
    case GW_VALUE_VECTOR4:
      for (int i = 0; i < 4; ++i) value.words[i] = record->words[i];
      break;
    default:
      break;
  }
}

}  // namespace GlimmerwickGfx
