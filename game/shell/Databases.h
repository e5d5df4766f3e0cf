// The two databases of the program's start: the text database in the chosen language
// and the file-name database of this build's platform variant.
#pragma once
#include <string>

namespace Vulmoth {

// The platform variant of this build's file names.
constexpr unsigned kFileNameVariant = 4;

// Sets up both databases (created on first use): texts in the language of the dialog's
// name with 10 tables, file names in variant 4 with 1 table. Their tables are
// allocated once; nothing is loaded yet.
void InitDatabases(const std::string& languageName);

// What the application's start loads into them: text tables 6 and 2 (the shared ones)
// and "FileDatabase.fdb". Needs the data mounts. False when any of them failed; then
// `failedFile` names the first that did (its path under the data folder) and `why` says
// what is wrong with it.
bool LoadStartTables(std::string* failedFile = nullptr, std::string* why = nullptr);

}  // namespace Vulmoth
