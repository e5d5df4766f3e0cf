// Map sources of level grids: parsing them into grid records and printing records back.
#include "game/battle/gridfile/LevelMapText.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace Vulmoth {
namespace {

// A character's position is its terrain number: '#' is 2 and '^' is 7. Parsing and printing share
// this table, so reordering it changes what existing map sources mean.
constexpr char kTerrainChars[] = {'.', '~', '#', '+', '=', '-', '*', '^'};
constexpr int kTerrainKinds = 8;
// Ten is the most a single digit can tell apart on the map, with '0' standing for slot 10.
constexpr int kSlotCount = 10;

// The -1 for other characters also serves to tell which ones are free for the legend.
int TerrainOfChar(char c) {
  for (int k = 0; k < kTerrainKinds; ++k)
    if (kTerrainChars[k] == c) return k;
  return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The legend's characters in the order they are handed out.
const std::string& LegendChars() {
  // Built once, on first use: 52 letters, then the 22 punctuation marks left after taking out the
  // eight terrain characters, the quote and the backslash, 74 in all. Since '#' is a terrain, no
  // legend line can begin like a comment.
  static const std::string chars = [] {
    std::string s;
    for (char c = 'A'; c <= 'Z'; ++c) s += c;
    for (char c = 'a'; c <= 'z'; ++c) s += c;
    for (int c = 33; c < 127; ++c) {
      const char ch = static_cast<char>(c);
      if (TerrainOfChar(ch) < 0 && !IsDigit(ch) && ch != '"' && ch != '\\' && !(ch >= 'A' && ch <= 'Z') &&
          !(ch >= 'a' && ch <= 'z'))
        s += ch;
    }
    return s;
  }();
  return chars;
}

// PlayerSlotOfName compares names exactly, so this spelling has to stay the same as the one there.
std::string SlotName(int n) { return "Player Slot " + std::to_string(n); }

// ---- printing ----

std::string Quote(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  // Taken as unsigned, so bytes from 0x80 up index the hex table correctly. Anything outside
  // printable ASCII becomes \x and exactly two digits, which is what Tokenize reads back: a tab
  // becomes \x09. A line break inside a text therefore cannot split a legend line.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

bool AtItsPlace(const LevelGridRecord& r, uint32_t px, uint32_t py) { return r.x == px && r.y == py; }

// The name is left out of this test because PlainChar decides on it. Without a trigger its radius
// and position do not count, as they are not stored either.
bool IsBare(const LevelGridRecord& r) {
  return r.flags == 0 && r.markers.empty() && r.spawnInterval == 0 && r.spawnStays == 0 && r.spawnCount == 0 &&
         r.triggerPresent == 0;
}

// The character a tile that needs no legend is drawn with, or 0.
char PlainChar(const LevelGridRecord& r, uint32_t px, uint32_t py) {
  if (!AtItsPlace(r, px, py) || !IsBare(r)) return 0;
  if (r.name.empty() && r.terrain >= 0 && r.terrain < kTerrainKinds) return kTerrainChars[r.terrain];
  // A digit on the map implies terrain 0, because the parser gives it no other. A slot on terrain
  // 3 must therefore go through the legend.
  if (r.terrain != 0) return 0;
  // Slot 10 becomes '0' by the remainder; the parser turns it back.
  for (int n = 1; n <= kSlotCount; ++n)
    if (r.name == SlotName(n)) return static_cast<char>('0' + n % 10);
  return 0;
}

// What a legend entry says of a tile: everything but its place.
std::string LegendText(const LevelGridRecord& r, uint32_t px, uint32_t py) {
  // FormatLevelMap also uses this text as the key that decides which tiles share a character. A
  // field that differs but is not written here would merge two different tiles. Zero and empty
  // fields are omitted because the parser starts from a record that has them so.
  std::string s;
  if (r.terrain >= 0 && r.terrain < kTerrainKinds)
    s += kTerrainChars[r.terrain];
  else
    s += std::to_string(r.terrain);
  if (r.flags) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%02X", r.flags);
    s += std::string(" flags ") + hex;
  }
  for (const std::string& m : r.markers) s += " marker " + Quote(m);
  if (!r.name.empty()) s += " name " + Quote(r.name);
  if (r.spawnCount) s += " count " + std::to_string(r.spawnCount);
  if (r.spawnInterval) s += " interval " + std::to_string(r.spawnInterval);
  if (r.spawnStays) s += " stays " + std::to_string(r.spawnStays);
  if (r.triggerPresent) {
    s += " trigger " + std::to_string(r.triggerX) + " " + std::to_string(r.triggerY) + " radius " +
         std::to_string(r.triggerRadius);
    // "trigger" alone means 1 to the parser. Another value needs "present", and after the trigger,
    // since the parser accepts it only there.
    if (r.triggerPresent != 1) s += " present " + std::to_string(r.triggerPresent);
  }
  // Only a record that names a tile other than the one it is drawn on needs this; the parser
  // otherwise fills in the place on the map.
  if (!AtItsPlace(r, px, py)) s += " at " + std::to_string(r.x) + " " + std::to_string(r.y);
  return s;
}

// ---- parsing ----

struct Line {
  int number;
  std::string text;
};

// On failure `out` keeps its old value.
bool ParseNumber(const std::string& token, long long low, long long high, long long& out) {
  if (token.empty()) return false;
  // strtoll sets errno on overflow but does not clear it on success, so an old error would make a
  // good number fail.
  errno = 0;
  char* end = nullptr;
  // Base 0 takes the prefix into account: "0x1F" is 31 and "010" is 8. The end test then refuses
  // trailing characters, as in "12a".
  const long long v = std::strtoll(token.c_str(), &end, 0);
  if (errno != 0 || *end != '\0' || v < low || v > high) return false;
  out = v;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Splits a legend line into words and quoted texts (marked by a leading '"' kept in
// `quoted`).
bool Tokenize(const std::string& text, std::vector<std::string>& words, std::vector<bool>& quoted,
              std::string& why) {
  // `words` and `quoted` grow together, one flag a word, so a quoted "name" can be told from the
  // bare keyword. The quotes themselves are not kept in the word.
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == '\t') {
      ++i;
      continue;
    }
    std::string word;
    // A quote opens a text only where a word starts; inside a bare word it is an ordinary
    // character.
    if (text[i] == '"') {
      ++i;
      bool closed = false;
      while (i < text.size()) {
        const char c = text[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c != '\\') {
          word += c;
          continue;
        }
        // A backslash as the last character leaves the text open, which is reported below as a
        // missing closing quote.
        if (i >= text.size()) break;
        const char e = text[i++];
        if (e == '"' || e == '\\') {
          word += e;
        } else if (e == 'x' && i + 2 <= text.size() && HexDigit(text[i]) >= 0 &&
                   HexDigit(text[i + 1]) >= 0) {
          // \x41 gives 4 * 16 + 1 = 65, the letter A.
          word += static_cast<char>(HexDigit(text[i]) * 16 + HexDigit(text[i + 1]));
          i += 2;
        } else {
          why = "an unknown escape in a text";
          return false;
        }
      }
      if (!closed) {
        why = "a text without its closing quote";
        return false;
      }
      // An empty quoted text still counts as a word, whereas a bare word has at least one
      // character.
      words.push_back(word);
      quoted.push_back(true);
      continue;
    }
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') word += text[i++];
    words.push_back(word);
    quoted.push_back(false);
  }
  return true;
}

// Run reads header, rows and legend in that order and builds the records last, because the map's
// characters depend on the legend below it. The first error ends the run with its line number. The
// grid and error string are held by reference and must outlive the parser. The legend is not
// cleared between runs, so each parser serves one text.
class Parser {
 public:
  Parser(LevelGridFileData& out, std::string& error) : out_(out), error_(error) {}

  bool Run(const std::string& text) {
    std::vector<Line> lines;
    int number = 0;
    size_t start = 0;
    // The test is <= so that even an empty text gives one line; lines.back() in the error paths
    // relies on that.
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      // With a '\r' left on, rows would be one character wider and the blank line after the map
      // would no longer be empty.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back({++number, line});
      if (end == text.size()) break;
      start = end + 1;
    }
    size_t i = 0;
    bool haveCell = false;
    // Header: "cell", "ignored", then "map".
    for (; i < lines.size(); ++i) {
      const Line& l = lines[i];
      if (Skippable(l.text)) continue;
      std::vector<std::string> words;
      std::vector<bool> quoted;
      std::string why;
      if (!Tokenize(l.text, words, quoted, why)) return Fail(l, why);
      // Skippable has passed over blank lines, so there is at least one word here.
      if (words[0] == "map" && words.size() == 1) {
        // The break skips the loop's own increment; without this the "map" line would be taken as
        // the first row.
        ++i;
        break;
      }
      if (words[0] == "cell" && words.size() == 2) {
        long long v;
        if (!ParseNumber(words[1], 0, UINT32_MAX, v)) return Fail(l, "the cell base is no number from 0 to 2^32 - 1");
        out_.cellBase = static_cast<uint32_t>(v);
        haveCell = true;
        continue;
      }
      // The keyword and six numbers make seven words. The line may be absent, and the words then
      // stay 0.
      if (words[0] == "ignored" && words.size() == 7) {
        for (int w = 0; w < 6; ++w) {
          long long v;
          if (!ParseNumber(words[w + 1], 0, UINT32_MAX, v)) return Fail(l, "a spare header word is no number");
          out_.ignored[w] = static_cast<uint32_t>(v);
        }
        continue;
      }
      return Fail(l, "expected \"cell <number>\", \"ignored <six numbers>\" or \"map\"");
    }
    // A text that has "cell" but no "map" gets past this check and is refused for having no rows.
    if (!haveCell) return Fail(lines.back(), "no \"cell <number>\" line before the map");
    // The map: rows up to the first empty line.
    std::vector<const Line*> rows;
    // Only a truly empty line ends the map. Comments do not work between rows, since '#' is a
    // terrain there. The pointers stay valid because `lines` no longer grows.
    for (; i < lines.size() && !lines[i].text.empty(); ++i) rows.push_back(&lines[i]);
    if (rows.empty()) return Fail(i < lines.size() ? lines[i] : lines.back(), "the map has no rows");
    const size_t width = rows[0]->text.size();
    if (width > LevelGridFileData::kMaxSide || rows.size() > LevelGridFileData::kMaxSide)
      return Fail(*rows[0], "a map is at most 255 tiles wide and 255 rows high");
    for (const Line* r : rows) {
      if (r->text.size() != width) return Fail(*r, "this row is not as wide as the first");
      if (r->text.find_first_of(" \t") != std::string::npos) return Fail(*r, "a row holds no spaces");
    }
    // The legend.
    for (; i < lines.size(); ++i) {
      // The whole legend is read before any tile is made, so its entries may stand in any order.
      const Line& l = lines[i];
      if (Skippable(l.text)) continue;
      if (!ParseLegend(l)) return false;
    }
    out_.width = static_cast<uint32_t>(width);
    out_.height = static_cast<uint32_t>(rows.size());
    out_.records.clear();
    std::map<char, bool> used;
    for (uint32_t y = 0; y < out_.height; ++y) {
      for (uint32_t x = 0; x < out_.width; ++x) {
        const char c = rows[y]->text[x];
        LevelGridRecord r;
        bool keepsItsCoordinates = false;
        const int terrain = TerrainOfChar(c);
        if (terrain >= 0) {
          r.terrain = terrain;
        } else if (IsDigit(c)) {
          // The terrain stays 0, the record's default, which is what PlainChar counts on when it
          // prints a digit.
          r.name = SlotName(c == '0' ? 10 : c - '0');
        } else {
          const auto entry = legend_.find(c);
          if (entry == legend_.end())
            return Fail(*rows[y], std::string("'") + c + "' is neither a terrain, a slot nor in the legend");
          // A copy, so one legend character can stand on many tiles, each getting its own
          // coordinates below.
          r = entry->second.record;
          keepsItsCoordinates = entry->second.hasAt;
          used[c] = true;
        }
        // An entry with "at" keeps the coordinates it states, and every tile drawn with it gets
        // the same ones.
        if (!keepsItsCoordinates) {
          r.x = x;
          r.y = y;
        }
        // Row by row, left to right, which puts the tile drawn at (x, y) at index y * width + x.
        out_.records.push_back(r);
      }
    }
    // An entry that no tile uses is refused too, so a mistyped map character shows up here if not
    // in the lookup above.
    for (const auto& [c, entry] : legend_)
      if (!used.count(c)) return Fail(entry.line, std::string("'") + c + "' is in the legend but not on the map");
    return true;
  }

 private:
  struct Entry {
    LevelGridRecord record;
    bool hasAt = false;
    Line line;
  };

  // Applied to header and legend lines only, not to map rows.
  static bool Skippable(const std::string& text) {
    size_t i = text.find_first_not_of(" \t");
    return i == std::string::npos || text[i] == '#';
  }

  bool Fail(const Line& l, const std::string& why) {
    error_ = "line " + std::to_string(l.number) + ": " + why;
    return false;
  }

  // Takes a character, a terrain, then attributes. For example, A # flags 0x02 marker "Objective
  // 3" gives terrain 2, flags 2 and one marker. Attributes may come in any order, except that
  // "present" needs an earlier "trigger". A repeated "marker" adds another text; for the others
  // the last value counts.
  bool ParseLegend(const Line& l) {
    std::vector<std::string> w;
    std::vector<bool> q;
    std::string why;
    if (!Tokenize(l.text, w, q, why)) return Fail(l, why);
    if (w.size() < 2 || q[0] || w[0].size() != 1) return Fail(l, "a legend line is \"<character> <terrain> ...\"");
    const char c = w[0][0];
    // The map loop tries terrains and digits before the legend, so an entry for one of those would
    // never be found.
    if (TerrainOfChar(c) >= 0 || IsDigit(c) || c == '"' || c == '\\')
      return Fail(l, std::string("'") + c + "' is a terrain or slot character and cannot be in the legend");
    if (legend_.count(c)) return Fail(l, std::string("'") + c + "' is in the legend twice");
    Entry e;
    e.line = l;
    LevelGridRecord& r = e.record;
    long long v = 0;
    // The terrain character is tried first, so '-' alone is terrain 5 while "-5" is the number.
    // Numbers let a map keep terrains outside the eight that have a character.
    if (!q[1] && w[1].size() == 1 && TerrainOfChar(w[1][0]) >= 0)
      r.terrain = TerrainOfChar(w[1][0]);
    else if (!q[1] && ParseNumber(w[1], INT32_MIN, INT32_MAX, v))
      r.terrain = static_cast<int32_t>(v);
    else
      return Fail(l, "the terrain is a terrain character or a number");
    size_t k = 2;
    // Takes the next word only when it is bare. A word that is no number in range leaves `value`
    // unchanged, and the line is refused at the end of the loop.
    auto number = [&](long long low, long long high, long long& value) {
      return k < w.size() && !q[k] && ParseNumber(w[k++], low, high, value);
    };
    // Texts must be quoted: marker "Env Smoke" is taken, a bare word after "marker" is not.
    auto text = [&](std::string& value) {
      if (k >= w.size() || !q[k]) return false;
      value = w[k++];
      return true;
    };
    while (k < w.size()) {
      // A quoted word gives an empty key, which matches no attribute, so quoting a keyword makes
      // the line fail.
      const std::string key = q[k] ? std::string() : w[k];
      ++k;
      bool good = true;
      if (key == "flags") {
        // The field is set before `good` is looked at. That does no harm, because a false `good`
        // ends the parse before the entry joins the legend.
        good = number(0, UINT32_MAX, v);
        r.flags = static_cast<uint32_t>(v);
      } else if (key == "marker") {
        r.markers.emplace_back();
        good = text(r.markers.back());
      } else if (key == "name") {
        good = text(r.name);
      } else if (key == "count") {
        good = number(INT32_MIN, INT32_MAX, v);
        r.spawnCount = static_cast<int32_t>(v);
      } else if (key == "interval") {
        good = number(INT16_MIN, INT16_MAX, v);
        r.spawnInterval = static_cast<int16_t>(v);
      } else if (key == "stays") {
        good = number(INT16_MIN, INT16_MAX, v);
        r.spawnStays = static_cast<int16_t>(v);
      } else if (key == "trigger") {
        long long tx = 0, ty = 0, radius = 0;
        // The order is x, y, the word "radius", then the radius, as in "trigger 4 7 radius 2"; the
        // stored record puts the radius first. The chain stops at the first part that does not
        // fit.
        good = number(0, UINT32_MAX, tx) && number(0, UINT32_MAX, ty) && k < w.size() && w[k++] == "radius" &&
               number(INT32_MIN, INT32_MAX, radius);
        r.triggerPresent = 1;
        r.triggerX = static_cast<uint32_t>(tx);
        r.triggerY = static_cast<uint32_t>(ty);
        r.triggerRadius = static_cast<int32_t>(radius);
      } else if (key == "present") {
        // The range starts at 1 because 0 would mean that there is no trigger.
        good = r.triggerPresent != 0 && number(1, UINT32_MAX, v);
        r.triggerPresent = static_cast<uint32_t>(v);
      } else if (key == "at") {
        long long ax = 0, ay = 0;
        good = number(0, UINT32_MAX, ax) && number(0, UINT32_MAX, ay);
        r.x = static_cast<uint32_t>(ax);
        r.y = static_cast<uint32_t>(ay);
        // Noted separately, since "at 0 0" could not be told from untouched coordinates.
        e.hasAt = true;
      } else {
        return Fail(l, "\"" + (q[k - 1] ? w[k - 1] : key) + "\" is no legend attribute");
      }
      if (!good) return Fail(l, "\"" + key + "\" is not followed by what it takes");
    }
    legend_.emplace(c, e);
    return true;
  }

  LevelGridFileData& out_;
  std::string& error_;
  std::map<char, Entry> legend_;
};

}  // namespace

