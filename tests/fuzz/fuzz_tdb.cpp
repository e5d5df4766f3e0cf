// The text and file-name table reader over arbitrary bytes: no read past the image, no
// allocation the bytes cannot back, keys and values always paired.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint32_t column = data[0] % 9;
  const uint32_t maxLength = (data[0] & 0x80) ? 1023 : 0;
  GlimmerwickFramework::GWFile f;
  f.OpenMemory(data + 1, static_cast<uint32_t>(size - 1));
  std::vector<std::string> keys, values;
  std::string error;
  const bool ok = GlimmerwickFramework::GWFileDatabase::ParseTable(f, column, "*NULL STRING*", maxLength,
                                                                   keys, values, &error);
  if (keys.size() != values.size() || (!ok && !keys.empty()) || (!ok && error.empty())) std::abort();
  return 0;
}
