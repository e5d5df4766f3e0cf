// The text tables (data/text/<table>.txt to Text/<table>.tdb) and the file-name table
// (data/files/FileDatabase.txt to FileDatabase/FileDatabase.fdb), written with the
// engine's own database writer. The source formats are described in data/text/README.md
// and at the top of FileDatabase.txt.
#include <cstdlib>
#include <sstream>

#include "engine/framework/GWDatabaseWriter.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/platform/GWFiles.h"
#include "tools/datagen/DataGen.h"

namespace DataGen {
namespace {
using GlimmerwickFramework::GWDatabaseEntry;
using GlimmerwickFramework::GWDatabaseWriter;
using GlimmerwickFramework::GWTextDatabase;

// Language codes in the text database's column order.
const char* const kLanguageCodes[] = {"en", "es", "de", "fr", "it"};
constexpr size_t kLanguages = 5;
constexpr uint32_t kFileNameVariants = 5;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool ParseTextTable(Context& ctx, const std::string& file, const std::string& text,
                    std::vector<GWDatabaseEntry>& entries) {
  const std::vector<std::string> lines = Lines(text);
  bool good = true;
  auto fail = [&](size_t line, const std::string& why) {
    ctx.Fail(file + ":" + std::to_string(line + 1) + ": " + why);
    good = false;
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == ' ') {
      fail(i, "a text without a key above it");
      continue;
    }
    GWDatabaseEntry entry;
    entry.key = line;
    // "@<number> <key>" puts the entry at that number; the numbers between are filled
    // with unused entries, whose texts are empty.
    if (line[0] == '@') {
      char* end = nullptr;
      const unsigned long number = std::strtoul(line.c_str() + 1, &end, 0);
      if (end == line.c_str() + 1 || *end != ' ' || number > 0xFFFF) {
        fail(i, "expected @<number> <key>");
        continue;
      }
      if (number < entries.size()) {
        fail(i, "entry numbers must rise: " + std::to_string(number) + " comes after " +
                    std::to_string(entries.size() - 1));
        continue;
      }
      while (entries.size() < number)
        entries.push_back({"unused_" + std::to_string(entries.size()), std::vector<std::string>(kLanguages)});
      entry.key = std::string(end + 1);
    }
    for (const char* code : kLanguageCodes) {
      const size_t at = i + 1;
      const std::string& t = at < lines.size() ? lines[at] : std::string();
      const std::string prefix = std::string("  ") + code;
      if (t.compare(0, prefix.size(), prefix) != 0 || (t.size() > prefix.size() && t[prefix.size()] != ' ')) {
        fail(at, "the key " + entry.key + " needs its '" + code + "' text here");
        break;
      }
      entry.variants.push_back(t.size() > prefix.size() ? t.substr(prefix.size() + 1) : std::string());
      i = at;
    }
    if (entry.variants.size() == kLanguages) entries.push_back(entry);
  }
  return good;
}

void WriteTextTables(Context& ctx) {
  const std::string out = GlimmerwickPlatform::GWJoinPath(ctx.out, "Text");
  if (!MakeFolders(out)) {
    ctx.Fail("cannot create " + out);
    return;
  }
  for (uint32_t table = 0; table < GWTextDatabase::kTableFileCount; ++table) {
    const std::string tdb = GWTextDatabase::kTableFiles[table];
    const std::string stem = tdb.substr(0, tdb.rfind('.'));
    const std::string source = GlimmerwickPlatform::GWJoinPath(ctx.source, "text/" + stem + ".txt");
    std::string text;
    if (!ReadFile(source, text)) {
      ctx.Fail("cannot read " + source);
      continue;
    }
    std::vector<GWDatabaseEntry> entries;
    if (!ParseTextTable(ctx, source, text, entries)) continue;
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < entries.size(); ++i) ids.push_back((table << 16) | i);
    if (!GWDatabaseWriter::Write(out + "/" + tdb, -1, ids, entries))
      ctx.Fail("cannot write " + out + "/" + tdb);
  }
}

void WriteFileDatabase(Context& ctx) {
  const std::string source = GlimmerwickPlatform::GWJoinPath(ctx.source, "files/FileDatabase.txt");
  std::string text;
  if (!ReadFile(source, text)) {
    ctx.Fail("cannot read " + source);
    return;
  }
  std::vector<GWDatabaseEntry> entries;
  const std::vector<std::string> lines = Lines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::istringstream in(lines[i]);
    std::string idText, key, name;
    if (!(in >> idText) || idText[0] == '#') continue;
    in >> key >> std::ws;
    std::getline(in, name);
    char* end = nullptr;
    const unsigned long id = std::strtoul(idText.c_str(), &end, 10);
    const std::string where = source + ":" + std::to_string(i + 1) + ": ";
    if (*end != '\0' || id > 0xFFFF || key.empty() || name.empty()) {
      ctx.Fail(where + "expected <id> <key> <file name>");
      continue;
    }
    if (id < entries.size()) {
      ctx.Fail(where + "ids must rise: " + idText + " comes after " + std::to_string(entries.size() - 1));
      continue;
    }
    // Ids are positions: fill the gap with unused entries.
    while (entries.size() < id)
      entries.push_back(
          {"unused_" + std::to_string(entries.size()), std::vector<std::string>(kFileNameVariants)});
    entries.push_back({key, std::vector<std::string>(kFileNameVariants, name)});
  }
  const std::string out = GlimmerwickPlatform::GWJoinPath(ctx.out, "FileDatabase");
  if (!MakeFolders(out)) {
    ctx.Fail("cannot create " + out);
    return;
  }
  std::vector<uint32_t> ids;
  for (uint32_t i = 0; i < entries.size(); ++i) ids.push_back(i);
  if (!GWDatabaseWriter::Write(out + "/FileDatabase.fdb", -1, ids, entries))
    ctx.Fail("cannot write " + out + "/FileDatabase.fdb");
}

void WriteDatabases(Context& ctx) {
  WriteTextTables(ctx);
  WriteFileDatabase(ctx);
}
}  // namespace

DATAGEN_STEP(30, "text and file-name databases", WriteDatabases);

}  // namespace DataGen
