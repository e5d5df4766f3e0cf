// The block of twelve 32-bit words passed by pointer to every CopyFrom. Each kind of object
// reads its own word; a missing block (null) means all zero.
#pragma once

#include <cstdint>

namespace GlimmerwickGfx {

// Word 0, read by GWEntity::CopyFrom.
constexpr uint32_t GW_CLONE_WORD_ENTITY = 0;
constexpr uint32_t GW_CLONE_CHILDREN = 0x1;  // also clone the children, through the loader
constexpr uint32_t GW_CLONE_NAME = 0x4;      // copy the name

struct GWCloneOptions {
  uint32_t words[12];

  GWCloneOptions() {
    for (uint32_t& w : words) w = 0;
  }
};

}  // namespace GlimmerwickGfx
