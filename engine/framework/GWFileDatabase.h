// The file-name database, and the table layout it shares with the text database: tables
// of keyed strings, filled from binary files that carry one variant of each string per
// platform (file names) or language (texts), of which only the database's column is
// kept. An id is (table << 16) | index.
//
// File format (little-endian; strings are a u32 length counting a terminating zero, then
// the bytes): u32 id count, that many u32 ids (unused), u32 entry count, then each entry:
// key string, u32 variant count, that many variant strings.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace GlimmerwickFramework {

class GWFile;

// What a table file held, for the data check.
struct GWDatabaseStats {
  uint32_t entries = 0;
  uint32_t fewestVariants = 0;  // over all entries (0 for an empty table)
  uint32_t refusedStrings = 0;  // strings longer than the reader takes
};

class GWFileDatabase {
 public:
  virtual ~GWFileDatabase() = default;

  // The one file-name database, created on first use with no tables.
  static GWFileDatabase* GetInstance();
  static void DestroyInstance();

  // Creates one empty table of keys and values per table count, unless done before.
  static void AllocateTables(GWFileDatabase* database);
  // Reads "FileDatabase.fdb" of the "Files" mount into table 0 (appending). Columns 7
  // and 8 keep variant 3. A missing or damaged file leaves the table as it was and
  // gives false (with the reason in `error` when given).
  static bool Load(GWFileDatabase* database, std::string* error = nullptr);
  // The file name of an id, or the shared "*ERROR*" for an id out of range or an empty
  // name.
  static const std::string& GetString(uint32_t id, const GWFileDatabase* database);
  static const std::string& ErrorString();

  // Empties one table (keys and values).
  void ClearTable(uint32_t table);

  // Reads one table file from `file`: its keys, and for each key the variant of
  // `column` (the fallback when it is empty, missing or longer than `maxLength` bytes
  // stored; 0 is no limit), so keys and values always pair up. False, with nothing
  // appended, when a count or length runs past the end of the file.
  static bool ParseTable(GWFile& file, uint32_t column, const std::string& fallback, uint32_t maxLength,
                         std::vector<std::string>& keys, std::vector<std::string>& values, std::string* error,
                         GWDatabaseStats* stats = nullptr);

  uint32_t tableCount = 0;
  uint32_t column = 0;
  std::vector<std::vector<std::string>> keys;    // per table, in file order
  std::vector<std::vector<std::string>> values;  // per table, the kept variant of each key

 protected:
  // The value of an id in a database, or `fallback` (the shared object itself).
  static const std::string& LookUp(uint32_t id, const GWFileDatabase* database, const std::string& fallback);
  // Loads a file of a mount into a table; the rules of ParseTable.
  static bool LoadTable(GWFileDatabase* database, uint32_t table, const std::string& fileName, int mountIndex,
                        uint32_t column, const std::string& fallback, uint32_t maxLength, std::string* error);
};

}  // namespace GlimmerwickFramework
