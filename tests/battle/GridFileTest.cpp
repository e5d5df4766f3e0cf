// The grid file's bytes (against a hand-built record), the reader's refusal of damaged
// files, and the readable map form both ways.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/gridfile/LevelGridFile.h"
#include "game/battle/gridfile/LevelMapText.h"

using Vulmoth::LevelGridFileData;
using Vulmoth::LevelGridRecord;

namespace {
// Appends the value low byte first, so 115 becomes the bytes 73 00 00 00 in hex. Building the
// expected bytes here, and not with the writer, lets a wrong byte order in the writer show up.
std::string U32(uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}
// The braces choose the list of two characters, low byte first. With parentheses the same two
// values would be taken as a repeat count and one character.
std::string U16(uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

// Passes the string's own length, so zero bytes inside the data count like others. Tests that want
// the reason for a refusal pass why.
bool Read(const std::string& bytes, LevelGridFileData& out, std::string* why = nullptr) {
  return Vulmoth::ReadLevelGridBytes(reinterpret_cast<const uint8_t*>(bytes.data()),
                                     static_cast<uint32_t>(bytes.size()), out, why);
}

// Uses EXPECT because an ASSERT cannot return from a function that gives a value. After a failed
// parse the caller still gets data, so check its sizes before indexing records.
LevelGridFileData Parse(const std::string& text) {
  LevelGridFileData data;
  std::string error;
  EXPECT_TRUE(Vulmoth::ParseLevelMap(text, data, error)) << error;
  return data;
}

std::string Format(const LevelGridFileData& data) {
  std::string out, error;
  EXPECT_TRUE(Vulmoth::FormatLevelMap(data, out, error)) << error;
  return out;
}

// A 2 x 1 grid: a trench spawner with a marker, a name and a trigger, and a plain tile.
std::string HandBuiltFile() {
  // The header takes 36 bytes: three 4-byte values and 24 zeros. The zeros are made by count,
  // since a literal would end at its first zero byte.
  std::string b = U32(115) + U32(2) + U32(1) + std::string(24, '\0');
  b += U32(0) + U32(0) + U32(4) + U32(0x40) + U16(2) + U16(1) + U32(3);  // bytes 0 to 27
  b += U32(1) + U32(2) + "Ab";                                          // one marker
  b += U32(3) + "Xyz";                                                  // the name
  // Present, radius, x and y, 16 bytes in all. Record 1 stores 0 for present and ends there,
  // without the other three.
  b += U32(1) + U32(7) + U32(1) + U32(0);                               // the trigger
  // With no markers, name or trigger this is the shortest record, 36 bytes: 24 of fixed fields,
  // then a zero marker count, name length and trigger mark.
  b += U32(1) + U32(0) + U32(0) + U32(0) + U16(0) + U16(0) + U32(0) + U32(0) + U32(0) + U32(0);
  return b;
}
}  // namespace

TEST(GridFile, WritesEachFieldWhereTheFormatPutsIt) {
  LevelGridFileData d;
  d.cellBase = 115;
  d.width = 2;
  d.height = 1;
  d.records.resize(2);
  LevelGridRecord& r = d.records[0];
  r.terrain = 4;
  r.flags = 0x40;
  r.spawnInterval = 2;
  r.spawnStays = 1;
  r.spawnCount = 3;
  r.markers = {"Ab"};
  r.name = "Xyz";
  r.triggerPresent = 1;
  r.triggerRadius = 7;
  r.triggerX = 1;
  d.records[1].x = 1;
  const std::string bytes = Vulmoth::WriteLevelGridFile(d);
  EXPECT_EQ(bytes, HandBuiltFile());

  LevelGridFileData back;
  // Reads the hand-built bytes, not the writer's, so a mistake shared by writer and reader cannot
  // cancel out.
  ASSERT_TRUE(Read(HandBuiltFile(), back));
  EXPECT_EQ(back.cellBase, 115u);
  ASSERT_EQ(back.records.size(), 2u);
  EXPECT_EQ(back.records[0].markers, std::vector<std::string>{"Ab"});
  EXPECT_EQ(back.records[0].name, "Xyz");
  EXPECT_EQ(back.records[0].spawnInterval, 2);
  EXPECT_EQ(back.records[0].triggerRadius, 7);
  EXPECT_EQ(back.records[1].x, 1u);
  EXPECT_EQ(Vulmoth::WriteLevelGridFile(back), bytes);
}

TEST(GridFile, RefusesADamagedFileWithoutReadingPastIt) {
  const std::string good = HandBuiltFile();
  // Record 0 takes 57 bytes, record 1 36. The offsets of record 0's marker count and
  // marker length, and of record 1's x.
  const size_t markerCount = 36 + 24, markerLength = 36 + 28, secondX = good.size() - 36;
  // Overwrites four bytes and keeps the length. It works on the last four too: substr at exactly
  // the end gives an empty string.
  auto patched = [&](size_t at, uint32_t v) { return good.substr(0, at) + U32(v) + good.substr(at + 4); };
  LevelGridFileData big;
  big.width = 1;
  big.height = 1;
  big.records.resize(1);
  // The writer puts out a text of 128 bytes without refusing it, which gives the reader a whole,
  // well-formed file whose only fault is the length.
  big.records[0].markers = {std::string(128, 'm')};
  const std::string longMarker = Vulmoth::WriteLevelGridFile(big);
  big.records[0].markers.clear();
  big.records[0].name = std::string(128, 'n');
  const std::string longName = Vulmoth::WriteLevelGridFile(big);

  // Each case has to get past the earlier checks to reach its own. Two records need at least 72
  // bytes after the header: 55 "cannot fit", while 57 + 20 = 77 passes and fails inside record 1.
  // A marker length of 120 is within the limit of 127, but only 61 bytes follow it.
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"a cut header", good.substr(0, 35), "header"},
      {"a record cut in its fixed fields", good.substr(0, 36 + 57 + 20), "record 1: the file ends inside it"},
      {"a record cut in its trigger", patched(good.size() - 4, 1), "record 1: the file ends inside its trigger"},
      {"too short for its records", good.substr(0, 36 + 55), "cannot fit"},
      {"the last record cut", good.substr(0, good.size() - 1), "ends before its trigger"},
      {"a marker count past the end", patched(markerCount, 0x7FFFFFFF), "markers run past"},
      {"a marker length past the end", patched(markerLength, 120), "runs past the end"},
      {"a marker above 127 bytes", longMarker, "128 bytes"},
      {"a name above 127 bytes", longName, "128 bytes"},
      {"a record's x outside the grid", patched(secondX, 2), "outside the grid"},
      {"a record's y outside the grid", patched(secondX + 4, 1), "outside the grid"},
      {"no tiles a row", patched(4, 0), "each side 1 to 255"},
      {"256 rows", patched(8, 256), "each side 1 to 255"},
      {"more records than bytes", patched(8, 255), "cannot fit"},
  };
  for (const Case& c : cases) {
    LevelGridFileData out;
    std::string why;
    EXPECT_FALSE(Read(c.bytes, out, &why)) << c.what;
    EXPECT_NE(why.find(c.says), std::string::npos) << c.what << ": " << why;
    // Holds even where record 0 was sound and record 1 failed: a refused file leaves no partial
    // grid.
    EXPECT_TRUE(out.records.empty()) << c.what;
  }
}

