// Reading and writing the level grid file. The reader trusts nothing it reads: a file
// comes from the data folder, which anyone can change.
#include "game/battle/gridfile/LevelGridFile.h"

#include "engine/framework/GWFile.h"

namespace Vulmoth {
namespace {
using GlimmerwickFramework::GWFile;

// Always returns false, so a check can store its reason and refuse the file in one return
// statement.
bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// The index counts records from 0 in file order: in a grid 10 wide, record 23 is the one meant for
// x = 3, y = 2.
std::string At(uint32_t index) { return "record " + std::to_string(index) + ": "; }

// A length-prefixed text of at most kMaxText bytes.
bool ReadText(GWFile& file, std::string& out, uint32_t index, const char* what, std::string* error) {
  if (file.Remaining() < 4) return Fail(error, At(index) + "the file ends inside its " + what);
  const uint32_t length = file.ReadU32();
  // Both limits are tested before the string is sized, so a length word never asks for more than
  // 127 bytes of storage.
  if (length > LevelGridRecord::kMaxText)
    return Fail(error, At(index) + "its " + what + " is " + std::to_string(length) + " bytes long (at most " +
                           std::to_string(LevelGridRecord::kMaxText) + ")");
  if (length > file.Remaining()) return Fail(error, At(index) + "its " + what + " runs past the end of the file");
  out.assign(length, '\0');
  if (length) file.Read(&out[0], length);
  return true;
}

// Reads the fields in the order WriteLevelGridFile puts them: the fixed part, the marker texts,
// the name, then the trigger word and what follows it. On failure the record may be half filled;
// the caller drops the whole list.
bool ReadRecord(GWFile& file, const LevelGridFileData& grid, uint32_t index, LevelGridRecord& r,
                std::string* error) {
  // One test covers the reads down to the marker count: four words, two 16-bit values and two more
  // words, 16 + 4 + 8 = 28 bytes.
  if (file.Remaining() < LevelGridRecord::kFixedBytes) return Fail(error, At(index) + "the file ends inside it");
  r.x = file.ReadU32();
  r.y = file.ReadU32();
  r.terrain = static_cast<int32_t>(file.ReadU32());
  r.flags = file.ReadU32();
  r.spawnInterval = file.ReadI16();
  r.spawnStays = file.ReadI16();
  r.spawnCount = static_cast<int32_t>(file.ReadU32());
  // Only the range is checked. A record may name a tile other than the one its place in the file
  // suggests.
  if (r.x >= grid.width || r.y >= grid.height)
    return Fail(error, At(index) + "its tile (" + std::to_string(r.x) + ", " + std::to_string(r.y) +
                           ") lies outside the grid");
  // A count with its top bit set turns negative here and is taken as no markers, just like 0; the
  // next text read is then the name.
  const int32_t markerCount = static_cast<int32_t>(file.ReadU32());
  // Each marker takes at least its length word: a count the bytes left cannot hold is
  // refused before anything is made for it.
  if (markerCount > 0 && static_cast<uint32_t>(markerCount) > file.Remaining() / 4)
    return Fail(error, At(index) + "its " + std::to_string(markerCount) + " markers run past the end of the file");
  r.markers.resize(markerCount > 0 ? static_cast<size_t>(markerCount) : 0);
  for (std::string& marker : r.markers)
    if (!ReadText(file, marker, index, "marker", error)) return false;
  if (!ReadText(file, r.name, index, "name", error)) return false;
  if (file.Remaining() < 4) return Fail(error, At(index) + "the file ends before its trigger");
  r.triggerPresent = file.ReadU32();
  // Any nonzero word means that 12 more bytes follow. The word itself is kept, so writing the
  // record puts back the same value.
  if (r.triggerPresent) {
    if (file.Remaining() < 12) return Fail(error, At(index) + "the file ends inside its trigger");
    r.triggerRadius = static_cast<int32_t>(file.ReadU32());
    r.triggerX = file.ReadU32();
    r.triggerY = file.ReadU32();
  }
  return true;
}

// Lowest byte first, whatever the machine's own order: 0x0102 goes out as 02 01 00 00.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
// No terminator or padding follows the text, so the next field starts right after its last byte.
void PutText(std::string& out, const std::string& text) {
  PutU32(out, static_cast<uint32_t>(text.size()));
  out += text;
}
}  // namespace

bool ReadLevelGridFile(GWFile& file, LevelGridFileData& out, std::string* error) {
  // Clearing first means nothing of an earlier grid survives a failed read.
  out = LevelGridFileData();
  if (file.Remaining() < LevelGridFileData::kHeaderBytes) return Fail(error, "the file ends inside its header");
  out.cellBase = file.ReadU32();
  out.width = file.ReadU32();
  out.height = file.ReadU32();
  // Three named words and these six make up the 36 header bytes tested above.
  for (uint32_t& w : out.ignored) w = file.ReadU32();
  if (out.width == 0 || out.height == 0 || out.width > LevelGridFileData::kMaxSide ||
      out.height > LevelGridFileData::kMaxSide)
    return Fail(error, "a grid of " + std::to_string(out.width) + " x " + std::to_string(out.height) +
                           " tiles (each side 1 to 255)");
  // With both sides at most 255 the product is at most 65025, so it cannot overflow.
  const uint32_t count = out.width * out.height;
  if (uint64_t{count} * LevelGridRecord::kFixedBytes > file.Remaining())
    return Fail(error, std::to_string(count) + " tile records cannot fit in the " +
                           std::to_string(file.Remaining()) + " bytes after the header");
  // Reached only when the bytes left could hold the fixed part of every record; a 10 x 10 grid
  // needs at least 2800 of them. Without that test a short file could still make a full grid of
  // records.
  out.records.resize(count);
  for (uint32_t i = 0; i < count; ++i)
    if (!ReadRecord(file, out, i, out.records[i], error)) {
      // The header fields stay filled after a bad record; only the records go.
      out.records.clear();
      return false;
    }
  return true;
}

bool ReadLevelGridBytes(const uint8_t* data, uint32_t size, LevelGridFileData& out, std::string* error) {
  GWFile file;
  file.OpenMemory(data, size);
  return ReadLevelGridFile(file, out, error);
}

// The caller supplies width x height records in file order, since the reader takes their number
// from the header alone.
std::string WriteLevelGridFile(const LevelGridFileData& data) {
  std::string out;
  PutU32(out, data.cellBase);
  PutU32(out, data.width);
  PutU32(out, data.height);
  for (uint32_t w : data.ignored) PutU32(out, w);
  for (const LevelGridRecord& r : data.records) {
    PutU32(out, r.x);
    PutU32(out, r.y);
    PutU32(out, static_cast<uint32_t>(r.terrain));
    PutU32(out, r.flags);
    // The cast keeps the bits, so -1 is stored as FF FF and comes back as -1 through ReadI16.
    PutU16(out, static_cast<uint16_t>(r.spawnInterval));
    PutU16(out, static_cast<uint16_t>(r.spawnStays));
    PutU32(out, static_cast<uint32_t>(r.spawnCount));
    PutU32(out, static_cast<uint32_t>(r.markers.size()));
    for (const std::string& m : r.markers) PutText(out, m);
    PutText(out, r.name);
    PutU32(out, r.triggerPresent);
    if (r.triggerPresent) {
      PutU32(out, static_cast<uint32_t>(r.triggerRadius));
      PutU32(out, r.triggerX);
      PutU32(out, r.triggerY);
    }
  }
  return out;
}

}  // namespace Vulmoth
