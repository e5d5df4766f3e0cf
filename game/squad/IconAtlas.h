// The cells of the interface atlas "interface_textures.png": which cell shows which
// weapon, equipment item, armour piece and unit portrait, and the texture-coordinate quads
// that put a cell on a sprite. Item icons share one grid from the atlas's top left corner;
// portraits lie on a second grid further down. The grids' sizes are the UI metrics, so an
// atlas drawn at twice the size for the doubled metrics gives the same quads.
#pragma once
#include <cstdint>

namespace GlimmerwickGfx {
class GWSprite2D;
class GWTexture;
}  // namespace GlimmerwickGfx

namespace Vulmoth {

// The (u, v) of a cell's corners lower left, lower right, upper right, upper left: a
// sprite's own UV order, so a quad is copied onto a sprite as it stands. v = 1 is the
// atlas's top edge.
struct IconUVQuad {
  float uv[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};

// One cell of a table: the id it shows, its column from the left and its row from the top.
struct IconCell {
  int32_t id;
  int32_t column;
  int32_t row;
};

// The portrait grid's top edge: this many atlas pixels (times the UI scale) below the
// atlas's top.
constexpr float kPortraitBlockTop = 296.0f;

constexpr uint32_t kWeaponIconCount = 31;     // weapon type ids 0..30; 0 the empty slot
constexpr uint32_t kEquipmentIconCount = 10;  // equipment kinds 0..9; 0 the empty slot
constexpr uint32_t kPortraitCount = 42;       // unit type ids 0..41
constexpr uint32_t kArmourIconCount = 13;     // armour ids 0..12; 0 the empty slot

// The built-in cell tables, each ended by a sentinel whose id is its array's length.
extern const IconCell kWeaponIconCells[];
extern const IconCell kEquipmentIconCells[];
extern const IconCell kPortraitCells[];
extern const IconCell kArmourIconCells[];

// A screen's four quad arrays, indexed by id. Every screen that shows icons keeps a set of
// its own; the battle interface keeps no armour array.
struct IconUVTables {
  IconUVQuad weapons[kWeaponIconCount];
  IconUVQuad equipment[kEquipmentIconCount];
  IconUVQuad portraits[kPortraitCount];
  IconUVQuad armour[kArmourIconCount];

  // Fills the arrays from the cell tables for this atlas (only its inverse sizes are read)
  // and the current UI metrics, in the order weapons, equipment, portraits and, unless
  // `withArmour` is false, armour. A later cell of the same id overwrites an earlier one.
  // Without an atlas, or one of no size, the arrays stay as they were.
  void BuildIconUVTables(const GlimmerwickGfx::GWTexture* atlas, bool withArmour = true);
};

// Shows a quad on a sprite (its four UV corners).
void ApplyIconQuad(GlimmerwickGfx::GWSprite2D* sprite, const IconUVQuad& quad);

}  // namespace Vulmoth