// The legend covers what a single character cannot say. A needs an entry because its slot name
// stands on another terrain than the digits' plain one, and H because its name differs in case. G
// carries "at" because its record's coordinates, (3, 0), are not where it is drawn, (7, 2).
TEST(MapText, ReadsBackAsTheMapItWasMadeFrom) {
  const std::string text =
      "cell 115\n"
      "ignored 0 0 7 0 0 0\n"
      "map\n"
      ".~#+=-*^..\n"
      "1234567890\n"
      "ABBCDEFGH.\n"
      "\n"
      "A ~ name \"Player Slot 2\"\n"
      "B = marker \"Mustard Gas\" marker \"Objective 3\"\n"
      "C . flags 0x48 name \"German Soldier\" count 2 interval 1 stays 1 trigger 7 0 radius 8\n"
      "D 9\n"
      "E . marker \"say \\\"hi\\\" \\\\ \\x01\\xFF\"\n"
      "F -3 trigger 1 1 radius -2 present 5\n"
      "G . at 3 0\n"
      "H . name \"player slot 1\" count -1\n";
  const LevelGridFileData d = Parse(text);
  ASSERT_EQ(d.width, 10u);
  ASSERT_EQ(d.height, 3u);
  EXPECT_EQ(d.ignored[2], 7u);
  // The first eight characters of the top row stand for terrains 0 to 7 in that order.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(d.records[static_cast<size_t>(k)].terrain, k);
  EXPECT_EQ(d.records[10].name, "Player Slot 1");
  // The digit 0 stands for slot 10, not slot 0.
  EXPECT_EQ(d.records[19].name, "Player Slot 10");
  // Records run row by row, so C, fourth in the third row, is 2 * 10 + 3 = 23.
  const LevelGridRecord& spawner = d.records[23];
  EXPECT_EQ(spawner.flags, 0x48u);
  EXPECT_EQ(spawner.spawnCount, 2);
  EXPECT_EQ(spawner.triggerX, 7u);
  EXPECT_EQ(spawner.triggerRadius, 8);
  EXPECT_EQ(d.records[24].terrain, 9);
  EXPECT_EQ(d.records[25].markers[0], std::string("say \"hi\" \\ \x01\xFF"));
  EXPECT_EQ(d.records[26].triggerPresent, 5u);
  EXPECT_EQ(d.records[27].x, 3u);
  EXPECT_EQ(d.records[27].y, 0u);
  EXPECT_EQ(d.records[21].markers.size(), 2u);
  // Both B tiles get the full contents of the one legend entry.
  EXPECT_EQ(d.records[22].markers, d.records[21].markers);

  // Printed back: the same text, and through the file the same again.
  EXPECT_EQ(Format(d), text);
  LevelGridFileData file;
  ASSERT_TRUE(Read(Vulmoth::WriteLevelGridFile(d), file));
  EXPECT_EQ(Format(file), text);
}

