// The atlas cell tables and the quads built from them.
#include "game/squad/IconAtlas.h"

#include <cstring>

#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTexture.h"
#include "game/shell/VulmothApp.h"

namespace Vulmoth {

// Turns fixed tables of atlas cells into texture coordinates and puts them on sprites.
// BuildIconUVTables converts cell sizes to fractions of the atlas and lets FillQuads walk each
// table into the array of its kind; ApplyIconQuad then copies one finished quad to a sprite. The
// tables are searched by no one at draw time: the arrays are indexed by id, so a row's place in
// its table is free, but an id without a row keeps whatever quad its array held.
const IconCell kWeaponIconCells[] = {
    {0, 0, 0},
    {1, 1, 0},
    {4, 3, 0},
    {7, 4, 0},
    {6, 5, 0},
    {5, 6, 0},
    {13, 7, 0},
    {14, 2, 0},
    {12, 8, 0},
    {2, 0, 1},
    {3, 1, 1},
    {10, 3, 1},
    {11, 4, 1},
    {8, 5, 1},
    {9, 6, 1},
    {15, 5, 3},
    {16, 6, 3},
    {17, 3, 2},
    {18, 4, 2},
    {20, 5, 2},
    {22, 6, 2},
    {21, 7, 2},
    // The creature attacks all show the fixing attack's cell.
    {19, 2, 1},
    {23, 2, 1},
    {24, 2, 1},
    {25, 2, 1},
    {26, 2, 1},
    {27, 2, 1},
    {28, 2, 1},
    {29, 2, 1},
    {30, 2, 1},
    {static_cast<int32_t>(kWeaponIconCount), 0, 0},
};

const IconCell kEquipmentIconCells[] = {
    {0, 0, 0},
    {1, 2, 3},
    {2, 1, 3},
    {3, 0, 3},
    {4, 7, 3},
    {7, 4, 3},
    {8, 3, 3},
    {6, 8, 1},
    {5, 0, 2},
    {9, 2, 2},
    {static_cast<int32_t>(kEquipmentIconCount), 0, 0},
};

// Rows here count from the top of the portrait block, not of the atlas. Several unit types share a
// cell: 5, 6, 7 and 9 all show column 2, row 0.
const IconCell kPortraitCells[] = {
    {0, 0, 3},
    {11, 1, 0},
    {12, 1, 0},
    {8, 1, 1},
    {10, 1, 1},
    {4, 2, 1},
    {2, 3, 1},
    {6, 2, 0},
    {5, 2, 0},
    {9, 2, 0},
    {7, 2, 0},
    {3, 4, 1},
    {13, 5, 1},
    {1, 6, 1},
    {26, 0, 2},
    {27, 8, 1},
    {28, 7, 1},
    {29, 7, 1},
    {14, 7, 2},
    {16, 7, 2},
    {17, 7, 2},
    {18, 7, 2},
    {15, 6, 2},
    {19, 5, 2},
    {31, 5, 3},
    {32, 6, 3},
    {33, 7, 3},
    {20, 3, 3},
    {21, 2, 3},
    {22, 2, 3},
    {23, 4, 3},
    {24, 4, 3},
    {25, 1, 3},
    {36, 6, 0},
    {39, 8, 2},
    {38, 8, 2},
    {35, 8, 3},
    {30, 8, 3},
    {34, 3, 0},
    {37, 8, 0},
    {40, 5, 0},
    {41, 4, 0},
    {static_cast<int32_t>(kPortraitCount), 0, 0},
};

// Ids 9 to 12 share one cell in row 1; ids 1 to 8 each have their own in row 4.
const IconCell kArmourIconCells[] = {
    {0, 0, 0},  {4, 4, 4},
    {1, 7, 4},  {2, 3, 4},
    {3, 1, 4},  {5, 0, 4},
    {6, 2, 4},  {7, 5, 4},
    {8, 6, 4},  {9, 7, 1},
    {10, 7, 1}, {11, 7, 1},
    {12, 7, 1}, {static_cast<int32_t>(kArmourIconCount), 0, 0},
};

namespace {

// Fills quads[id] for each cell up to the sentinel; `top` is the grid's top edge in
// texture units. Ids outside the array (a damaged table) are passed over.
void FillQuads(const IconCell* cells, IconUVQuad* quads, uint32_t count, float w, float h, float top) {
  // Only the sentinel stops this walk, so it must stay the last row and carry the same count that
  // is passed in.
  for (const IconCell* c = cells; c->id != static_cast<int32_t>(count); ++c) {
    if (c->id < 0 || c->id >= static_cast<int32_t>(count)) continue;
    const float u0 = static_cast<float>(c->column) * w;
    const float u1 = u0 + w;
    const float rowTop = top + static_cast<float>(c->row) * h;
    // Rows count downwards but v grows upwards, hence the flip. With h = 0.125 and top = 0, row 1
    // gives rowTop 0.125, vTop 0.875 and vBottom 0.75.
    const float vTop = 1.0f - rowTop;
    const float vBottom = 1.0f - (rowTop + h);
    const float uv[8] = {u0, vBottom, u1, vBottom, u1, vTop, u0, vTop};
    std::memcpy(quads[c->id].uv, uv, sizeof uv);
  }
}

}  // namespace

void IconUVTables::BuildIconUVTables(const GlimmerwickGfx::GWTexture* atlas, bool withArmour) {
  if (!atlas || atlas->inverseWidth == 0.0f || atlas->inverseHeight == 0.0f) return;
  const float w = UIMetrics::iconCellWidth * atlas->inverseWidth;
  const float h = UIMetrics::iconCellHeight * atlas->inverseHeight;
  FillQuads(kWeaponIconCells, weapons, kWeaponIconCount, w, h, 0.0f);
  FillQuads(kEquipmentIconCells, equipment, kEquipmentIconCount, w, h, 0.0f);
  // The block's top is a fixed pixel figure and is scaled here, while cell sizes come ready from
  // UIMetrics. At scale 1 on an atlas 1024 high it is 296 / 1024, about 0.289.
  FillQuads(kPortraitCells, portraits, kPortraitCount, UIMetrics::portraitCellWidth * atlas->inverseWidth,
            UIMetrics::portraitCellHeight * atlas->inverseHeight,
            kPortraitBlockTop * UIMetrics::uiScale * atlas->inverseHeight);
  if (withArmour) FillQuads(kArmourIconCells, armour, kArmourIconCount, w, h, 0.0f);
}

void ApplyIconQuad(GlimmerwickGfx::GWSprite2D* sprite, const IconUVQuad& quad) {
  if (!sprite) return;
  // The quad stores u and v in turn, so corner 2 reads entries 4 and 5.
  for (int corner = 0; corner < 4; ++corner) {
    sprite->uv[corner][0] = quad.uv[2 * corner];
    sprite->uv[corner][1] = quad.uv[2 * corner + 1];
  }
}

}  // namespace Vulmoth
