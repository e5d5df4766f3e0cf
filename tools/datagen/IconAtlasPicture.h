// The picture of the interface atlas "interface_textures.png": a framed tile with a small
// drawing in every cell the interface shows, at the cell sizes of the doubled interface
// metrics the game runs with (item cells of 108 x 64 from the top left, portrait cells of
// 108 x 108 from y = 592).
#pragma once
#include <cstdint>
#include <vector>

namespace DataGen {

constexpr int kIconAtlasSide = 1024;

// RGBA pixels of a kIconAtlasSide square, rows from the top.
std::vector<uint8_t> DrawIconAtlas();

}  // namespace DataGen
