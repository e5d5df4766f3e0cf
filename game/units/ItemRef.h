// The shared part of the item references inside unit records: a counted name string, the
// string "None" alone for an empty slot, and after any other name a fixed number of
// bytes that depends on the item's class.
//
// The reader always consumes those bytes after a name other than "None", whether or not
// the name still resolves to an item: names the item tables no longer hold (data changed
// between builds, a damaged record) must not shift the rest of the record.
#pragma once
#include <cstdint>
#include <string>

#include "engine/framework/GWFile.h"

namespace Vulmoth {

// The name an empty slot is saved under.
extern const char kEmptyItemRef[];
// The longest name a reference is read with (the reader's buffer holds 127 characters).
constexpr size_t kMaxItemRefName = 127;

enum class ItemRefName {
  kRead,       // `name` holds the stored name
  kTooLong,    // a name longer than the reader takes: read through, no item can have it
  kTruncated,  // the file ends inside the string
};

// Reads the name string of a reference; every length is checked against the bytes left.
ItemRefName ReadItemRefName(GlimmerwickFramework::GWFile& file, std::string& name);
// Reads past the fixed bytes that follow a name; false when the file ends first.
bool SkipItemRefRecord(GlimmerwickFramework::GWFile& file, uint32_t bytes);

}  // namespace Vulmoth
