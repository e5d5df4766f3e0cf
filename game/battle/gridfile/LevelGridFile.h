// The level grid file as it is stored: a 36-byte header and one variable-length record a
// tile, row by row. The battle reads it into its tiles; the data generator writes it from
// the readable map sources; gwdata prints it back. Little-endian, no magic, no version.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace GlimmerwickFramework {
class GWFile;
}

namespace Vulmoth {

struct LevelGridRecord {
  // Texts longer than this are no part of the format.
  static constexpr uint32_t kMaxText = 127;
  // Bytes 0 to 27 of a record: the fields up to the marker count.
  static constexpr uint32_t kFixedBytes = 28;

  uint32_t x = 0;
  uint32_t y = 0;
  int32_t terrain = 0;
  uint32_t flags = 0;
  int16_t spawnInterval = 0;
  int16_t spawnStays = 0;
  int32_t spawnCount = 0;
  std::vector<std::string> markers;
  std::string name;
  uint32_t triggerPresent = 0;
  int32_t triggerRadius = 0;
  uint32_t triggerX = 0;
  uint32_t triggerY = 0;
};

struct LevelGridFileData {
  static constexpr uint32_t kHeaderBytes = 36;
  // Stored coordinates are bytes, and 255 means "no tile" in saves.
  static constexpr uint32_t kMaxSide = 255;

  uint32_t cellBase = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t ignored[6] = {0, 0, 0, 0, 0, 0};
  // width x height records in file order: record i is meant for x = i mod width,
  // y = i div width.
  std::vector<LevelGridRecord> records;
};

// Reads a whole grid file from the open file's position. Every count, length and
// coordinate is checked against the bytes left and the grid size before it is used; a
// grid of no tiles or more than 255 a side, a cut header or record, a marker count or a
// text length past the end or above 127 bytes, or a record whose coordinates lie outside
// the grid refuse the file: false, with why in `error` when given. Bytes after the last
// record are left unread.
bool ReadLevelGridFile(GlimmerwickFramework::GWFile& file, LevelGridFileData& out, std::string* error = nullptr);
// The same over bytes in memory.
bool ReadLevelGridBytes(const uint8_t* data, uint32_t size, LevelGridFileData& out, std::string* error = nullptr);
// The file's bytes for the data (texts written as they are, whatever their length, so that
// a test can make files the reader must refuse).
std::string WriteLevelGridFile(const LevelGridFileData& data);

}  // namespace Vulmoth
