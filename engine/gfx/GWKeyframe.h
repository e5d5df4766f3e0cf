// The base of the keys a keyframe animation keeps in its arrays: a time in milliseconds
// from the start of the clip and the links to its neighbours, which the animation sets
// once its keys are filled (LinkKeys). Each kind of key adds its value. FindKey is the
// search every evaluator makes for the key in force at a play position.
#pragma once

#include <cstdint>

namespace GlimmerwickGfx {

class GWKeyframe {
 public:
  GWKeyframe() = default;
  GWKeyframe(const GWKeyframe&) = delete;
  GWKeyframe& operator=(const GWKeyframe&) = delete;
  virtual ~GWKeyframe();
  // Takes the source's time and, from a key of the same kind, its value; with no source
  // nothing changes. The links stay.
  virtual void Copy(const GWKeyframe* source);

  uint32_t time = 0;
  GWKeyframe* previous = nullptr;
  GWKeyframe* next = nullptr;
};

// The key in force at time t among count keys sorted by time: the last key whose time is
// at or before t (key 0 before the first key, the last key after it); none for no keys.
// Times are compared as unsigned numbers. Keys whose times are out of order (a file's
// wrapped 16-bit times) still give one of the keys, never one outside the array.
template <class Key>
Key* FindKey(Key* keys, uint32_t count, uint32_t t) {
  if (!keys || count == 0) return nullptr;
  if (t == 0) return &keys[0];
  if (t >= keys[count - 1].time) return &keys[count - 1];
  if (t <= keys[0].time) return &keys[0];
  int64_t lo = 0, hi = static_cast<int64_t>(count) - 1, mid = 0;
  while (lo <= hi) {
    mid = (lo + hi) / 2;
    if (t < keys[mid].time) {
      hi = mid - 1;
    } else if (mid + 1 < static_cast<int64_t>(count) && t < keys[mid + 1].time) {
      return &keys[mid];
    } else if (t == keys[mid].time) {
      return &keys[mid];
    } else {
      lo = mid + 1;
    }
  }
  return &keys[mid];
}

}  // namespace GlimmerwickGfx
