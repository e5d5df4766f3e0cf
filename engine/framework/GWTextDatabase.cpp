// The text database and the language names.
#include "engine/framework/GWTextDatabase.h"

#include <algorithm>

#include "engine/framework/GWFileSystem.h"

namespace GlimmerwickFramework {
namespace {
// Holds the one shared text database, created on first use, and works out languages from names and
// text ids from keys. Load and GetString work on the database they are given, which need not be
// the shared one, and both pass on the same placeholder text. An id carries the table number above
// its low 16 bits and the index within the table in them.
GWTextDatabase*& TheDatabase() {
  static GWTextDatabase* db = nullptr;
  return db;
}

// The names each language is known by, lower-case (UTF-8).
const char* const kSpanish[] = {"esb", "esl", "eso", "esc", "esd", "esf",     "ese",
                                "esg", "esh", "esm", "esi", "esa", "esz",     "esr",
                                "esu", "esp", "esn", "esy", "esv", "spanish", "español"};
const char* const kGerman[] = {"dea", "deu", "dec", "del", "des", "german", "deutsch"};
const char* const kFrench[] = {"frb", "frc", "fra", "frl", "frs", "french", "français"};
const char* const kItalian[] = {"ita", "its", "italian", "italiano"};

// The length is deduced from the array, so a name can be added to a list without changing a count.
template <size_t N>
bool Listed(const std::string& lower, const char* const (&names)[N]) {
  for (const char* n : names)
    if (lower == n) return true;
  return false;
}
}  // namespace

const char* const GWTextDatabase::kTableFiles[kTableFileCount] = {
    "Qra_Marrowfen_frontend.tdb",     "Qra_Marrowfen_ingame.tdb",         "Qra_Marrowfen_shared.tdb",
    "Qra_Marrowfen_loading.tdb",      "Qra_Marrowfen_click_frontend.tdb", "Qra_Marrowfen_click_ingame.tdb",
    "Qra_Marrowfen_click_shared.tdb",
};

uint32_t LanguageFromName(const std::string& name) {
  // Letter by letter, A to Z only: the accented letters of the names are already
  // lower-case.
  std::string lower = name;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (Listed(lower, kSpanish)) return GW_LANGUAGE_SPANISH;
  if (Listed(lower, kGerman)) return GW_LANGUAGE_GERMAN;
  if (Listed(lower, kFrench)) return GW_LANGUAGE_FRENCH;
  if (Listed(lower, kItalian)) return GW_LANGUAGE_ITALIAN;
  // Names are compared whole: "Deutsch" folds to "deutsch" and gives German, while "de" or an
  // empty name matches no list and gives English.
  return GW_LANGUAGE_ENGLISH;
}

GWTextDatabase* GWTextDatabase::GetInstance() {
  GWTextDatabase*& db = TheDatabase();
  if (!db) db = new GWTextDatabase();
  return db;
}

void GWTextDatabase::DestroyInstance() {
  GWTextDatabase*& db = TheDatabase();
  delete db;
  db = nullptr;
}

const std::string& GWTextDatabase::NullString() {
  static const std::string null = "*NULL STRING*";
  return null;
}

bool GWTextDatabase::Load(uint32_t table, GWTextDatabase* database, const std::string& fileName,
                          std::string* error) {
  // Checked first because the call below reads the database's column.
  if (!database) return false;
  return LoadTable(database, table, fileName, g_TextMount, database->column, NullString(), 0, error);
}

const std::string& GWTextDatabase::GetString(uint32_t id, const GWFileDatabase* database) {
  return LookUp(id, database, NullString());
}

int32_t GWTextDatabase::FindId(const std::string& key, const GWFileDatabase* database) {
  if (!database) return -1;
  // The smaller count keeps the loop within the key lists that exist.
  const size_t tables = std::min<size_t>(database->keys.size(), database->tableCount);
  // Stopping at table 0x7FFF keeps ids from turning negative, so -1 can only mean not found.
  for (size_t t = 0; t < tables && t <= 0x7FFF; ++t) {
    const std::vector<std::string>& keys = database->keys[t];
    // An index above 0xFFFF cannot be written in an id.
    const size_t count = std::min<size_t>(keys.size(), 0x10000);
    // Key 5 of table 2 gives 0x20005, or 131077. For a repeated key the lowest table and index
    // win.
    for (size_t i = 0; i < count; ++i)
      if (keys[i] == key) return static_cast<int32_t>((t << 16) | i);
  }
  return -1;
}

}  // namespace GlimmerwickFramework
