// The singly linked engine list.
#include "engine/gfx/GWList.h"

namespace GlimmerwickGfx {

GWList::~GWList() { Clear(); }

void GWList::PushBack(void* element) {
  Node** link = &head;
  while (*link) link = &(*link)->next;
  *link = new Node{element, nullptr};
  ++count;
}

void* GWList::Get(uint32_t index) const {
  if (index >= count) return nullptr;
  Node* node = head;
  for (uint32_t i = 0; node && i < index; ++i) node = node->next;
  return node ? node->element : nullptr;
}

void GWList::Remove(void* element) {
  for (Node** link = &head; *link; link = &(*link)->next) {
    Node* node = *link;
    if (node->element != element) continue;
    *link = node->next;
    --count;
    // Unlinked before the callback runs, which may itself walk or change the list.
    if (destroyCallback && element) destroyCallback(element);
    delete node;
    return;
  }
}

void GWList::Clear() {
  if (!head || count == 0) return;
  Node* node = head;
  head = nullptr;
  count = 0;
  while (node) {
    Node* next = node->next;
    if (destroyCallback && node->element) destroyCallback(node->element);
    delete node;
    node = next;
  }
}

void GWList::Sort(GWCompare compare) {
  if (!compare || !head || !head->next) return;
  // Each pass leaves its largest element at its end; the next pass stops before it.
  Node* end = nullptr;
  while (head->next != end) {
    Node** link = &head;
    Node* a = head;
    while (a->next != end) {
      Node* b = a->next;
      if (compare(a->element, b->element) > 0) {
        a->next = b->next;
        b->next = a;
        *link = b;
        link = &b->next;
      } else {
        link = &a->next;
        a = b;
      }
    }
    end = a;
  }
}

}  // namespace GlimmerwickGfx
