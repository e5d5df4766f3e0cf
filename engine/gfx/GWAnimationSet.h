// An animation clip of a model or a screen (a unit's walk, a button's press, a fade): a
// named set of entries, each pairing a keyframe animation with the name and type of the
// node, bone, material or parameter it drives. Game code binds a set to a node tree, plays
// it with a speed, loop and reverse flags and a listener, and unbinds it. While the bound
// animations run, the set gathers their frame events and reports one to its listener only
// when every bound animation has reached it, so the listener hears of the start, the
// progress and the end of a clip once, not once per bone.
#pragma once

#include <cstdint>

#include "engine/gfx/GWEntity.h"

namespace GlimmerwickGfx {

class GWAnimation;
class GWAnimationNotify;
class GWAnimationSetData;
class GWList;

class GWAnimationSet : public GWEntity {
 public:
  static constexpr uint32_t kEventCount = 6;

  // No listener, no entries.
  GWAnimationSet();
  // Lets go of every entry. The bound targets are released (a bound node holds its entry,
  // and the entry held the node); an entry still attached to a node lives on with its
  // animation until the node lets go of it, and reports to no set any more.
  ~GWAnimationSet() override;

  // The entity part; then, from another set, a copy of each entry that has an animation:
  // the animation made through the loader (directly without one) and copied, under the
  // entry's name and target type. Bindings, listener and counters are not copied; entries
  // this set had before are let go.
  void CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) override;

  // Adds an entry (name cut to 47 bytes) holding the animation, unless an entry of that
  // name exists; true when added. The animation reports to this set from now on.
  bool AddAnimation(const char* name, uint32_t targetTypeId, GWAnimation* animation);
  // The first entry whose name equals the given one (compared as stored), or none.
  GWAnimationSetData* FindEntry(const char* name) const;
  // Binds every entry whose target (name and type) is found under root, root included:
  // the target holds the entry from then on, and the entry holds the target. Entries whose
  // target is not there stay as they were. Callers pass a weight of 1.
  void Bind(GWRef* root, float weight);
  // Takes the set's animations off their targets: without a root off every bound target,
  // with one off the entries' targets found under it (entries bound elsewhere stay bound).
  void Unbind(GWRef* root);
  // Starts every entry's animation at time over its whole range up to end (-1: its
  // length), with the flags (loop, reverse), the speed and the listener.
  void Play(uint32_t time, uint8_t flags, float speed, GWAnimationNotify* listener, int32_t end);
  // The length in ms of the first entry's animation, or 0 when no entry has one.
  uint32_t GetLength() const;
  // Called by the set's animations with each step they report (1 progress, 2 started, 3
  // ended): the event reaches the listener once every bound animation has reported it.
  // At an end the listener may answer 2 to be forgotten; the clips that do not loop are
  // then stopped at the end of their runs, unless the listener started a new run.
  void OnAnimationEvent(uint32_t event, uint32_t time, uint32_t startTime);

  // The entry at index in insertion order, or none.
  GWAnimationSetData* GetEntry(uint32_t index) const;
  uint32_t GetEntryCount() const;

  GWAnimationNotify* listener = nullptr;
  uint32_t eventCounters[kEventCount] = {0, 0, 0, 0, 0, 0};
  // GWAnimationSetData entries in insertion order, each held with a reference; created
  // by the first AddAnimation.
  GWList* entries = nullptr;
  // The entries that have a bound target, as Bind and Unbind leave them: the number of
  // animations whose reports make one report of the set.
  uint32_t boundCount = 0;
  // Counts the runs started by Play.
  uint32_t playSerial = 0;

 private:
  void ReleaseEntries();
  uint32_t CountBound() const;
};

}  // namespace GlimmerwickGfx
