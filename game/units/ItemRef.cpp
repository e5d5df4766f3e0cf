// Item references: bounded name reads and record skipping.
#include "game/units/ItemRef.h"

#include <cstring>

namespace Vulmoth {
using GlimmerwickFramework::GWFile;

const char kEmptyItemRef[] = "None";

namespace {
// Reads and discards in pieces of at most 64 bytes, so 150 bytes go as 64, 64 and 22. Callers
// check `n` against Remaining first.
void Skip(GWFile& file, uint32_t n) {
  uint8_t scratch[64];
  while (n > 0) {
    const uint32_t step = n < sizeof scratch ? n : static_cast<uint32_t>(sizeof scratch);
    file.Read(scratch, step);
    n -= step;
  }
}
}  // namespace

ItemRefName ReadItemRefName(GWFile& file, std::string& name) {
  name.clear();
  if (file.Remaining() < 4) {
    Skip(file, file.Remaining());
    return ItemRefName::kTruncated;
  }
  const uint32_t length = file.ReadU32();
  // Checked before anything is read, so a damaged length cannot run past the end; the rest of the
  // file is consumed instead.
  if (length > file.Remaining()) {
    Skip(file, file.Remaining());
    return ItemRefName::kTruncated;
  }
  // The stored length counts the terminating zero.
  if (length > kMaxItemRefName + 1) {
    Skip(file, length);
    return ItemRefName::kTooLong;
  }
  char buffer[kMaxItemRefName + 2] = {};
  file.Read(buffer, length);
  // The name ends at its first zero, even if the stored length is greater. A length of 128 with no
  // zero in it gives n = 128 and is refused as too long.
  const size_t n = strnlen(buffer, length);
  if (n > kMaxItemRefName) return ItemRefName::kTooLong;
  name.assign(buffer, n);
  return ItemRefName::kRead;
}

bool SkipItemRefRecord(GWFile& file, uint32_t bytes) {
  if (file.Remaining() < bytes) {
    Skip(file, file.Remaining());
    return false;
  }
  Skip(file, bytes);
  return true;
}

}  // namespace Vulmoth
