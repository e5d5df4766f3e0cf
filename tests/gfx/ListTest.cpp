// The engine list: order, removal with the destroy callback, clearing and the stable sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/gfx/GWList.h"

using GlimmerwickGfx::GWList;

namespace {

// One log serves all the tests in the program, so a test that checks it clears it first.
std::vector<std::string>& Destroyed() {
  static std::vector<std::string> log;
  return log;
}

// Copies the string's value and frees nothing, since the elements are locals of the tests.
void LogDestroy(void* element) { Destroyed().push_back(*static_cast<std::string*>(element)); }

struct Item {
  int key;
  int tag;
};

// Negative, zero or positive as a sorts before, with or after b. The keys used here run from -1 to
// 9, so the subtraction cannot overflow.
int ByKey(void* a, void* b) { return static_cast<Item*>(a)->key - static_cast<Item*>(b)->key; }

// Follows the next links rather than calling Get, so the chain itself is what gets compared.
std::vector<int> Keys(const GWList& list) {
  std::vector<int> keys;
  for (GWList::Node* n = list.head; n; n = n->next) keys.push_back(static_cast<Item*>(n->element)->key);
  return keys;
}

}  // namespace

TEST(List, PushBackAndGet) {
  std::string a = "a", b = "b", c = "c";
  GWList list;
  EXPECT_EQ(list.Get(0), nullptr);
  list.PushBack(&a);
  list.PushBack(&b);
  list.PushBack(&c);
  EXPECT_EQ(list.count, 3u);
  EXPECT_EQ(list.Get(0), &a);
  EXPECT_EQ(list.Get(1), &b);
  EXPECT_EQ(list.Get(2), &c);
  EXPECT_EQ(list.Get(3), nullptr);
}

TEST(List, RemoveDestroysOnlyThatElement) {
  Destroyed().clear();
  std::string a = "a", b = "b", c = "c", stranger = "s";
  GWList list(LogDestroy);
  list.PushBack(&a);
  list.PushBack(&b);
  list.PushBack(&c);
  // An element that is not in the list changes no count and runs no callback.
  list.Remove(&stranger);
  EXPECT_EQ(list.count, 3u);
  EXPECT_TRUE(Destroyed().empty());
  list.Remove(&b);
  EXPECT_EQ(Destroyed(), std::vector<std::string>{"b"});
  EXPECT_EQ(list.count, 2u);
  EXPECT_EQ(list.Get(0), &a);
  EXPECT_EQ(list.Get(1), &c);
  list.Remove(&a);
  list.Remove(&c);
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.count, 0u);
  // The log follows the order of the Remove calls, not the order in the list.
  EXPECT_EQ(Destroyed(), (std::vector<std::string>{"b", "a", "c"}));
}

TEST(List, ClearWithAndWithoutCallback) {
  Destroyed().clear();
  std::string a = "a", b = "b";
  {
    GWList plain;
    plain.PushBack(&a);
    plain.PushBack(&b);
    plain.Clear();
    EXPECT_EQ(plain.head, nullptr);
    EXPECT_EQ(plain.count, 0u);
    EXPECT_TRUE(Destroyed().empty());
  }
  GWList owning(LogDestroy);
  owning.PushBack(&a);
  owning.PushBack(&b);
  owning.Clear();
  EXPECT_EQ(Destroyed(), (std::vector<std::string>{"a", "b"}));
  // Clearing an already empty list calls nothing, so the log stays at two entries.
  owning.Clear();
  EXPECT_EQ(Destroyed().size(), 2u);
  // A list destroyed with elements still in it destroys them.
  {
    GWList scoped(LogDestroy);
    scoped.PushBack(&a);
  }
  EXPECT_EQ(Destroyed().size(), 3u);
}

TEST(List, SortOrdersAndIsStable) {
  // The keys cover an empty list, a single element, ordered and reversed runs, and repeats that
  // show whether the sort is stable.
  struct Case {
    std::vector<int> keys;
  } cases[] = {{{}},
               {{1}},
               {{3, 1, 2}},
               {{2, 1}},
               {{1, 2, 3, 4}},
               {{4, 3, 2, 1}},
               {{2, 2, 1, 2, 1, 3, 1}},
               {{5, 0, 5, 0, 5, 0, 9, -1}}};
  for (const Case& c : cases) {
    std::vector<Item> items;
    // The tag records the starting position, which tells equal keys apart after the sort.
    for (size_t i = 0; i < c.keys.size(); ++i) items.push_back({c.keys[i], int(i)});
    GWList list;
    // The list keeps pointers into items, so items must be complete by now: a later push_back
    // could move its storage and leave them dangling.
    for (Item& item : items) list.PushBack(&item);
    list.Sort(ByKey);

    std::vector<Item> expected = items;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Item& a, const Item& b) { return a.key < b.key; });
    // This and the null check below are fatal, as the walk would otherwise go through a missing
    // node.
    ASSERT_EQ(list.count, items.size());
    GWList::Node* n = list.head;
    for (const Item& e : expected) {
      ASSERT_NE(n, nullptr);
      const Item* got = static_cast<Item*>(n->element);
      EXPECT_EQ(got->key, e.key);
      // For keys 2, 2, 1, 2, 1, 3, 1 the tags must come out as 2, 4, 6, 0, 1, 3, 5.
      EXPECT_EQ(got->tag, e.tag);  // equal keys keep their order
      n = n->next;
    }
    // The last node must end the chain; a stale link left by the sort would show here.
    EXPECT_EQ(n, nullptr);
  }

  // Comparing by a - b orders 3, 1, 2 as 1, 2, 3, and Get follows the relinked order.
  Item three{3, 0}, one{1, 1}, two{2, 2};
  GWList list;
  list.PushBack(&three);
  list.PushBack(&one);
  list.PushBack(&two);
  list.Sort(ByKey);
  EXPECT_EQ(Keys(list), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(list.Get(0), &one);
  EXPECT_EQ(list.Get(2), &three);
}
