// One row of an item kind table: the kind's number, the JSON file of the "Json" mount
// that defines it, and its display name, which is also the key of the item's object in
// that file and the name saves store it under.
#pragma once
#include <cstdint>
#include <cstring>

namespace Vulmoth {

struct ItemKind {
  uint32_t id;
  const char* jsonFile;
  const char* displayName;
};

// The row whose display name equals `name` byte for byte (letter case counts), or null.
inline const ItemKind* FindItemKind(const ItemKind* rows, int count, const char* name) {
  if (!name) return nullptr;
  for (int i = 0; i < count; ++i)
    if (std::strcmp(rows[i].displayName, name) == 0) return &rows[i];
  return nullptr;
}

}  // namespace Vulmoth
