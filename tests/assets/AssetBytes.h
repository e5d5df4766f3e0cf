// Hand-built bytes for the asset tests: little-endian words appended one by one, so a test
// states a file's layout without going through the writer it checks.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace AssetTest {

struct Bytes {
  std::vector<uint8_t> v;

  Bytes& U32(uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
    return *this;
  }
  Bytes& F32(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return U32(bits);
  }
  Bytes& U8(uint8_t b) {
    v.push_back(b);
    return *this;
  }
  Bytes& Raw(std::initializer_list<uint8_t> bytes) {
    v.insert(v.end(), bytes.begin(), bytes.end());
    return *this;
  }
  Bytes& Text(const std::string& s) {
    v.insert(v.end(), s.begin(), s.end());
    return *this;
  }
  // A counted string as the writers store it: n = length + 1, the text, a zero.
  Bytes& Str(const std::string& s) {
    U32(static_cast<uint32_t>(s.size() + 1));
    Text(s);
    return U8(0);
  }
  Bytes& Append(const Bytes& other) {
    v.insert(v.end(), other.v.begin(), other.v.end());
    return *this;
  }
  // A record header: id, version, stated size.
  Bytes& Record(float id, float version, uint32_t size) { return F32(id).F32(version).U32(size); }
  // A whole record around a payload.
  Bytes& Chunk(float id, const Bytes& payload, float version = 1.0f) {
    Record(id, version, static_cast<uint32_t>(payload.v.size()));
    return Append(payload);
  }
  size_t size() const { return v.size(); }
};

}  // namespace AssetTest
