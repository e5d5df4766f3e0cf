// The database file writer.
#include "engine/framework/GWDatabaseWriter.h"

#include "engine/framework/GWFile.h"

namespace GlimmerwickFramework {

// Writes a count and the ids, then a count and the entries, each as key, variant count and
// variants. Every write sets the file's ok anew, so check folds it into good each time. Close
// resets ok, which leaves good to carry the answer.
bool GWDatabaseWriter::Write(const std::string& name, int mountIndex, const std::vector<uint32_t>& ids,
                             const std::vector<GWDatabaseEntry>& entries) {
  GWFile f;
  if (!f.OpenWrite(name, 0, mountIndex)) return false;
  bool good = true;
  auto check = [&] { good = good && f.ok != 0; };
  f.WriteU32(static_cast<uint32_t>(ids.size()));
  check();
  for (uint32_t id : ids) {
    f.WriteU32(id);
    check();
  }
  f.WriteU32(static_cast<uint32_t>(entries.size()));
  check();
  for (const GWDatabaseEntry& e : entries) {
    f.WriteString(e.key);
    check();
    f.WriteU32(static_cast<uint32_t>(e.variants.size()));
    check();
    for (const std::string& v : e.variants) {
      f.WriteString(v);
      check();
    }
  }
  f.Close();
  return good;
}

}  // namespace GlimmerwickFramework
