// The key rules that weapons and equipment share: "Name" is looked up as a text id, "Value"
// keeps 32 bits, and every other key the item takes is a byte field keeping the low 8 bits
// of its number. A value with no integer form is refused and changes nothing.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/units/JsonStats.h"

namespace Vulmoth {

template <class Item>
struct ItemByteKey {
  const char* key;
  uint8_t Item::*field;
};

template <class Item, size_t N>
bool ParseItemKey(Item& item, const Json::Value& value, const char* key,
                  const ItemByteKey<Item> (&bytes)[N]) {
  if (!key) return false;
  if (JsonStats::KeyIs(key, "Name")) return JsonStats::TextIdOf(value, item.nameTextId);
  int32_t n = 0;
  if (JsonStats::KeyIs(key, "Value")) {
    if (!JsonStats::IntegerOf(value, n)) return false;
    item.Value = static_cast<uint32_t>(n);
    return true;
  }
  for (const ItemByteKey<Item>& k : bytes) {
    if (!JsonStats::KeyIs(key, k.key)) continue;
    if (!JsonStats::IntegerOf(value, n)) return false;
    item.*k.field = static_cast<uint8_t>(n);
    return true;
  }
  return false;
}

}  // namespace Vulmoth
