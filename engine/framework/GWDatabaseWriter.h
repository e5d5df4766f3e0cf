// Writes text and file-name database files (.tdb, .fdb) through the engine's file object,
// in the format GWFileDatabase reads. The data generator and the tests use it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace GlimmerwickFramework {

struct GWDatabaseEntry {
  std::string key;
  std::vector<std::string> variants;  // one per language or platform, in column order
};

class GWDatabaseWriter {
 public:
  // Writes the ids (unused by the reader) and the entries to a file of a mount (index
  // -1: the name is the path). False when any write fails.
  static bool Write(const std::string& name, int mountIndex, const std::vector<uint32_t>& ids,
                    const std::vector<GWDatabaseEntry>& entries);
};

}  // namespace GlimmerwickFramework
