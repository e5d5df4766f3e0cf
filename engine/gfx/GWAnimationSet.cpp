// Animation sets: entries, binding to node trees, playing, and the gathering of the bound
// animations' events into one report per clip.
#include "engine/gfx/GWAnimationSet.h"

#include <cstring>
#include <string>

#include "engine/framework/GWAnimationNotify.h"
#include "engine/gfx/AssetFileLoadClass.h"
#include "engine/gfx/GWAnimation.h"
#include "engine/gfx/GWAnimationParam.h"
#include "engine/gfx/GWAnimationSetData.h"
#include "engine/gfx/GWAnimationTRS.h"
#include "engine/gfx/GWAnimationUV.h"
#include "engine/gfx/GWList.h"

namespace GlimmerwickGfx {

namespace {

constexpr size_t kNameLength = sizeof(GWAnimationSetData::name) - 1;

// The form in which an entry keeps a name.
std::string Stored(const char* name) {
  if (!name) return std::string();
  return std::string(name, strnlen(name, kNameLength));
}

// An animation of a kind, for copies made without a loader.
GWAnimation* NewAnimation(uint32_t typeId) {
  switch (typeId) {
    case GW_TYPE_ANIMATION_TRS:
      return new GWAnimationTRS();
    case GW_TYPE_ANIMATION_UV:
      return new GWAnimationUV();
    case GW_TYPE_ANIMATION_PARAM:
      return new GWAnimationParam();
    default:
      return nullptr;
  }
}

template <typename F>
void ForEachEntry(const GWList* list, F f) {
  if (!list) return;
  for (GWList::Node* node = list->head; node;) {
    // Stepped on first: nothing f does takes entries out, but it may call out.
    GWList::Node* next = node->next;
    if (node->element) f(static_cast<GWAnimationSetData*>(node->element));
    node = next;
  }
}

}  // namespace

GWAnimationSet::GWAnimationSet() : GWEntity(GW_TYPE_ANIMATION_SET) {}

GWAnimationSet::~GWAnimationSet() { ReleaseEntries(); }

void GWAnimationSet::ReleaseEntries() {
  GWList* list = entries;
  entries = nullptr;
  boundCount = 0;
  if (!list) return;
  ForEachEntry(list, [this](GWAnimationSetData* entry) {
    if (entry->animation && entry->animation->backLink == this) entry->animation->backLink = nullptr;
    entry->SetBoundTarget(nullptr);
    Release(entry);
  });
  list->destroyCallback = nullptr;
  delete list;
}

void GWAnimationSet::CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) {
  GWEntity::CopyFrom(source, options, loader);
  auto* from = dynamic_cast<GWAnimationSet*>(source);
  if (!from || from == this) return;
  ReleaseEntries();
  entries = new GWList();
  ForEachEntry(from->entries, [&](GWAnimationSetData* entry) {
    GWAnimation* animation = entry->animation;
    if (!animation) return;
    GWRef* made = loader ? loader->CreateAsset(animation->GetName(), animation->typeId, false, nullptr)
                         : NewAnimation(animation->typeId);
    auto* copy = dynamic_cast<GWAnimation*>(made);
    if (!copy) {
      if (!loader) Release(made);
      return;
    }
    copy->CopyFrom(animation, options, loader);
    AddAnimation(entry->name, entry->targetTypeId, copy);
    copy->backLink = this;
    // Without a loader the entry's reference is the only one the copy needs.
    if (!loader) Release(copy);
  });
}

bool GWAnimationSet::AddAnimation(const char* name, uint32_t targetTypeId, GWAnimation* animation) {
  if (!entries) entries = new GWList();
  if (FindEntry(name)) return false;
  auto* entry = new GWAnimationSetData();
  const std::string stored = Stored(name);
  std::memcpy(entry->name, stored.c_str(), stored.size() + 1);
  entry->targetTypeId = targetTypeId;
  if (animation) {
    animation->AddRef();
    entry->animation = animation;
    animation->backLink = this;
  }
  entries->PushBack(entry);
  return true;
}

