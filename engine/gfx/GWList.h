// The engine's small singly linked list of element pointers, with an optional callback that
// destroys an element whenever the list removes it. The render queue keeps its registered
// nodes in one, text panels their words, screens lists of their own.
#pragma once

#include <cstdint>

namespace GlimmerwickGfx {

class GWList {
 public:
  using GWDestroyCallback = void (*)(void* element);
  // Negative, zero or positive as a sorts before, with, or after b.
  using GWCompare = int (*)(void* a, void* b);

  struct Node {
    void* element;
    Node* next;
  };

  GWList() = default;
  explicit GWList(GWDestroyCallback callback) : destroyCallback(callback) {}
  // Clears the list: the destroy callback runs on every element still in it.
  ~GWList();
  GWList(const GWList&) = delete;
  GWList& operator=(const GWList&) = delete;

  // Appends at the tail.
  void PushBack(void* element);
  // The element at index counted from the head; none when index is not below the count.
  void* Get(uint32_t index) const;
  // Unlinks the first node holding element, destroys the element (callback) and frees the
  // node; an element not in the list changes nothing.
  void Remove(void* element);
  // Destroys every element (callback) and frees every node.
  void Clear();
  // Stable bubble sort of the nodes (relinked, elements stay in their nodes): a pair is
  // swapped only when compare returns more than 0, so equal elements keep their order.
  void Sort(GWCompare compare);

  Node* head = nullptr;
  GWDestroyCallback destroyCallback = nullptr;
  uint32_t count = 0;
};

}  // namespace GlimmerwickGfx
