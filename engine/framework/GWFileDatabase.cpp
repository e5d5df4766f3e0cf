// The file-name database and the table reader both databases use. Every count and
// length in a table file is checked against the bytes that remain before it is used.
#include "engine/framework/GWFileDatabase.h"

#include <algorithm>

#include "engine/framework/GWDataReport.h"
#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileSystem.h"

namespace GlimmerwickFramework {
namespace {
GWFileDatabase*& TheDatabase() {
  static GWFileDatabase* db = nullptr;
  return db;
}

// The reader's string buffer holds 1024 bytes: a stored string (counting its zero) of
// at most 1023 fits.
constexpr uint32_t kFileNameBuffer = 1024;

bool SkipBytes(GWFile& f, uint32_t n) {
  char scratch[512];
  while (n > 0) {
    const uint32_t step = std::min<uint32_t>(n, sizeof scratch);
    f.Read(scratch, step);
    n -= step;
  }
  return true;
}

// A counted string. False when the file ends first; a string longer than maxLength
// (0: no limit) is consumed and refused (`refused` set, `out` empty).
bool ReadCounted(GWFile& f, uint32_t maxLength, std::string& out, bool& refused) {
  out.clear();
  refused = false;
  if (f.Remaining() < 4) return false;
  const uint32_t n = f.ReadU32();
  if (n > f.Remaining()) return false;
  if (maxLength != 0 && n > maxLength) {
    refused = true;
    return SkipBytes(f, n);
  }
  if (n == 0) return true;
  out.assign(n, '\0');
  f.Read(&out[0], n);
  // The text ends at its first zero: the stored terminator, or an earlier one.
  const size_t zero = out.find('\0');
  if (zero != std::string::npos) out.resize(zero);
  return true;
}

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}
}  // namespace

GWFileDatabase* GWFileDatabase::GetInstance() {
  GWFileDatabase*& db = TheDatabase();
  if (!db) db = new GWFileDatabase();
  return db;
}

void GWFileDatabase::DestroyInstance() {
  GWFileDatabase*& db = TheDatabase();
  delete db;
  db = nullptr;
}

const std::string& GWFileDatabase::ErrorString() {
  static const std::string error = "*ERROR*";
  return error;
}

void GWFileDatabase::AllocateTables(GWFileDatabase* database) {
  if (!database || !database->keys.empty()) return;
  database->keys.resize(database->tableCount);
  database->values.resize(database->tableCount);
}

void GWFileDatabase::ClearTable(uint32_t table) {
  if (table >= keys.size() || table >= values.size()) return;
  keys[table].clear();
  values[table].clear();
}

const std::string& GWFileDatabase::LookUp(uint32_t id, const GWFileDatabase* database,
                                          const std::string& fallback) {
  const uint32_t table = id >> 16;
  const uint32_t index = id & 0xFFFFu;
  // A table past the count (as the -1 of a failed FindId gives) is out of range too.
  if (!database || table >= database->tableCount || table >= database->values.size()) return fallback;
  const std::vector<std::string>& column = database->values[table];
  if (index >= column.size()) return fallback;
  const std::string& value = column[index];
  return value == fallback ? fallback : value;
}

const std::string& GWFileDatabase::GetString(uint32_t id, const GWFileDatabase* database) {
  return LookUp(id, database, ErrorString());
}

bool GWFileDatabase::ParseTable(GWFile& f, uint32_t column, const std::string& fallback, uint32_t maxLength,
                                std::vector<std::string>& keysOut, std::vector<std::string>& valuesOut,
                                std::string* error, GWDatabaseStats* stats) {
  GWDatabaseStats counted;
  if (f.Remaining() < 4) return Fail(error, "the file ends before its id count");
  const uint32_t idCount = f.ReadU32();
  if (idCount > f.Remaining() / 4)
    return Fail(error, "its " + std::to_string(idCount) + " ids run past the end of the file");
  SkipBytes(f, idCount * 4);
  if (f.Remaining() < 4) return Fail(error, "the file ends before its entry count");
  const uint32_t entryCount = f.ReadU32();
  // Every entry takes at least its key's length and its variant count.
  if (entryCount > f.Remaining() / 8)
    return Fail(error, "its " + std::to_string(entryCount) + " entries cannot fit in the bytes left");
  std::vector<std::string> keys, values;
  keys.reserve(entryCount);
  values.reserve(entryCount);
  counted.fewestVariants = entryCount ? UINT32_MAX : 0;
  for (uint32_t e = 0; e < entryCount; ++e) {
    const std::string where = "entry " + std::to_string(e);
    std::string key;
    bool refused = false;
    if (!ReadCounted(f, maxLength, key, refused))
      return Fail(error, where + ": its key runs past the end of the file");
    if (refused) ++counted.refusedStrings;
    if (f.Remaining() < 4)
      return Fail(error, where + " (" + key + "): the file ends before its variant count");
    const uint32_t variantCount = f.ReadU32();
    if (variantCount > f.Remaining() / 4)
      return Fail(error, where + " (" + key + "): its " + std::to_string(variantCount) +
                             " variants run past the end of the file");
    counted.fewestVariants = std::min(counted.fewestVariants, variantCount);
    // An entry without the column's variant keeps its key paired with the fallback, so
    // that every later entry still gets its own value.
    std::string kept = fallback;
    for (uint32_t v = 0; v < variantCount; ++v) {
      std::string variant;
      bool tooLong = false;
      if (!ReadCounted(f, maxLength, variant, tooLong))
        return Fail(
            error, where + " (" + key + "): variant " + std::to_string(v) + " runs past the end of the file");
      if (tooLong) ++counted.refusedStrings;
      if (v == column && !tooLong && !variant.empty()) kept = std::move(variant);
    }
    keys.push_back(std::move(key));
    values.push_back(std::move(kept));
  }
  counted.entries = entryCount;
  keysOut.insert(keysOut.end(), std::make_move_iterator(keys.begin()), std::make_move_iterator(keys.end()));
  valuesOut.insert(valuesOut.end(), std::make_move_iterator(values.begin()),
                   std::make_move_iterator(values.end()));
  if (stats) *stats = counted;
  return true;
}

bool GWFileDatabase::LoadTable(GWFileDatabase* database, uint32_t table, const std::string& fileName,
                               int mountIndex, uint32_t keptColumn, const std::string& fallback,
                               uint32_t maxLength, std::string* error) {
  if (!database || table >= database->tableCount || table >= database->keys.size() ||
      table >= database->values.size())
    return Fail(error, "there is no table " + std::to_string(table));
  GWFile file;
  std::string why;
  bool loaded = false;
  if (!file.OpenRead(fileName, GWFile::kWholeFile, mountIndex))
    why = kGWDataFileMissing;
  else
    loaded = ParseTable(file, keptColumn, fallback, maxLength, database->keys[table], database->values[table],
                        &why);
  if (loaded) return true;
  GWReportDataFile(mountIndex, fileName, why);
  return Fail(error, why);
}

bool GWFileDatabase::Load(GWFileDatabase* database, std::string* error) {
  if (!database) return Fail(error, "no database");
  const uint32_t keptColumn = database->column == 7 || database->column == 8 ? 3 : database->column;
  return LoadTable(database, 0, "FileDatabase.fdb", g_FilesMount, keptColumn, ErrorString(),
                   kFileNameBuffer - 1, error);
}

}  // namespace GlimmerwickFramework
