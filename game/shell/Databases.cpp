// Setting up and filling the databases at start.
#include "game/shell/Databases.h"

#include "engine/framework/GWFileDatabase.h"
#include "engine/framework/GWTextDatabase.h"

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

bool LoadStartTables() {
  GWTextDatabase* texts = GWTextDatabase::GetInstance();
  const bool clickShared = GWTextDatabase::Load(6, texts, GWTextDatabase::kTableFiles[6]);
  const bool shared = GWTextDatabase::Load(2, texts, GWTextDatabase::kTableFiles[2]);
  const bool files = GWFileDatabase::Load(GWFileDatabase::GetInstance());
  return clickShared && shared && files;
}

}  // namespace Vulmoth