TEST(MapText, NamesLegendTilesInTheOrderTheyFirstAppear) {
  LevelGridFileData d = Parse("cell 1\nmap\n.A\nBA\n\nA ~ marker \"x\"\nB . marker \"y\"\n");
  std::swap(d.records[1], d.records[2]);  // now "y" comes first, at (0, 1) -> (1, 0)
  // The coordinates are swapped back so that each record again matches its place. Otherwise the
  // legend would need "at" entries, as for G above.
  std::swap(d.records[1].x, d.records[2].x);
  std::swap(d.records[1].y, d.records[2].y);
  EXPECT_EQ(Format(d), "cell 1\nmap\n.A\nBB\n\nA . marker \"y\"\nB ~ marker \"x\"\n");
}

TEST(MapText, RefusesASourceThatIsNoMap) {
  struct Case {
    const char* what;
    const char* text;
    const char* says;
  } cases[] = {
      {"no cell line", "map\n..\n", "no \"cell"},
      {"no rows", "cell 1\nmap\n", "no rows"},
      {"a ragged row", "cell 1\nmap\n...\n..\n", "line 4: this row is not as wide"},
      {"a character without a legend", "cell 1\nmap\n.Q\n", "'Q' is neither"},
      {"a legend entry not on the map", "cell 1\nmap\n..\n\nQ . marker \"x\"\n", "'Q' is in the legend but not"},
      {"a terrain in the legend", "cell 1\nmap\n..\n\n~ . marker \"x\"\n", "cannot be in the legend"},
      {"an unknown attribute", "cell 1\nmap\nQ\n\nQ . colour 3\n", "\"colour\" is no legend attribute"},
      {"a marker without its text", "cell 1\nmap\nQ\n\nQ . marker x\n", "\"marker\" is not followed"},
      {"an open text", "cell 1\nmap\nQ\n\nQ . name \"x\n", "closing quote"},
      {"a bad escape", "cell 1\nmap\nQ\n\nQ . name \"\\q\"\n", "unknown escape"},
      {"an interval too large", "cell 1\nmap\nQ\n\nQ . interval 40000\n", "\"interval\" is not followed"},
      {"a wide map", nullptr, "at most 255"},
  };
  for (const Case& c : cases) {
    // The null text marks the one case built here: a row of 256 tiles, one above the limit.
    const std::string text = c.text ? c.text : "cell 1\nmap\n" + std::string(256, '.') + "\n";
    LevelGridFileData d;
    std::string error;
    EXPECT_FALSE(Vulmoth::ParseLevelMap(text, d, error)) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
}

TEST(MapText, AGridOfMoreDifferentTilesThanCharactersIsNotDrawn) {
  LevelGridFileData d;
  d.width = 255;
  d.height = 1;
  d.records.resize(255);
  for (uint32_t x = 0; x < 255; ++x) {
    d.records[x].x = x;
    // Starting at 1 keeps every tile different from a plain one as well as from the others, so all
    // 255 would need a character of their own.
    d.records[x].flags = x + 1;
  }
  std::string out, error;
  EXPECT_FALSE(Vulmoth::FormatLevelMap(d, out, error));
  EXPECT_NE(error.find("different tiles"), std::string::npos);
}