// After a failure `out` may hold part of the header or some of the records; it is complete only
// when the result is true.
bool ParseLevelMap(const std::string& text, LevelGridFileData& out, std::string& error) {
  out = LevelGridFileData();
  return Parser(out, error).Run(text);
}

// Draws each tile with its plain character where one exists and otherwise with a legend character,
// shared by all tiles whose LegendText is the same.
bool FormatLevelMap(const LevelGridFileData& grid, std::string& out, std::string& error) {
  out.clear();
  // The loops index one record for each tile, so a shorter list would be read past its end.
  if (grid.records.size() != size_t{grid.width} * grid.height || grid.width == 0) {
    error = "the grid has no tiles, or not one record a tile";
    return false;
  }
  std::string rows, legend;
  std::map<std::string, char> letters;
  const std::string& alphabet = LegendChars();
  for (uint32_t y = 0; y < grid.height; ++y) {
    for (uint32_t x = 0; x < grid.width; ++x) {
      const LevelGridRecord& r = grid.records[size_t{y} * grid.width + x];
      char c = PlainChar(r, x, y);
      if (!c) {
        const std::string text = LegendText(r, x, y);
        const auto found = letters.find(text);
        if (found != letters.end()) {
          c = found->second;
        } else {
          if (letters.size() == alphabet.size()) {
            error = "the grid has more than " + std::to_string(alphabet.size()) +
                    " different tiles, more than the legend has characters";
            return false;
          }
          // The number of characters given out is also the index of the next one: the first new
          // text gets 'A', the 27th gets 'a'.
          c = alphabet[letters.size()];
          letters.emplace(text, c);
          // Written when the character is first used, so each entry appears once and is on the
          // map, as the parser demands.
          legend += c;
          legend += ' ' + text + '\n';
        }
      }
      rows += c;
    }
    rows += '\n';
  }
  out = "cell " + std::to_string(grid.cellBase) + "\n";
  bool spare = false;
  // The line is left out when all six words are 0, which is what the parser assumes without it.
  for (uint32_t w : grid.ignored) spare = spare || w != 0;
  if (spare) {
    out += "ignored";
    for (uint32_t w : grid.ignored) out += ' ' + std::to_string(w);
    out += '\n';
  }
  out += "map\n" + rows;
  // The empty line ends the map; without it the parser would take the legend lines for rows.
  if (!legend.empty()) out += "\n" + legend;
  return true;
}

}  // namespace Vulmoth
