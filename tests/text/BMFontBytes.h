// Builds binary BMFont files byte by byte for the font tests: the header, then blocks of
// type (u8), size (u32) and their bytes, every field written little-endian at the offset
// the format gives it.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace TextTest {

struct CharRecord {
  uint32_t id;
  uint16_t x, y, width, height;
  int16_t xOffset, yOffset, xAdvance;
  uint8_t page, channel;
};

class BMFontBytes {
 public:
  explicit BMFontBytes(uint8_t version = 3) : bytes{'B', 'M', 'F', version} {}

  // A block of any type with the given bytes; `claimedSize` overrides the size field.
  BMFontBytes& Block(uint8_t type, const std::vector<uint8_t>& data, int64_t claimedSize = -1) {
    bytes.push_back(type);
    U32(bytes, claimedSize < 0 ? static_cast<uint32_t>(data.size()) : static_cast<uint32_t>(claimedSize));
    bytes.insert(bytes.end(), data.begin(), data.end());
    return *this;
  }
  // Info: 14 bytes, the outline thickness at offset 13.
  BMFontBytes& Info(uint8_t outline) {
    std::vector<uint8_t> d(14, 0);
    d[13] = outline;
    return Block(1, d);
  }
  // Common: line height, base, texture width and height, page count, then 5 unused bytes.
  BMFontBytes& Common(uint16_t lineHeight, uint16_t base, uint16_t w, uint16_t h, uint16_t pages) {
    std::vector<uint8_t> d;
    for (uint16_t v : {lineHeight, base, w, h, pages}) U16(d, v);
    d.resize(15, 0);
    return Block(2, d);
  }
  BMFontBytes& Pages(const std::vector<std::string>& names) {
    std::vector<uint8_t> d;
    for (const std::string& n : names) {
      d.insert(d.end(), n.begin(), n.end());
      d.push_back(0);
    }
    return Block(3, d);
  }
  BMFontBytes& Chars(const std::vector<CharRecord>& records) {
    std::vector<uint8_t> d;
    for (const CharRecord& r : records) {
      U32(d, r.id);
      for (uint16_t v : {r.x, r.y, r.width, r.height}) U16(d, v);
      for (int16_t v : {r.xOffset, r.yOffset, r.xAdvance}) U16(d, static_cast<uint16_t>(v));
      d.push_back(r.page);
      d.push_back(r.channel);
    }
    return Block(4, d);
  }
  struct Pair {
    uint32_t first, second;
    int16_t amount;
  };
  BMFontBytes& Kerning(const std::vector<Pair>& pairs) {
    std::vector<uint8_t> d;
    for (const Pair& p : pairs) {
      U32(d, p.first);
      U32(d, p.second);
      U16(d, static_cast<uint16_t>(p.amount));
    }
    return Block(5, d);
  }

  const uint8_t* data() const { return bytes.data(); }
  size_t size() const { return bytes.size(); }

  std::vector<uint8_t> bytes;

 private:
  static void U16(std::vector<uint8_t>& d, uint16_t v) {
    d.push_back(static_cast<uint8_t>(v));
    d.push_back(static_cast<uint8_t>(v >> 8));
  }
  static void U32(std::vector<uint8_t>& d, uint32_t v) {
    for (int i = 0; i < 4; ++i) d.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
};

}  // namespace TextTest
