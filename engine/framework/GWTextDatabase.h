// The text database: the localised texts of the game, one table per text file, keeping
// the variant of the language chosen at start. Shares its layout and reader with the
// file-name database.
#pragma once
#include <cstdint>
#include <string>

#include "engine/framework/GWFileDatabase.h"

namespace GlimmerwickFramework {

// Language ids, the text database's column.
enum GWLanguage : uint32_t {
  GW_LANGUAGE_ENGLISH = 0,
  GW_LANGUAGE_SPANISH = 1,
  GW_LANGUAGE_GERMAN = 2,
  GW_LANGUAGE_FRENCH = 3,
  GW_LANGUAGE_ITALIAN = 4,
};

// The language of a name from the settings dialog or a language code ("Deutsch", "ESP",
// "fra", ...), compared whole after lower-casing; English for any other name.
uint32_t LanguageFromName(const std::string& name);

class GWTextDatabase : public GWFileDatabase {
 public:
  // The text tables with files, in table order (tables 7 to 9 have none).
  static constexpr uint32_t kTableFileCount = 7;
  static const char* const kTableFiles[kTableFileCount];

  static GWTextDatabase* GetInstance();
  static void DestroyInstance();

  // Reads a .tdb file of the "Text" mount into a table (appending). A missing or damaged
  // file, or a table past the count, leaves the database as it was and gives false.
  static bool Load(uint32_t table, GWTextDatabase* database, const std::string& fileName,
                   std::string* error = nullptr);
  // The text of an id, or the shared "*NULL STRING*" for an id out of range or an empty
  // text.
  static const std::string& GetString(uint32_t id, const GWFileDatabase* database);
  static const std::string& NullString();
  // The id of the first entry, over the tables and their entries in order, whose key is
  // exactly `key`; -1 when there is none. Works on either database.
  static int32_t FindId(const std::string& key, const GWFileDatabase* database);
};

}  // namespace GlimmerwickFramework
