// The text tables (data/text/<table>.txt, then the .txt files of data/text/<table>/ in
// name order, to Text/<table>.tdb) and the file-name table
// (data/files/FileDatabase.txt and the other .txt files beside it, merged by id, to
// FileDatabase/FileDatabase.fdb), written with the engine's own database writer. The
// source formats are described in data/text/README.md and at the top of FileDatabase.txt.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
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
// Has to equal the number of codes above: ParseTextTable stores an entry only when it has this
// many texts.
constexpr size_t kLanguages = 5;
constexpr uint32_t kFileNameVariants = 5;

// A text as the table holds it: a backslash and n in the source are a line break, two
// backslashes one backslash.
std::string Unescaped(const std::string& source) {
  std::string text;
  for (size_t i = 0; i < source.size(); ++i) {
    // Both characters of a pair are consumed at once, so two backslashes followed by n give a
    // backslash and an n, not a line break. A backslash before anything else, or at the end, is
    // kept as it is.
    if (source[i] == '\\' && i + 1 < source.size() && (source[i + 1] == 'n' || source[i + 1] == '\\')) {
      text += source[i + 1] == 'n' ? '\n' : '\\';
      ++i;
    } else {
      text += source[i];
    }
  }
  return text;
}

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

// Appends to entries, whose index is the entry number, so numbering carries on from one file of a
// table to the next. Reading goes on after an error so that one run reports the later ones too;
// false then tells the caller not to write the table.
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
      // Base 0 takes decimal, 0x hexadecimal and, with a leading zero, octal: @0x10 is 16 and @010
      // is 8. The limit keeps the number inside the low 16 bits of the id built in
      // WriteTextTables.
      const unsigned long number = std::strtoul(line.c_str() + 1, &end, 0);
      if (end == line.c_str() + 1 || *end != ' ' || number > 0xFFFF) {
        fail(i, "expected @<number> <key>");
        continue;
      }
      // With entries 0 to 2 present, @2 is refused, @3 is just the next entry, and @5 first adds
      // unused_3 and unused_4.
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
      // The texts have to follow the key directly, in the order of kLanguageCodes, with no blank
      // or comment line between. Past the end of the file an empty string stands in, which fails
      // the prefix test.
      const std::string& t = at < lines.size() ? lines[at] : std::string();
      const std::string prefix = std::string("  ") + code;
      // A line of just the prefix is an empty text. Otherwise a space has to follow the code, and
      // only that one space is dropped, so further ones belong to the text.
      if (t.compare(0, prefix.size(), prefix) != 0 || (t.size() > prefix.size() && t[prefix.size()] != ' ')) {
        fail(at, "the key " + entry.key + " needs its '" + code + "' text here");
        break;
      }
      entry.variants.push_back(t.size() > prefix.size() ? Unescaped(t.substr(prefix.size() + 1))
                                                        : std::string());
      // Moves the outer loop past the text just read. After a failed text i stays on the last good
      // line, so the offending line is looked at again as a possible key.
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
  // The table's index becomes the upper half of its ids, so the order of kTableFiles fixes them. A
  // table whose sources have errors is skipped, and the loop goes on with the others.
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
    // The files of the table's folder go on where the table's file ends, in name order.
    namespace fs = std::filesystem;
    const fs::path more = fs::path(ctx.source) / "text" / stem;
    std::vector<fs::path> parts;
    std::error_code ec;
    if (fs::is_directory(more, ec))
      for (const auto& item : fs::directory_iterator(more, ec))
        if (item.path().extension() == ".txt") parts.push_back(item.path());
    // Directory iteration has no fixed order, and the entry numbers depend on the order of the
    // parts.
    std::sort(parts.begin(), parts.end());
    bool good = true;
    for (const fs::path& part : parts) {
      std::string partText;
      if (!ReadFile(part.string(), partText)) {
        ctx.Fail("cannot read " + part.string());
        good = false;
      } else {
        // The parse stands left of && so that it runs, and reports its errors, even after an
        // earlier part failed.
        good = ParseTextTable(ctx, part.string(), partText, entries) && good;
      }
    }
    if (!good) continue;
    std::vector<uint32_t> ids;
    // Entry 5 of table 2 gets the id 0x20005.
    for (uint32_t i = 0; i < entries.size(); ++i) ids.push_back((table << 16) | i);
    if (!GWDatabaseWriter::Write(out + "/" + tdb, -1, ids, entries))
      ctx.Fail("cannot write " + out + "/" + tdb);
  }
}

void WriteFileDatabase(Context& ctx) {
  std::map<uint32_t, FileNameSource> names;
  // ReadFileNames has recorded the errors already. The map hands out ids in rising order, which
  // the gap filling below needs: ids 0 and 3 leave 1 and 2 to fill.
  if (!ReadFileNames(ctx, names)) return;
  std::vector<GWDatabaseEntry> entries;
  for (const auto& [id, source] : names) {
    // Ids are positions: fill the gap with unused entries.
    while (entries.size() < id)
      entries.push_back(
          {"unused_" + std::to_string(entries.size()), std::vector<std::string>(kFileNameVariants)});
    // The same file name is repeated for every variant of the entry.
    entries.push_back({source.key, std::vector<std::string>(kFileNameVariants, source.name)});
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

bool ReadFileNames(Context& ctx, std::map<uint32_t, FileNameSource>& out) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(ctx.source) / "files";
  // FileDatabase.txt first, then the other sources in name order.
  std::vector<fs::path> sources = {folder / "FileDatabase.txt"};
  std::vector<fs::path> others;
  std::error_code ec;
  for (const auto& item : fs::directory_iterator(folder, ec)) {
    if (item.path().extension() == ".txt" && item.path().filename() != "FileDatabase.txt")
      others.push_back(item.path());
  }
  std::sort(others.begin(), others.end());
  sources.insert(sources.end(), others.begin(), others.end());
  // ctx may hold errors of earlier steps, so success is judged by whether the count grew here.
  const size_t errors = ctx.errors.size();
  for (const fs::path& path : sources) {
    const std::string source = path.string();
    std::string text;
    if (!ReadFile(source, text)) {
      ctx.Fail("cannot read " + source);
      continue;
    }
    const std::vector<std::string> lines = Lines(text);
    // Starts again for each file: ids rise within a file, while the ranges of different files may
    // interleave. An id repeated across files is caught by emplace below, which keeps the first
    // entry.
    long previous = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
      std::istringstream in(lines[i]);
      std::string idText, key, name;
      if (!(in >> idText) || idText[0] == '#') continue;
      in >> key >> std::ws;
      // Takes the rest of the line, so a file name may contain spaces; a line that ends after the
      // key leaves name empty and is refused below.
      std::getline(in, name);
      char* end = nullptr;
      const unsigned long id = std::strtoul(idText.c_str(), &end, 10);
      const std::string where = source + ":" + std::to_string(i + 1) + ": ";
      if (*end != '\0' || id > 0xFFFF || key.empty() || name.empty()) {
        ctx.Fail(where + "expected <id> <key> <file name>");
        continue;
      }
      if (static_cast<long>(id) <= previous) {
        ctx.Fail(where + "ids must rise: " + idText + " comes after " + std::to_string(previous));
        continue;
      }
      previous = static_cast<long>(id);
      const auto [it, fresh] = out.emplace(static_cast<uint32_t>(id), FileNameSource{key, name, where});
      if (!fresh) ctx.Fail(where + "id " + idText + " is given already at " + it->second.where);
    }
  }
  return ctx.errors.size() == errors;
}

DATAGEN_STEP(30, "text and file-name databases", WriteDatabases);

}  // namespace DataGen
