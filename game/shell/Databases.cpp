// Setting up and filling the databases at start.
#include "game/shell/Databases.h"

#include "engine/framework/GWFileDatabase.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWTextDatabase.h"
#include "game/shell/DataMounts.h"

namespace Vulmoth {
using GlimmerwickFramework::GWFileDatabase;
using GlimmerwickFramework::GWTextDatabase;

void InitDatabases(const std::string& languageName) {
  GWTextDatabase* texts = GWTextDatabase::GetInstance();
  texts->column = GlimmerwickFramework::LanguageFromName(languageName);
  texts->tableCount = 10;
  GWFileDatabase::AllocateTables(texts);

  GWFileDatabase* files = GWFileDatabase::GetInstance();
  files->column = kFileNameVariant;
  files->tableCount = 1;
  GWFileDatabase::AllocateTables(files);
}

bool LoadStartTables(std::string* failedFile, std::string* why) {
  GWTextDatabase* texts = GWTextDatabase::GetInstance();
  bool all = true;
  // Every table is loaded even after one failed: each failure is reported.
  auto note = [&](bool loaded, int mount, const char* file, const std::string& error) {
    if (loaded || !all) {
      all = all && loaded;
      return;
    }
    all = false;
    if (failedFile) *failedFile = DataFilePath(mount, file);
    if (why) *why = error.empty() ? "it could not be read" : error;
  };
  std::string error;
  const char* clickShared = GWTextDatabase::kTableFiles[6];
  note(GWTextDatabase::Load(6, texts, clickShared, &error), GlimmerwickFramework::g_TextMount, clickShared, error);
  const char* shared = GWTextDatabase::kTableFiles[2];
  note(GWTextDatabase::Load(2, texts, shared, &error), GlimmerwickFramework::g_TextMount, shared, error);
  note(GWFileDatabase::Load(GWFileDatabase::GetInstance(), &error), GlimmerwickFramework::g_FilesMount,
       "FileDatabase.fdb", error);
  return all;
}

}  // namespace Vulmoth