GWAnimationSetData* GWAnimationSet::FindEntry(const char* name) const {
  const std::string wanted = Stored(name);
  GWAnimationSetData* found = nullptr;
  ForEachEntry(entries, [&](GWAnimationSetData* entry) {
    if (!found && wanted == entry->name) found = entry;
  });
  return found;
}

void GWAnimationSet::Bind(GWRef* root, float weight) {
  if (!root) return;
  ForEachEntry(entries, [&](GWAnimationSetData* entry) {
    auto* target = dynamic_cast<GWEntity*>(root->FindChild(entry->name, entry->targetTypeId));
    if (!target) return;
    entry->SetBoundTarget(target);
    target->SetAnimationSet(entry, weight, 0);
  });
  boundCount = CountBound();
}

uint32_t GWAnimationSet::CountBound() const {
  uint32_t n = 0;
  ForEachEntry(entries, [&n](GWAnimationSetData* entry) { n += entry->boundTarget ? 1 : 0; });
  return n;
}

void GWAnimationSet::Unbind(GWRef* root) {
  ForEachEntry(entries, [&](GWAnimationSetData* entry) {
    if (!root) {
      GWEntity* target = entry->boundTarget;
      if (!target) return;
      target->SetAnimationSet(nullptr, 0.0f, 0);
      entry->SetBoundTarget(nullptr);
      return;
    }
    auto* node = dynamic_cast<GWEntity*>(root->FindChild(entry->name, entry->targetTypeId));
    if (!node) return;
    node->SetAnimationSet(nullptr, 0.0f, 0);
    entry->SetBoundTarget(nullptr);
  });
  // Entries whose targets are not under the root stay bound and keep reporting.
  boundCount = CountBound();
}

void GWAnimationSet::Play(uint32_t time, uint8_t flags, float speed, GWAnimationNotify* listener_,
                          int32_t end) {
  for (uint32_t& c : eventCounters) c = 0;
  listener = listener_;
  ++playSerial;
  ForEachEntry(entries, [&](GWAnimationSetData* entry) {
    GWAnimation* animation = entry->animation;
    if (!animation) return;
    animation->backLink = this;
    animation->Play(time, flags, speed, listener_, -1, end);
  });
}

uint32_t GWAnimationSet::GetLength() const {
  const GWAnimation* first = nullptr;
  ForEachEntry(entries, [&](GWAnimationSetData* entry) {
    if (!first && entry->animation) first = entry->animation;
  });
  return first ? first->GetLength() : 0;
}

void GWAnimationSet::OnAnimationEvent(uint32_t event, uint32_t time, uint32_t startTime) {
  if (!listener || event >= kEventCount) return;
  ++eventCounters[event];
  if (eventCounters[event] < boundCount) return;
  if (event != GW_ANIMATION_PROGRESS && event != GW_ANIMATION_STARTED && event != GW_ANIMATION_ENDED) return;
  // The listener may release the set from its callback; it lives until this report is
  // done with it.
  AddRef();
  const uint32_t serial = playSerial;
  const uint32_t answer = listener->OnAnimationNotify(startTime, time, event, this);
  // A listener that replayed the set from its callback has started a new run: the end of
  // the old one must neither stop the new one nor forget the listener it gave.
  if (serial == playSerial) {
    if (event == GW_ANIMATION_ENDED) {
      if (answer == GW_ANIMATION_ANSWER_DETACH) listener = nullptr;
      ForEachEntry(entries, [](GWAnimationSetData* entry) {
        GWAnimation* animation = entry->animation;
        if (!animation || (animation->playFlags & GW_PLAY_LOOP)) return;
        animation->position = (animation->playFlags & GW_PLAY_REVERSE) ? animation->start : animation->end;
        animation->playing = 0;
      });
    }
    for (uint32_t& c : eventCounters) c = 0;
  }
  Release(this);
}

GWAnimationSetData* GWAnimationSet::GetEntry(uint32_t index) const {
  return entries ? static_cast<GWAnimationSetData*>(entries->Get(index)) : nullptr;
}

uint32_t GWAnimationSet::GetEntryCount() const { return entries ? entries->count : 0; }

}  // namespace GlimmerwickGfx
