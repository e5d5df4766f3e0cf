// The value record of parameters, parameter keys and animation targets: a kind, four value
// words (floats, an integer, or a byte in the low 8 bits of word 0) and an optional matrix,
// which the record owns. Copying a record copies its matrix.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/gfx/GWMatrix44.h"

namespace GlimmerwickGfx {

// Value kinds.
constexpr uint32_t GW_VALUE_NONE = 0;
constexpr uint32_t GW_VALUE_INT = 3;
constexpr uint32_t GW_VALUE_QUATERNION = 4;
constexpr uint32_t GW_VALUE_FLOAT = 5;
constexpr uint32_t GW_VALUE_VECTOR3 = 11;
constexpr uint32_t GW_VALUE_VECTOR4 = 14;  // a colour
constexpr uint32_t GW_VALUE_MATRIX = 17;
constexpr uint32_t GW_VALUE_BYTE = 24;

struct GWValueRecord {
  uint32_t kind = GW_VALUE_NONE;
  uint32_t words[4] = {0, 0, 0, 0};
  std::unique_ptr<GWMatrix44> matrix;

  GWValueRecord() = default;
  GWValueRecord(const GWValueRecord& other) { *this = other; }
  GWValueRecord& operator=(const GWValueRecord& other) {
    if (this == &other) return *this;
    kind = other.kind;
    std::memcpy(words, other.words, sizeof(words));
    if (!other.matrix) {
      matrix.reset();
    } else if (matrix) {
      *matrix = *other.matrix;
    } else {
      matrix = std::make_unique<GWMatrix44>(*other.matrix);
    }
    return *this;
  }

  float GetFloat(int i) const {
    float f;
    std::memcpy(&f, &words[i], sizeof(f));
    return f;
  }
  void SetFloat(int i, float f) { std::memcpy(&words[i], &f, sizeof(f)); }
};

}  // namespace GlimmerwickGfx
