// Where a tile lies in the world: the reader places the grid's props and smoke there, and
// the floor puts each tile's position there.
#pragma once
#include <cstdint>

#include "engine/gfx/GWVector3.h"

namespace GlimmerwickGfx {
class GWTriangleModel;
}

namespace Vulmoth {

// The height of a tile's floor: a trench's lies below the ground, raised ground above it.
float TileFloorHeight(int32_t terrain);
// The centre of tile (x, y) at its floor's height, in the land model's box (its local
// minimum x and maximum y, tile (0, 0) at the top left) taken through the model's world
// matrix; without a land model, from the origin.
GlimmerwickGfx::GWVector3 LevelTilePoint(const GlimmerwickGfx::GWTriangleModel* land, float cellSize, uint32_t x,
                                         uint32_t y, int32_t terrain);

}  // namespace Vulmoth
