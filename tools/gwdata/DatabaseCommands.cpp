// gwdata text <language> <id> and gwdata file <id>: an id looked up as the game looks it
// up, in the text tables (all seven loaded) or the file-name table.
#include <cstdio>
#include <cstdlib>

#include "engine/framework/GWFileDatabase.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/platform/GWAutomation.h"
#include "game/shell/Databases.h"
#include "tools/gwdata/GWData.h"

namespace GWData {

// Order matters: the variable is set, overwriting any earlier value, before Reload is called to
// pick it up.
void QuietMessageBoxes() {
  setenv("GW_HEADLESS", "1", 1);
  GlimmerwickPlatform::GWAutomation::Instance().Reload();
}

// Accepts the text only if all of it is a number that fits 32 bits; id is left untouched on
// failure. "0x1F" gives 31, "010" is decimal 10, and a bare "0x" is refused because the decimal
// parse stops at the x.
bool ParseId(const std::string& text, uint32_t& id) {
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const char* start = text.c_str() + (hex ? 2 : 0);
  // strtoull would take a sign itself and wrap "-1" round to a huge value instead of failing.
  if (*start == '\0' || *start == '-' || *start == '+' || *start == ' ') return false;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(start, &end, hex ? 16 : 10);
  // Input too long for strtoull comes back as its maximum, so this range test refuses it too,
  // without errno.
  if (*end != '\0' || v > 0xFFFFFFFFull) return false;
  id = static_cast<uint32_t>(v);
  return true;
}

namespace {
using GlimmerwickFramework::GWFileDatabase;
using GlimmerwickFramework::GWTextDatabase;

int Text(const Options& options) {
  uint32_t id = 0;
  // The count is tested first, so args[1] is read only when it exists.
  if (options.args.size() != 2 || !ParseId(options.args[1], id)) {
    std::fprintf(stderr, "usage: gwdata text <language> <id>   (id in decimal or 0x hex)\n");
    return 2;
  }
  QuietMessageBoxes();
  MountData(options);
  Vulmoth::InitDatabases(options.args[0]);
  GWTextDatabase* db = GWTextDatabase::GetInstance();
  for (uint32_t t = 0; t < GWTextDatabase::kTableFileCount; ++t) {
    std::string error;
    // A table that fails is reported but does not end the command; the exit code depends on the
    // lookup alone.
    if (!GWTextDatabase::Load(t, db, GWTextDatabase::kTableFiles[t], &error))
      std::fprintf(stderr, "gwdata: Text/%s: %s\n", GWTextDatabase::kTableFiles[t], error.c_str());
  }
  const std::string& text = GWTextDatabase::GetString(id, db);
  std::printf("%s\n", text.c_str());
  // Compares addresses, not contents, so text must stay a reference: a copy would never match and
  // a miss would return 0.
  if (&text == &GWTextDatabase::NullString()) {
    std::fprintf(stderr, "gwdata: no text for the id 0x%X in language %u\n", id, db->column);
    return 1;
  }
  return 0;
}

int File(const Options& options) {
  uint32_t id = 0;
  if (options.args.size() != 1 || !ParseId(options.args[0], id)) {
    std::fprintf(stderr, "usage: gwdata file <id>   (id in decimal or 0x hex)\n");
    return 2;
  }
  QuietMessageBoxes();
  MountData(options);
  Vulmoth::InitDatabases("English");
  GWFileDatabase* db = GWFileDatabase::GetInstance();
  std::string error;
  if (!GWFileDatabase::Load(db, &error))
    std::fprintf(stderr, "gwdata: FileDatabase/FileDatabase.fdb: %s\n", error.c_str());
  const std::string& name = GWFileDatabase::GetString(id, db);
  std::printf("%s\n", name.c_str());
  // As in Text, identity marks the miss, after the placeholder has already gone to standard
  // output.
  if (&name == &GWFileDatabase::ErrorString()) {
    std::fprintf(stderr, "gwdata: no file name for the id %u\n", id);
    return 1;
  }
  return 0;
}
}  // namespace

GWDATA_COMMAND("text", "<language> <id>", Text);
GWDATA_COMMAND("file", "<id>", File);

}  // namespace GWData
