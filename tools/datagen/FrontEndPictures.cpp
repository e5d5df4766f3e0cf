// The pictures of the guide pages, the game intro and the loading screen, drawn here into
// Textures.pkg:
//   FE_Guide<name>.png 1024 x 1024 RGBA  the six guides' picture atlases: cells of 256 x 256
//                                        (the guide cell of the game's doubled metrics)
//                                        counted from the top left, each a framed tile with
//                                        the entry's picture; unused cells are bare tiles
//   FE_Loading<name>.png 512 x 320 RGB   the loading screen's backgrounds, one a mission
//                                        (a few missions share one), and the resumed
//                                        campaign's
//   FE_GuideIcons.png    256 x  64 RGBA  four 64 x 64 cells, pale on clear: a chevron to the
//                                        left, one to the right, a page with a folded
//                                        corner, a tick
//   FE_Diary.png         256 x 256 RGBA  the add-on menu's diary: an open book on clear, its
//                                        pages lined in ink, a chapel sketched on the left
//                                        page, a ribbon down the middle
//   FE_DiarySeal.png     128 x 128 RGBA  the add-on difficulty screen's seal: red wax on
//                                        clear with a bell pressed into it
// Where a guide's table puts an entry is where its picture is drawn here.
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/datagen/DataGen.h"
#include "tools/datagen/Picture.h"

namespace DataGen {
namespace {

// The atlas side must stay four times kCell, because Atlas walks a grid written out as 4 by 4.
// With 1024 and 256 the tiles meet edge to edge and fill the image.
constexpr int kAtlas = 1024;
constexpr int kCell = 256;
// The pictures are drawn on a cell of 128 units, whatever its size in pixels.
constexpr float kScale = kCell / 128.0f;
constexpr float kPi = 3.14159265358979323846f;

// Channels run from 0 to 1. Some colours further down carry a fourth value, the alpha, for shapes
// that let what lies under them show through.
const Colour kSteel{0.56f, 0.58f, 0.6f};
const Colour kGunmetal{0.24f, 0.25f, 0.27f};
const Colour kWood{0.47f, 0.31f, 0.17f};
const Colour kLeather{0.43f, 0.28f, 0.15f};
const Colour kBrass{0.78f, 0.62f, 0.3f};
const Colour kKhaki{0.52f, 0.47f, 0.31f};
const Colour kCloth{0.82f, 0.78f, 0.66f};
const Colour kWhite{0.93f, 0.91f, 0.86f};
const Colour kRed{0.72f, 0.13f, 0.1f};
const Colour kSkin{0.86f, 0.7f, 0.56f};
const Colour kDark{0.07f, 0.07f, 0.08f};

// Drawing inside one cell of an atlas: coordinates from the cell's top left, 0 to 128.
class Cell {
 public:
  // The cell keeps a reference to the painter and the pixel position of its top left corner, so it
  // must not outlive the painter. Column 3, row 1 starts at pixel (768, 256).
  Cell(Painter& p, int column, int row) : p_(p), x_(float(column * kCell)), y_(float(row * kCell)) {}
  // This works in atlas pixels, not in the 128 units of the other methods: n is the full cell and
  // f the frame's width, 3 units or 6 pixels. It has to run before the cell's picture, since it
  // paints the whole square.
  void Tile() {
    const float n = float(kCell), f = 3.0f * kScale;
    p_.VerticalGradient(x_, y_, x_ + n, y_ + n, {0.19f, 0.17f, 0.14f}, {0.09f, 0.08f, 0.07f});
    const Colour frame{0.46f, 0.38f, 0.25f};
    p_.Box(x_, y_, x_ + n, y_ + f, frame);
    p_.Box(x_, y_ + n - f, x_ + n, y_ + n, frame);
    p_.Box(x_, y_, x_ + f, y_ + n, frame);
    p_.Box(x_ + n - f, y_, x_ + n, y_ + n, frame);
  }
  // Like the other shapes here, this shifts and scales positions but does not clip. A shape
  // reaching past 0 or 128 lands in the neighbouring cell: to the right or below, that cell's tile
  // is painted over it later, while to the left or above it stays visible.
  void Box(float x0, float y0, float x1, float y1, Colour c) { p_.Box(X(x0), Y(y0), X(x1), Y(y1), c); }
  // Radii and line widths are lengths, so they are only scaled. Sending them through X or Y would
  // add the cell's position to them.
  void Disc(float x, float y, float r, Colour c) { p_.Disc(X(x), Y(y), r * kScale, c); }
  void Ellipse(float x, float y, float rx, float ry, Colour c) {
    p_.Ellipse(X(x), Y(y), rx * kScale, ry * kScale, c);
  }
  void Ring(float x, float y, float r0, float r1, float a0, float a1, Colour c) {
    p_.Ring(X(x), Y(y), r0 * kScale, r1 * kScale, a0, a1, c);
  }
  void Line(float x0, float y0, float x1, float y1, float w, Colour c) {
    p_.Line(X(x0), Y(y0), X(x1), Y(y1), w * kScale, c);
  }
  // The points come as x, y pairs in one flat list. The list is taken by value so that it can be
  // turned into pixels in place without touching the caller's copy.
  void Polygon(std::vector<float> points, Colour c) {
    // Testing i + 1 keeps the loop right for an empty list, where size() - 1 would wrap round, and
    // stops it from reading past a list of odd length.
    for (size_t i = 0; i + 1 < points.size(); i += 2)
      points[i] = X(points[i]), points[i + 1] = Y(points[i + 1]);
    p_.Polygon(points, c);
  }

 private:
  // In the cell of column 1, x = 64 becomes 256 + 64 * 2 = 384, the middle of that cell.
  float X(float x) const { return x_ + x * kScale; }
  float Y(float y) const { return y_ + y * kScale; }
  Painter& p_;
  float x_, y_;
};

using Picture = std::function<void(Cell&)>;

// An atlas of 4 x 4 tiles with the pictures at their cells.
std::string Atlas(const std::map<std::pair<int, int>, Picture>& pictures) {
  // One image and one painter serve all sixteen cells. Each cell gets its tile first and then its
  // picture, so pictures never have to clear their ground.
  Image image(kAtlas, kAtlas, 4);
  Painter painter(image);
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) {
      Cell cell(painter, column, row);
      cell.Tile();
      // The key is {column, row}, in that order. A key outside 0 to 3 is never looked up, so its
      // picture would silently not appear, and of two entries with the same key the map keeps one.
      auto it = pictures.find({column, row});
      if (it != pictures.end()) it->second(cell);
    }
  return EncodePng(image);
}

// Weapons, lying with the muzzle to the right.
void Stock(Cell& c, Colour wood) { c.Polygon({12, 70, 46, 60, 46, 76, 16, 88}, wood); }
// The wood goes on after the barrel and covers its lower edge, stopping 22 units short of the
// muzzle. With barrelEnd at 118 the fore-end stops at 96 and the last stretch of barrel stays
// bare.
void Rifle(Cell& c, Colour wood, float barrelEnd) {
  Stock(c, wood);
  c.Line(40, 66, barrelEnd, 61, 6, kGunmetal);
  c.Line(46, 67, barrelEnd - 22, 64, 9, wood);
  c.Line(54, 62, 58, 74, 3, kSteel);
}
// The pump decides what is drawn under the barrel: a sliding grip of the stock's wood, or else a
// half ring for the trigger guard.
void Shotgun(Cell& c, Colour wood, bool pump) {
  Stock(c, wood);
  c.Line(40, 66, 106, 62, 9, kGunmetal);
  if (pump)
    c.Box(66, 66, 86, 74, wood);
  else
    c.Ring(56, 76, 5, 8, 0.0f, kPi, kSteel);
}
void Grip(Cell& c, Colour wood) { c.Polygon({46, 64, 62, 64, 58, 96, 40, 94}, wood); }
// Kinds 0 to 2 share grip, body and trigger guard, and each adds one part of its own. Kind 1 is
// also the one with a wooden grip.
void Pistol(Cell& c, int kind) {
  Grip(c, kind == 1 ? kWood : kLeather);
  c.Box(44, 52, 100, 64, kGunmetal);
  c.Ring(64, 68, 5, 8, 0.0f, kPi, kSteel);
  if (kind == 0) c.Disc(62, 58, 10, kSteel);  // the revolver's cylinder
  // Four slats, each 4 units high, are stacked at a pitch of 5 from y = 44 to 63, alternating
  // gunmetal and steel, so that they read as a ribbed block.
  if (kind == 1)
    for (int i = 0; i < 4; ++i) c.Box(58, 44 + i * 5.0f, 92, 48 + i * 5.0f, i % 2 ? kSteel : kGunmetal);
  if (kind == 2) c.Box(66, 64, 76, 86, kGunmetal);  // the magazine before the grip
}
// The point lies 10 units beyond length, at x = 50 + length: 112 for the long blade, 90 for the
// short one. A length above 75 would run into the tile's frame, which begins at 125.
void Blade(Cell& c, float length, bool guard) {
  c.Polygon({40, 60, 40 + length, 62, 40 + length + 10, 66, 40, 70}, kSteel);
  c.Box(20, 60, 40, 70, kLeather);
  if (guard)
    c.Ring(28, 72, 6, 10, 0.0f, kPi, kBrass);
  else
    c.Box(38, 52, 43, 78, kSteel);
}
void Club(Cell& c, bool studded) {
  c.Line(28, 100, 78, 46, 9, kWood);
  if (studded) {
    c.Line(64, 60, 92, 30, 18, kWood);
    // The studs climb at 45 degrees, from (70, 48) to (88, 30), close to the slope of the thick
    // head they sit on. They are drawn after it or they would vanish under it.
    for (int i = 0; i < 4; ++i) c.Disc(70.0f + i * 6, 48.0f - i * 6, 3.5f, kSteel);
  } else {
    c.Polygon({70, 36, 96, 28, 104, 48, 84, 60}, kSteel);
  }
}
// Both kinds stand on two legs. The heavy one has a thin barrel with five cooling rings along it,
// the other a thick barrel with a flat round pan on top.
void MachineGun(Cell& c, bool heavy) {
  Stock(c, kWood);
  c.Line(40, 66, 120, 62, heavy ? 7 : 13, kGunmetal);
  if (heavy) {
    for (int i = 0; i < 5; ++i) c.Ring(70.0f + i * 9, 63, 2, 5, -kPi, kPi, kSteel);
    c.Line(80, 66, 64, 104, 4, kGunmetal);
    c.Line(80, 66, 98, 104, 4, kGunmetal);
  } else {
    c.Ellipse(62, 52, 20, 7, kGunmetal);
    c.Ellipse(62, 50, 14, 4, kSteel);
    c.Line(96, 66, 88, 94, 3, kGunmetal);
    c.Line(96, 66, 106, 94, 3, kGunmetal);
  }
}
// Painted from back to front: the tail, the body over its root, the wing on the body, then head,
// beak and eye. The red box is the message holder on the leg, which PedigreePigeon later bands.
void Pigeon(Cell& c) {
  const Colour grey{0.62f, 0.63f, 0.66f}, dark{0.4f, 0.41f, 0.45f};
  c.Polygon({20, 62, 40, 66, 36, 80}, dark);
  c.Ellipse(60, 70, 30, 17, grey);
  c.Ellipse(56, 66, 20, 9, dark);
  c.Disc(88, 56, 11, grey);
  c.Polygon({97, 54, 108, 58, 97, 60}, kBrass);
  c.Disc(91, 53, 2, kDark);
  c.Line(62, 86, 60, 100, 2, kBrass);
  c.Box(56, 88, 64, 96, kRed);
}
// The pedigree bird: the pigeon with a banded leg and a white crest.
void PedigreePigeon(Cell& c) {
  // The plain bird has to come first, as the crest and the two brass bands lie on top of it. The
  // bands are 3 units thick at y = 90 and 94, so red still shows between them.
  Pigeon(c);
  c.Disc(86, 46, 5, {0.93f, 0.93f, 0.9f});
  c.Line(58, 90, 66, 90, 3, kBrass);
  c.Line(58, 94, 66, 94, 3, kBrass);
}

// Armour.
void BrimmedHelmet(Cell& c, Colour metal) {
  c.Ellipse(64, 70, 28, 24, metal);
  c.Box(30, 70, 98, 90, {0.14f, 0.13f, 0.11f});
  c.Ellipse(64, 72, 46, 9, metal);
}
// The box hides exactly the lower half of the ellipse, which spans y = 34 to 90 about its middle
// at 62. The two leather flaps are then laid over the box's ends, and the chain hangs across the
// opening between them.
void Cap(Cell& c, Colour leather, bool chain) {
  c.Ellipse(64, 62, 30, 28, leather);
  c.Box(34, 62, 94, 90, {0.14f, 0.13f, 0.11f});
  c.Box(34, 60, 44, 86, leather);
  c.Box(84, 60, 94, 86, leather);
  if (chain)
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 8; ++x) c.Disc(44.0f + x * 6 + (y % 2) * 3, 78.0f + y * 6, 2.4f, kSteel);
}
void VisorHelmet(Cell& c) {
  c.Polygon({36, 86, 38, 50, 52, 36, 76, 36, 90, 50, 92, 86}, kGunmetal);
  c.Box(44, 58, 84, 64, kDark);
  for (int i = 0; i < 4; ++i) c.Disc(42.0f + i * 15, 80, 2.5f, kSteel);
}
void Torso(Cell& c, Colour colour) { c.Polygon({34, 34, 52, 28, 76, 28, 94, 34, 90, 104, 38, 104}, colour); }
// The kind is the index into colours, so it must be from 0 to 3. It also picks the detail: a
// centre seam for 0, quilting for 1, nothing more for 2, plates for 3.
void BodyArmour(Cell& c, int kind) {
  const Colour colours[] = {kSteel, kCloth, kLeather, kGunmetal};
  Torso(c, colours[kind]);
  c.Ellipse(64, 30, 12, 6, {0.12f, 0.11f, 0.1f});
  if (kind == 1)
    for (int i = 0; i < 6; ++i) c.Line(40, 44.0f + i * 10, 88, 44.0f + i * 10, 1.5f, {0.62f, 0.58f, 0.48f});
  if (kind == 3)
    for (int i = 0; i < 3; ++i) c.Box(44, 42.0f + i * 20, 84, 56.0f + i * 20, kSteel);
  if (kind == 0) c.Line(64, 36, 64, 100, 2, {0.4f, 0.42f, 0.45f});
}

// Equipment.
void FirstAid(Cell& c, float size) {
  const float h = size / 2;
  c.Box(64 - h, 66 - h * 0.75f, 64 + h, 66 + h * 0.75f, kWhite);
  c.Box(64 - h * 0.14f, 66 - h * 0.5f, 64 + h * 0.14f, 66 + h * 0.5f, kRed);
  c.Box(64 - h * 0.5f, 66 - h * 0.14f, 64 + h * 0.5f, 66 + h * 0.14f, kRed);
  // Of the sizes in use, 40, 56 and 76, only the last passes this test, so the carrying handle
  // marks the largest kit.
  if (size > 60) c.Ring(64, 66 - h * 0.75f, 7, 11, -kPi, 0.0f, kLeather);
}
void GasMask(Cell& c) {
  c.Ellipse(64, 56, 26, 30, kKhaki);
  c.Disc(54, 50, 8, {0.5f, 0.62f, 0.66f});
  c.Disc(74, 50, 8, {0.5f, 0.62f, 0.66f});
  c.Line(64, 80, 64, 92, 6, kGunmetal);
  c.Box(54, 92, 74, 112, kGunmetal);
}
// Every y takes dy, so the whole syringe moves up or down as one piece. That lets one cell hold
// two of them by drawing it twice, at -14 and 14.
void Syringe(Cell& c, float dy) {
  // The wide pale barrel goes down first and the narrower green fill on top of it, leaving a rim
  // of glass all round. The needle carries on along the same slope.
  c.Line(34, 84 + dy, 80, 50 + dy, 12, {0.8f, 0.85f, 0.88f});
  c.Line(44, 77 + dy, 74, 55 + dy, 6, {0.45f, 0.75f, 0.4f});
  c.Line(80, 50 + dy, 100, 35 + dy, 2, kSteel);
  c.Line(28, 88 + dy, 22, 93 + dy, 4, kSteel);
  c.Line(22, 86 + dy, 30, 96 + dy, 3, kSteel);
}
void Book(Cell& c, Colour cover, bool moon) {
  c.Box(36, 26, 94, 104, cover);
  // The spine is the cover's own colour at 60 percent, so any cover passed in gets a matching one.
  c.Box(36, 26, 44, 104, {cover.r * 0.6f, cover.g * 0.6f, cover.b * 0.6f});
  c.Box(52, 40, 86, 46, kBrass);
  if (moon) {
    c.Disc(70, 72, 14, kBrass);
    // A disc in the cover's colour, moved 6 right and 4 up, bites into the brass one and leaves a
    // crescent. It has to match the cover exactly or its outline would show.
    c.Disc(76, 68, 12, cover);
  } else {
    c.Ring(70, 72, 10, 14, -kPi, kPi, kBrass);
  }
}

// Sigils of the grimoire: a ring in the spell's colour round its sign.
void Sigil(Cell& c, Colour colour, const std::function<void()>& sign) {
  c.Ring(64, 64, 40, 45, -kPi, kPi, colour);
  for (int i = 0; i < 8; ++i) {
    const float a = float(i) * kPi / 4.0f;
    // Eight dots stand 45 degrees apart on a circle of 50, just outside the ring. With their
    // radius of 3 they reach 53 from the centre, from 11 to 117, and stay inside the frame.
    c.Disc(64 + 50 * std::cos(a), 64 + 50 * std::sin(a), 3, colour);
  }
  sign();
}
// The outline alternates between r1 on even corners and r0 on odd ones, so r0 is the inner radius
// when it is the smaller. Since y grows downwards, the default turn puts the first tip at the top.
// Star(64, 64, 12, 30, 5) gives ten corners 36 degrees apart, beginning at (64, 34).
std::vector<float> Star(float cx, float cy, float r0, float r1, int points, float turn = -kPi / 2) {
  std::vector<float> p;
  for (int i = 0; i < points * 2; ++i) {
    const float a = turn + float(i) * kPi / float(points), r = i % 2 ? r0 : r1;
    p.push_back(cx + r * std::cos(a));
    p.push_back(cy + r * std::sin(a));
  }
  return p;
}

// Figures of the unit guide: a standing man in his colours, with what marks him out.
void Figure(Cell& c, Colour coat, Colour head, Colour legs) {
  c.Line(56, 84, 52, 112, 9, legs);
  c.Line(72, 84, 76, 112, 9, legs);
  c.Polygon({46, 44, 82, 44, 78, 88, 50, 88}, coat);
  c.Line(48, 48, 38, 80, 8, coat);
  c.Line(80, 48, 90, 80, 8, coat);
  c.Disc(64, 32, 12, head);
}
// Ten straight pieces climb from y = 116 to 26, each starting where the last one ended, while the
// width falls from 16 to 5.2. The sine is zero at the foot, so x is where it is rooted, and a
// negative sway mirrors the bend.
void Tentacle(Cell& c, Colour colour, float x, float sway) {
  for (int i = 0; i < 10; ++i) {
    const float t0 = float(i) / 10.0f, t1 = float(i + 1) / 10.0f;
    c.Line(x + sway * std::sin(t0 * 5.0f), 116 - t0 * 90, x + sway * std::sin(t1 * 5.0f), 116 - t1 * 90,
           16 - 12 * t0, colour);
  }
}
void Spider(Cell& c, Colour body) {
  // Side mirrors the legs about x = 64. Each leg is two lines meeting at a knee, the first pair's
  // knees well above the hips and the last pair's level with them. The body is drawn afterwards to
  // cover the roots of the legs.
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 4; ++i) {
      const float kx = 64 + side * (26.0f + i * 4), ky = 46.0f + i * 10;
      c.Line(64 + side * 10.0f, 64.0f + i * 4, kx, ky, 4, body);
      c.Line(kx, ky, 64 + side * (44.0f + i * 3), 96.0f + i * 4, 3, body);
    }
  c.Ellipse(64, 80, 18, 22, body);
  c.Disc(64, 56, 12, body);
  c.Disc(59, 53, 2.5f, kRed);
  c.Disc(69, 53, 2.5f, kRed);
}

// Keys are {column, row}, and the entries need not be in grid order. Striking weapons and blades
// fill row 0, and {3, 3} is the one cell left bare.
std::string WeaponAtlas() {
  // Each cell shows the weapon whose name the guide's row for it has for its title.
  return Atlas({
      {{3, 1}, [](Cell& c) { Rifle(c, kWood, 118); }},
      {{0, 2},
       [](Cell& c) {
         Stock(c, kWood);
         // Two thin barrels, 5 units wide and 7 apart, leave a gap of 2 between them that shows
         // them as a pair. The wood is laid on last, over the rear of the lower one.
         c.Line(40, 62, 116, 58, 5, kGunmetal);
         c.Line(40, 69, 116, 65, 5, kGunmetal);
         c.Line(46, 70, 80, 68, 10, kWood);
       }},
      {{1, 2}, [](Cell& c) { Shotgun(c, kWood, true); }},
      {{2, 2},
       [](Cell& c) {
         Shotgun(c, {0.55f, 0.38f, 0.2f}, false);
       }},
      {{0, 1}, [](Cell& c) { Pistol(c, 0); }},
      {{2, 1}, [](Cell& c) { Pistol(c, 1); }},
      {{1, 1}, [](Cell& c) { Pistol(c, 2); }},
      {{0, 3}, [](Cell& c) { MachineGun(c, false); }},
      {{3, 2}, [](Cell& c) { MachineGun(c, true); }},
      {{2, 0}, [](Cell& c) { Blade(c, 62, false); }},
      {{3, 0}, [](Cell& c) { Blade(c, 40, true); }},
      {{0, 0}, [](Cell& c) { Club(c, false); }},
      {{1, 0}, [](Cell& c) { Club(c, true); }},
      {{1, 3}, Pigeon},
      {{2, 3}, PedigreePigeon},
  });
}

// Headgear takes row 0 and body armour row 1; the two lower rows stay bare. The kind given to
// BodyArmour is not the column: kind 0 sits in column 2, kind 1 in column 0 and kind 2 in column
// 1.
std::string ArmourAtlas() {
  // Each cell shows the piece whose name the guide's row for it has for its title.
  return Atlas({
      {{1, 0},
       [](Cell& c) {
         BrimmedHelmet(c, {0.42f, 0.45f, 0.38f});
       }},
      {{0, 0}, [](Cell& c) { Cap(c, kLeather, false); }},
      {{3, 0}, VisorHelmet},
      {{2, 0},
       [](Cell& c) {
         Cap(c, {0.33f, 0.22f, 0.13f}, true);
       }},
      {{2, 1}, [](Cell& c) { BodyArmour(c, 0); }},
      {{0, 1}, [](Cell& c) { BodyArmour(c, 1); }},
      {{1, 1}, [](Cell& c) { BodyArmour(c, 2); }},
      {{3, 1}, [](Cell& c) { BodyArmour(c, 3); }},
  });
}

// The first three cells are one drawing at growing sizes, so the size and the handle are all that
// tell these kits apart. The lower two rows stay bare.
std::string EquipmentAtlas() {
  return Atlas({
      {{0, 0}, [](Cell& c) { FirstAid(c, 40); }},
      {{1, 0}, [](Cell& c) { FirstAid(c, 56); }},
      {{2, 0}, [](Cell& c) { FirstAid(c, 76); }},
      {{3, 0}, GasMask},
      {{0, 1}, [](Cell& c) { Syringe(c, 0); }},
      {{1, 1},
       [](Cell& c) {
         Syringe(c, -14);
         Syringe(c, 14);
       }},
      {{3, 1},
       [](Cell& c) {
         Book(c, {0.2f, 0.26f, 0.5f}, true);
       }},
      {{2, 1},
       [](Cell& c) {
         Book(c, {0.5f, 0.16f, 0.14f}, false);
       }},
  });
}

// Each spell's colour is used for its ring and its sign alike. The cell lambdas copy the colours,
// and the inner lambdas refer to those copies while Sigil runs.
std::string MagicAtlas() {
  const Colour hate{0.85f, 0.18f, 0.14f}, ages{0.8f, 0.78f, 0.62f}, venom{0.35f, 0.8f, 0.3f};
  const Colour bane{0.62f, 0.35f, 0.85f}, heat{0.98f, 0.55f, 0.15f}, health{0.3f, 0.8f, 0.78f};
  return Atlas({
      {{0, 1},
       [=](Cell& c) {
         Sigil(c, hate, [&] {
           c.Ellipse(64, 64, 26, 14, hate);
           c.Disc(64, 64, 8, kDark);
         });
       }},
      {{1, 1},
       [=](Cell& c) {
         // The six corners make an hourglass: 40 units wide at top and bottom, narrowing to 8 at
         // the waist at y = 64.
         Sigil(c, ages, [&] { c.Polygon({44, 40, 84, 40, 68, 64, 84, 88, 44, 88, 60, 64}, ages); });
       }},
      {{3, 0},
       [=](Cell& c) {
         Sigil(c, venom, [&] { c.Polygon({64, 36, 80, 66, 76, 82, 64, 90, 52, 82, 48, 66}, venom); });
       }},
      {{0, 0}, [=](Cell& c) { Sigil(c, bane, [&] { c.Polygon(Star(64, 64, 12, 30, 5), bane); }); }},
      {{2, 0},
       [=](Cell& c) {
         Sigil(c, heat, [&] {
           c.Polygon({64, 32, 80, 58, 78, 84, 64, 94, 50, 84, 48, 58}, heat);
           c.Polygon({64, 58, 72, 74, 64, 88, 56, 74}, {1.0f, 0.88f, 0.4f});
         });
       }},
      {{1, 0},
       [=](Cell& c) {
         Sigil(c, health, [&] {
           // Two discs and a triangle make a heart. The discs together span x = 42 to 86, the same
           // as the triangle's top edge, so the sides run on without a step.
           c.Disc(54, 58, 12, health);
           c.Disc(74, 58, 12, health);
           c.Polygon({42, 62, 86, 62, 64, 90}, health);
         });
       }},
  });
}

// All sixteen cells are taken here, so one more unit has no bare tile to go to. Men start from
// Figure and get their marks on top; the creatures are built from plain shapes.
std::string UnitAtlas() {
  const Colour khaki = kKhaki, boots{0.25f, 0.18f, 0.1f};
  return Atlas({
      {{0, 0},
       [=](Cell& c) {
         Figure(c, khaki, kSkin, khaki);
         c.Box(50, 18, 78, 24, {0.35f, 0.3f, 0.18f});
         c.Box(48, 23, 84, 26, kDark);
       }},
      {{1, 0},
       [=](Cell& c) {
         Figure(c, khaki, kSkin, khaki);
         c.Ellipse(64, 24, 18, 5, {0.42f, 0.45f, 0.38f});
         c.Line(92, 40, 92, 100, 4, kWood);
         c.Polygon({84, 98, 100, 98, 96, 114, 88, 114}, kSteel);
       }},
      {{2, 0},
       [=](Cell& c) {
         Figure(c, {0.22f, 0.2f, 0.24f}, kSkin, {0.2f, 0.2f, 0.22f});
         c.Ring(58, 32, 3, 5, -kPi, kPi, kBrass);
         c.Ring(70, 32, 3, 5, -kPi, kPi, kBrass);
         c.Box(30, 66, 46, 86, {0.5f, 0.16f, 0.14f});
       }},
      {{3, 0},
       [=](Cell& c) {
         Figure(c, khaki, {0.55f, 0.38f, 0.25f}, khaki);
         c.Line(94, 24, 84, 104, 4, kWood);
       }},
      {{0, 1},
       [=](Cell& c) {
         Figure(c, {0.3f, 0.34f, 0.45f}, kSkin, {0.3f, 0.34f, 0.45f});
         c.Polygon({50, 28, 78, 28, 82, 40, 46, 40}, kWhite);
         c.Box(58, 54, 70, 58, kRed);
         c.Box(62, 50, 66, 62, kRed);
       }},
      {{1, 1},
       [=](Cell& c) {
         Figure(c, {0.4f, 0.44f, 0.38f}, kSkin, boots);
         c.Ellipse(64, 24, 14, 8, kDark);
         c.Line(64, 16, 64, 6, 3, kBrass);
       }},
      {{2, 1},
       [=](Cell& c) {
         Figure(c, {0.45f, 0.1f, 0.1f}, kDark, {0.3f, 0.07f, 0.07f});
         // The hood covers most of the dark head, so a smaller dark disc is set into it afterwards
         // to bring the shadowed face back.
         c.Polygon({50, 34, 64, 14, 78, 34, 78, 46, 50, 46}, {0.45f, 0.1f, 0.1f});
         c.Disc(64, 36, 7, kDark);
       }},
      {{3, 1},
       [=](Cell& c) {
         const Colour rot{0.42f, 0.5f, 0.34f};
         Figure(c, {0.38f, 0.36f, 0.26f}, rot, {0.3f, 0.28f, 0.2f});
         // These arms are added to the hanging ones that Figure draws, and they reach outwards to
         // both sides.
         c.Line(80, 50, 106, 56, 7, rot);
         c.Line(48, 50, 24, 58, 7, rot);
       }},
      {{0, 2},
       [=](Cell& c) {
         Figure(c, kWhite, kSkin, kDark);
         c.Box(54, 28, 74, 34, kDark);
         c.Box(60, 50, 68, 80, kRed);
       }},
      {{1, 2},
       [](Cell& c) {
         const Colour flesh{0.7f, 0.68f, 0.75f, 0.85f};
         // The arms are rooted at x = 36, 50, 64, 78 and 92, and neighbours sway opposite ways so
         // that they do not look like copies. The body comes after them and hides their upper
         // ends.
         for (int i = 0; i < 5; ++i) Tentacle(c, flesh, 36.0f + i * 14, i % 2 ? 6.0f : -6.0f);
         c.Ellipse(64, 40, 36, 24, flesh);
       }},
      {{2, 3},
       [](Cell& c) {
         c.Ellipse(64, 112, 50, 10, {0.2f, 0.16f, 0.1f});
         Tentacle(c, {0.45f, 0.5f, 0.36f}, 62, 14);
       }},
      {{2, 2},
       [](Cell& c) {
         const Colour bark{0.12f, 0.1f, 0.08f};
         // The three roots spread from 14 units apart at the trunk to 20 at the ground. The
         // trunk's ellipse is drawn over their tops, and five branches then fan out from one point
         // at (64, 40).
         for (int i = 0; i < 3; ++i) c.Line(50.0f + i * 14, 70, 44.0f + i * 20, 114, 7, bark);
         c.Ellipse(64, 54, 30, 34, bark);
         for (int i = 0; i < 5; ++i) c.Line(64, 40, 28.0f + i * 18, 12, 5, bark);
         c.Ellipse(58, 58, 6, 3, kRed);
         c.Ellipse(72, 66, 6, 3, kRed);
       }},
      {{3, 2},
       [](Cell& c) {
         Spider(c, {0.82f, 0.8f, 0.74f});
       }},
      {{0, 3},
       [](Cell& c) {
         const Colour hide{0.24f, 0.3f, 0.32f};
         c.Ellipse(64, 72, 26, 30, hide);
         c.Disc(64, 38, 14, hide);
         c.Line(42, 64, 24, 92, 7, hide);
         c.Line(86, 64, 104, 92, 7, hide);
         for (int i = 0; i < 3; ++i) {
           c.Line(24, 92, 16.0f + i * 6, 104, 2.5f, kWhite);
           c.Line(104, 92, 100.0f + i * 6, 104, 2.5f, kWhite);
         }
         c.Disc(58, 36, 3, {0.7f, 0.9f, 1.0f});
         c.Disc(70, 36, 3, {0.7f, 0.9f, 1.0f});
       }},
      {{1, 3},
       [](Cell& c) {
         const Colour green{0.25f, 0.42f, 0.3f};
         c.Ellipse(64, 84, 40, 30, green);
         c.Ellipse(64, 44, 24, 26, green);
         for (int i = 0; i < 4; ++i) Tentacle(c, green, 46.0f + i * 12, 4);
         c.Disc(56, 40, 4, {0.95f, 0.85f, 0.3f});
         c.Disc(72, 40, 4, {0.95f, 0.85f, 0.3f});
       }},
      {{3, 3},
       [](Cell& c) {
         const Colour grey{0.55f, 0.53f, 0.5f};
         // Three quarters of a ring, a short stem and a dot form a question mark. The arc ends at
         // the bottom of the ring, where the stem takes over.
         c.Ring(64, 48, 14, 24, -kPi, kPi / 2, grey);
         c.Line(64, 72, 64, 84, 10, grey);
         c.Disc(64, 100, 6, grey);
       }},
  });
}

std::string FieldManualAtlas() {
  const Colour sand{0.62f, 0.55f, 0.38f}, pale{0.88f, 0.84f, 0.72f}, light{1.0f, 0.85f, 0.4f};
  return Atlas({
      {{0, 0},
       [=](Cell& c) {
         c.Ellipse(64, 36, 14, 10, {0.42f, 0.45f, 0.38f});
         c.Ellipse(64, 40, 22, 4, {0.42f, 0.45f, 0.38f});
         // Sandbags are laid from the ground up, at y = 104, 86 and 68. The middle row is moved by
         // 12, about half the pitch of 25, so that the joints are staggered as in a real wall.
         for (int row = 0; row < 3; ++row)
           for (int i = 0; i < 4; ++i)
             c.Ellipse(26.0f + i * 25 + (row % 2) * 12, 104.0f - row * 18, 13, 9, sand);
       }},
      {{1, 0},
       [=](Cell& c) {
         // Four lines each way, 28 units apart from 22 to 106, enclose a board of 3 by 3 squares.
         // The bound is inclusive because the closing line is needed too.
         for (int i = 0; i <= 3; ++i) {
           c.Line(22, 22.0f + i * 28, 106, 22.0f + i * 28, 2, pale);
           c.Line(22.0f + i * 28, 22, 22.0f + i * 28, 106, 2, pale);
         }
         c.Disc(36, 92, 9, kKhaki);
         // The dots lead from the man in the lower left square, centred at (36, 92), to the centre
         // of the board at (64, 64). The arrowhead beyond them points into the upper right square.
         for (int i = 1; i <= 4; ++i) c.Disc(36.0f + i * 7, 92.0f - i * 7, 2.5f, light);
         c.Polygon({90, 30, 70, 38, 82, 50}, light);
       }},
      {{2, 0},
       [=](Cell& c) {
         // Each arc covers 0.8 of a half turn, which leaves a gap at either side of the circle for
         // the arrowheads below.
         c.Ring(64, 64, 30, 38, -kPi * 0.9f, -kPi * 0.1f, pale);
         c.Ring(64, 64, 30, 38, kPi * 0.1f, kPi * 0.9f, {0.8f, 0.3f, 0.25f});
         c.Polygon({102, 58, 92, 76, 112, 76}, pale);
         c.Polygon({26, 70, 16, 52, 36, 52}, {0.8f, 0.3f, 0.25f});
       }},
      {{3, 0},
       [=](Cell& c) {
         for (int i = 0; i < 5; ++i)
           c.Disc(24.0f + i * 20, 64, 8, i < 3 ? light : Colour{0.3f, 0.28f, 0.24f});
       }},
      {{0, 1},
       [=](Cell& c) {
         c.Ellipse(60, 60, 32, 36, kSkin);
         c.Polygon({88, 58, 100, 74, 88, 78}, kSkin);
         const Colour mind{0.62f, 0.3f, 0.8f};
         // Each arc lies 8 units outside the last and is turned one radian further. Both ends move
         // by i, so all three keep the same length and their openings spiral round.
         for (int i = 0; i < 3; ++i)
           c.Ring(56, 52, 6.0f + i * 8, 9.0f + i * 8, -kPi + i, i * 1.0f + 1.5f, mind);
       }},
      {{1, 1},
       [=](Cell& c) {
         const Colour aim{0.85f, 0.2f, 0.15f};
         c.Ring(64, 64, 32, 36, -kPi, kPi, aim);
         c.Ring(64, 64, 12, 15, -kPi, kPi, aim);
         // The four hairs stop 20 units from the centre, outside the inner ring at 12 to 15, so
         // the middle of the sight stays open.
         c.Line(64, 16, 64, 44, 3, aim);
         c.Line(64, 84, 64, 112, 3, aim);
         c.Line(16, 64, 44, 64, 3, aim);
         c.Line(84, 64, 112, 64, 3, aim);
       }},
  });
}

// The loading screen's backgrounds: a sky over the fen with the silhouettes of a mission.
struct Landscape {
  Colour skyTop, horizon, groundTop, groundBottom;
  float horizonY = 200;
  std::function<void(Painter&)> features;
};

// Sky and ground meet at horizonY and together cover the whole picture, so nothing of the blank
// image shows. The features go on top, in pixels of the 512 x 320 picture and not in a cell's 128
// units.
std::string Background(const Landscape& l) {
  Image image(512, 320, 3);
  Painter p(image);
  p.VerticalGradient(0, 0, 512, l.horizonY, l.skyTop, l.horizon);
  p.VerticalGradient(0, l.horizonY, 512, 320, l.groundTop, l.groundBottom);
  if (l.features) l.features(p);
  return EncodePng(image);
}

const Colour kShade{0.03f, 0.03f, 0.035f};

void Posts(Painter& p, float y, int count, uint32_t seed) {
  for (int i = 0; i < count; ++i) {
    // Hash stands in for random numbers, so a given seed gives the same picture on every run.
    // Swapping the arguments yields a second series, here for the height. Posts stand at x = 20 to
    // 499.
    const float x = 20.0f + float(Hash(i, int(seed)) % 480);
    const float h = 18.0f + float(Hash(int(seed), i) % 30);
    p.Line(x, y, x + float(Hash(i, 7) % 7) - 3.0f, y - h, 3, kShade);
  }
  // The wire hangs 12 to 16 above the ground, and the shortest post is 18 high, so it crosses
  // every post.
  p.Line(0, y - 12, 512, y - 16, 1, kShade);
}
// Trunks are 60 to 119 high. Both boughs are placed by shares of that height, so they keep their
// proportions; the left one ends at 1.05 of it, just above the trunk.
void DeadTrees(Painter& p, float y, int count, uint32_t seed) {
  for (int i = 0; i < count; ++i) {
    const float x = 30.0f + float(Hash(i, int(seed)) % 450), h = 60.0f + float(Hash(int(seed), i) % 60);
    p.Line(x, y, x + 4, y - h, 6, kShade);
    p.Line(x + 2, y - h * 0.6f, x + 24, y - h * 0.9f, 3, kShade);
    p.Line(x + 3, y - h * 0.75f, x - 16, y - h * 1.05f, 3, kShade);
  }
}
void Ruins(Painter& p, float y) {
  const float xs[] = {30, 120, 250, 360, 440};
  for (int i = 0; i < 5; ++i) {
    // Widths run from 50 to 79, and the closest two positions are 80 apart, so the walls never
    // merge. The last one can reach x = 519 and run off the right edge.
    const float x = xs[i], w = 50.0f + float(Hash(i, 3) % 30), h = 40.0f + float(Hash(3, i) % 50);
    p.Polygon(
        {x, y, x, y - h, x + w * 0.4f, y - h * 0.8f, x + w * 0.6f, y - h, x + w, y - h * 0.6f, x + w, y},
        kShade);
    // The lit window is set by shares of the wall. Its top is at half the height, and the broken
    // edge above never falls below 0.6, so it always has wall around it.
    p.Box(x + w * 0.3f, y - h * 0.5f, x + w * 0.45f, y - h * 0.3f, {0.55f, 0.35f, 0.2f});
  }
}
// x and y are the bottom left corner of the nave. From there the tower, spire and cross rise to
// 172 above y, which is the headroom a caller has to leave.
void Chapel(Painter& p, float x, float y) {
  p.Box(x, y - 60, x + 90, y, kShade);
  p.Polygon({x - 6, y - 60, x + 45, y - 96, x + 96, y - 60}, kShade);
  p.Box(x + 62, y - 130, x + 84, y - 60, kShade);
  p.Polygon({x + 58, y - 130, x + 73, y - 156, x + 88, y - 130}, kShade);
  p.Line(x + 73, y - 156, x + 73, y - 172, 3, kShade);
  p.Line(x + 66, y - 166, x + 80, y - 166, 3, kShade);
  p.Box(x + 38, y - 34, x + 52, y - 14, {0.85f, 0.6f, 0.3f});
}
void Glow(Painter& p, float x, float y, float r, Colour c) {
  // Four discs shrink towards the centre, each at an alpha of 0.25, so the light builds up
  // inwards: about 0.25 at the rim and 1 - 0.75^4, or 0.68, in the middle. The alpha of c itself
  // is ignored.
  for (int i = 4; i >= 1; --i) p.Disc(x, y, r * float(i) / 4.0f, {c.r, c.g, c.b, 0.25f});
}
void Trench(Painter& p, float y) {
  p.Box(0, y, 512, y + 24, {0.06f, 0.05f, 0.04f});
  // The bags are 28 wide at a pitch of 24, so they overlap into an unbroken edge, and 22 of them
  // span the full width of 512.
  for (int i = 0; i < 22; ++i) p.Ellipse(12.0f + i * 24, y - 4, 14, 8, {0.2f, 0.17f, 0.12f});
}
// The seed moves only the positions. The sizes come from hashes of i alone, so the nine clouds
// have the same shapes in every picture that uses them.
void Clouds(Painter& p, Colour c, uint32_t seed) {
  for (int i = 0; i < 9; ++i)
    p.Ellipse(float(Hash(i, int(seed)) % 512), 20.0f + float(Hash(int(seed), i) % 90),
              60.0f + float(Hash(i, i) % 60), 14.0f + float(Hash(i, 2) % 12), c);
}

const std::map<std::string, Landscape>& Backgrounds() {
  // The table is built on the first call and lives until the program ends, so the reference handed
  // out stays valid. Each key is the file name under which the picture goes into the package.
  static const std::map<std::string, Landscape> kBackgrounds = {
      {"FE_LoadingTraining.png",
       {{0.45f, 0.55f, 0.68f},
        {0.8f, 0.78f, 0.66f},
        {0.3f, 0.3f, 0.2f},
        {0.14f, 0.13f, 0.09f},
        200,
        [](Painter& p) {
          Clouds(p, {0.85f, 0.85f, 0.85f, 0.5f}, 1);
          Trench(p, 240);
          // The targets are put up after the trench. Their posts start at y = 228, the top edge of
          // the bags, so they seem to stand just behind it.
          for (int i = 0; i < 3; ++i) {
            const float x = 120.0f + i * 130;
            p.Line(x, 228, x, 190, 3, kShade);
            p.Disc(x, 180, 14, {0.85f, 0.8f, 0.7f});
            p.Disc(x, 180, 8, kRed);
          }
        }}},
      {"FE_LoadingPuddingLane.png",
       {{0.2f, 0.16f, 0.24f},
        {0.86f, 0.5f, 0.24f},
        {0.2f, 0.16f, 0.1f},
        {0.08f, 0.06f, 0.04f},
        210,
        [](Painter& p) {
          Ruins(p, 214);
          // The road narrows from 64 pixels at the lower edge to 8 near the horizon, which gives
          // the flat ground its depth.
          p.Polygon({236, 320, 256, 212, 264, 212, 300, 320}, {0.3f, 0.24f, 0.16f});
        }}},
      {"FE_LoadingRaid.png",
       {{0.02f, 0.03f, 0.08f},
        {0.1f, 0.14f, 0.22f},
        {0.08f, 0.08f, 0.06f},
        {0.03f, 0.03f, 0.02f},
        190,
        [](Painter& p) {
          Glow(p, 360, 60, 40, {1.0f, 0.95f, 0.7f});
          Posts(p, 200, 14, 2);
          Trench(p, 230);
        }}},
      {"FE_LoadingDream.png",
       {{0.2f, 0.08f, 0.3f},
        {0.7f, 0.5f, 0.7f},
        {0.5f, 0.45f, 0.55f},
        {0.2f, 0.15f, 0.25f},
        190,
        [](Painter& p) {
          p.Disc(380, 90, 60, {0.95f, 0.9f, 0.8f, 0.85f});
          // This disc is close to the sky's colour at that height and covers most of the pale one,
          // leaving a crescent on its left side.
          p.Disc(400, 80, 52, {0.45f, 0.3f, 0.55f, 0.85f});
          DeadTrees(p, 200, 5, 4);
        }}},
      {"FE_LoadingVoices.png",
       {{0.28f, 0.32f, 0.3f},
        {0.6f, 0.64f, 0.58f},
        {0.2f, 0.26f, 0.3f},
        {0.08f, 0.1f, 0.12f},
        200,
        [](Painter& p) {
          for (int i = 0; i < 4; ++i) {
            const float x = 60.0f + i * 110;
            p.Box(x, 170, x + 60, 206, kShade);
            p.Polygon({x - 6, 170, x + 30, 146, x + 66, 170}, kShade);
          }
          for (int i = 0; i < 8; ++i)
            p.Line(20.0f + i * 60, 240.0f + (i % 3) * 20, 60.0f + i * 60, 240.0f + (i % 3) * 20, 2,
                   {0.6f, 0.66f, 0.66f});
          // The veil comes last, so that it dulls the feet of the houses and the ripples as well
          // as the water. Its alpha of 0.2 keeps them visible through it.
          p.Box(0, 196, 512, 320, {0.5f, 0.56f, 0.56f, 0.2f});
        }}},
      {"FE_LoadingGraves.png",
       {{0.35f, 0.36f, 0.38f},
        {0.6f, 0.6f, 0.6f},
        {0.22f, 0.2f, 0.16f},
        {0.1f, 0.09f, 0.07f},
        190,
        [](Painter& p) {
          Clouds(p, {0.3f, 0.3f, 0.32f, 0.7f}, 5);
          for (int i = 0; i < 9; ++i) {
            const float x = 30.0f + i * 54, y = 230.0f + float(Hash(i, 9) % 40);
            p.Line(x, y, x, y - 40, 5, kShade);
            p.Line(x - 13, y - 28, x + 13, y - 28, 5, kShade);
          }
        }}},
      {"FE_LoadingGas.png",
       {{0.3f, 0.34f, 0.2f},
        {0.72f, 0.74f, 0.4f},
        {0.26f, 0.26f, 0.14f},
        {0.1f, 0.1f, 0.05f},
        200,
        [](Painter& p) {
          Trench(p, 230);
          // The order sets the depth: the gas drifts over the trench, and the posts drawn after it
          // stand clear in front.
          for (int i = 0; i < 12; ++i)
            p.Ellipse(float(Hash(i, 11) % 512), 200.0f + float(Hash(11, i) % 60), 70, 22,
                      {0.75f, 0.8f, 0.3f, 0.35f});
          Posts(p, 210, 8, 6);
        }}},
      {"FE_LoadingFires.png",
       {{0.03f, 0.02f, 0.04f},
        {0.25f, 0.1f, 0.06f},
        {0.08f, 0.05f, 0.04f},
        {0.02f, 0.02f, 0.02f},
        200,
        [](Painter& p) {
          const float xs[] = {90, 230, 330, 450};
          for (float x : xs) {
            // The glow must come before the flame, which would otherwise be dulled by it. The
            // trees follow last, as dark shapes against the fires.
            Glow(p, x, 215, 50, {1.0f, 0.5f, 0.15f});
            p.Polygon({x - 10, 222, x, 192, x + 10, 222}, {1.0f, 0.8f, 0.35f});
          }
          DeadTrees(p, 206, 4, 8);
        }}},
      {"FE_LoadingChateau.png",
       {{0.12f, 0.1f, 0.2f},
        {0.6f, 0.36f, 0.3f},
        {0.14f, 0.12f, 0.1f},
        {0.05f, 0.04f, 0.04f},
        210,
        [](Painter& p) {
          p.Box(150, 120, 360, 212, kShade);
          p.Box(130, 80, 170, 212, kShade);
          p.Box(340, 80, 380, 212, kShade);
          p.Polygon({124, 80, 150, 40, 176, 80}, kShade);
          p.Polygon({334, 80, 360, 40, 386, 80}, kShade);
          for (int i = 0; i < 5; ++i) p.Box(184.0f + i * 34, 150, 196.0f + i * 34, 170, {0.8f, 0.7f, 0.4f});
        }}},
      {"FE_LoadingStorm.png",
       {{0.06f, 0.07f, 0.1f},
        {0.3f, 0.32f, 0.38f},
        {0.1f, 0.11f, 0.1f},
        {0.03f, 0.03f, 0.03f},
        210,
        [](Painter& p) {
          Clouds(p, {0.12f, 0.12f, 0.15f, 0.9f}, 12);
          // Seven corners run down the left side of the bolt to its tip at (270, 180) and back up
          // the right. It is painted after the clouds, so it stands in front of them.
          const std::vector<float> bolt = {300, 20, 280, 90, 300, 92, 270, 180, 320, 80, 298, 78, 320, 20};
          p.Polygon(bolt, {0.95f, 0.95f, 1.0f});
          Posts(p, 220, 10, 13);
        }}},
      {"FE_LoadingDeepFen.png",
       {{0.0f, 0.04f, 0.03f},
        {0.12f, 0.26f, 0.2f},
        {0.05f, 0.1f, 0.08f},
        {0.0f, 0.02f, 0.01f},
        200,
        [](Painter& p) {
          p.Disc(256, 120, 80, {0.75f, 0.85f, 0.7f, 0.8f});
          for (int i = 0; i < 3; ++i) {
            const float x = 150.0f + i * 110;
            // These are built like Tentacle, but in pixels, since that function draws into a cell.
            // Adding i to the angle starts each at another point of the wave, so the three bend
            // differently.
            for (int s = 0; s < 10; ++s) {
              const float t0 = s / 10.0f, t1 = (s + 1) / 10.0f;
              p.Line(x + 20 * std::sin(t0 * 5 + i), 230 - t0 * 150, x + 20 * std::sin(t1 * 5 + i),
                     230 - t1 * 150, 18 - 14 * t0, kShade);
            }
          }
        }}},
      {"FE_LoadingChapel.png",
       {{0.05f, 0.08f, 0.2f},
        {0.42f, 0.46f, 0.6f},
        {0.14f, 0.16f, 0.14f},
        {0.04f, 0.05f, 0.05f},
        210,
        [](Painter& p) {
          // The mound spans y = 206 to 250, and the chapel's foot at 222 rests on it. The grass
          // comes last, so that its blades, 14 to 33 high from y = 236, pass in front of the
          // walls.
          p.Ellipse(256, 228, 170, 22, {0.12f, 0.12f, 0.08f});
          Chapel(p, 200, 222);
          for (int i = 0; i < 30; ++i) {
            const float x = 90.0f + float(Hash(i, 14) % 340);
            p.Line(x, 236, x + 2, 236.0f - float(14 + Hash(14, i) % 20), 1.5f, kShade);
          }
        }}},
  };
  return kBackgrounds;
}

// Pale on clear: the colour everywhere, the shapes in the alpha.
std::string GuideIcons() {
  // Positions are pixels of the whole sheet, so each icon has to stay inside its own 64: the left
  // chevron lies at 20 to 40, and its mirror image at 88 to 108 in the second cell.
  Image image = PaleIconSheet(256, 64);
  Painter p(image);
  const Colour pale = kIconPale;
  p.Line(40, 12, 20, 32, 9, pale);
  p.Line(20, 32, 40, 52, 9, pale);
  p.Line(88, 12, 108, 32, 9, pale);
  p.Line(108, 32, 88, 52, 9, pale);
  p.Polygon({144, 8, 172, 8, 184, 20, 184, 56, 144, 56}, pale);
  // The darker triangle fills the slanted corner that the page's outline leaves out, and so reads
  // as the fold.
  p.Polygon({172, 8, 184, 20, 172, 20}, {0.55f, 0.52f, 0.45f});
  for (int i = 0; i < 3; ++i) p.Box(150, 28.0f + i * 8, 178, 31.0f + i * 8, {0.4f, 0.38f, 0.32f});
  p.Line(206, 34, 220, 48, 8, pale);
  p.Line(220, 48, 246, 16, 8, pale);
  return EncodePng(image);
}

// Shapes on a clear picture: the colour of the first shape everywhere, so that soft edges
// blend towards it and not towards black.
Image Clear(int size, Colour c) {
  Image image(size, size, 4);
  // Mix between 0 and 255 turns a channel from 0 to 1 into a byte: 0.32 becomes about 82. The
  // alpha is 0, so the picture starts out fully clear although it has a colour.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) image.Set(x, y, Mix(0, 255, c.r), Mix(0, 255, c.g), Mix(0, 255, c.b), 0);
  return image;
}

std::string Diary() {
  const Colour leather{0.32f, 0.16f, 0.1f}, paper{0.9f, 0.84f, 0.68f}, ink{0.2f, 0.16f, 0.14f, 0.8f};
  // The leather is the outermost shape, so it is the colour to clear to. The pages laid over it
  // are a little smaller and leave a rim of cover showing.
  Image image = Clear(256, leather);
  Painter p(image);
  p.Polygon({8, 52, 128, 40, 248, 52, 248, 224, 128, 212, 8, 224}, leather);
  p.Polygon({18, 56, 124, 46, 124, 206, 18, 214}, paper);
  p.Polygon({132, 46, 238, 56, 238, 214, 132, 206}, paper);
  for (int i = 0; i < 12; ++i) {
    const float y = 70.0f + i * 11.5f;
    // Lines end up to 29 pixels short of the margin, like the ragged ends of handwriting. The left
    // page takes half of that.
    const float inset = float(Hash(i, 21) % 30);
    p.Line(142, y, 226.0f - inset, y + 1, 1.6f, ink);
    // The left page gets only the last six lines, from y = 147 down, which keeps its upper part
    // free for the sketch that ends at 130.
    if (i >= 6) p.Line(28, y + 8, 114.0f - inset * 0.5f, y + 7, 1.6f, ink);
  }
  // The chapel of the story, sketched in the ink of the lines.
  p.Line(40, 130, 100, 130, 1.8f, ink);
  p.Line(44, 130, 44, 100, 1.8f, ink);
  p.Line(96, 130, 96, 100, 1.8f, ink);
  p.Line(40, 102, 70, 80, 1.8f, ink);
  p.Line(70, 80, 100, 102, 1.8f, ink);
  p.Line(80, 88, 80, 62, 1.8f, ink);
  p.Line(74, 68, 86, 68, 1.8f, ink);
  p.Box(64, 112, 76, 130, ink);
  // The ribbon is 12 wide and lies over the 8 pixel gap between the pages, so it has to follow
  // them. Its end is notched, 10 pixels deep at the middle.
  p.Polygon({122, 40, 134, 40, 134, 246, 128, 236, 122, 246}, {0.62f, 0.1f, 0.1f});
  return EncodePng(image);
}

std::string DiarySeal() {
  const Colour wax{0.62f, 0.1f, 0.08f}, deep{0.4f, 0.05f, 0.04f};
  Image image = Clear(128, wax);
  Painter p(image);
  // Ten lobes around the rim give the wax its uneven edge. They reach 48 + 12 = 60 from the
  // centre, inside the picture's 64, and the edge dips back to the main disc's 50 between them.
  for (int i = 0; i < 10; ++i) {
    const float a = float(i) * 2.0f * kPi / 10.0f;
    p.Disc(64 + 48 * std::cos(a), 64 + 48 * std::sin(a), 12, wax);
  }
  p.Disc(64, 64, 50, wax);
  p.Ring(64, 64, 38, 42, 0, 2 * kPi, deep);
  // The bell.
  p.Polygon({48, 80, 52, 52, 58, 42, 70, 42, 76, 52, 80, 80}, deep);
  p.Box(44, 80, 84, 85, deep);
  p.Disc(64, 90, 5, deep);
  p.Line(64, 42, 64, 34, 3, deep);
  return EncodePng(image);
}

void WriteFrontEndPictures(Context& ctx) {
  // The reference goes to the shared package, which is created if it is not there yet. Entries
  // under other names stay as they are, and an entry of the same name is replaced.
  std::map<std::string, std::string>& package = ctx.packageEntries["Textures"];
  package["FE_GuideWeapons.png"] = WeaponAtlas();
  package["FE_GuideArmour.png"] = ArmourAtlas();
  package["FE_GuideEquipment.png"] = EquipmentAtlas();
  package["FE_GuideMagic.png"] = MagicAtlas();
  package["FE_GuideUnits.png"] = UnitAtlas();
  package["FE_GuideFieldManual.png"] = FieldManualAtlas();
  package["FE_GuideIcons.png"] = GuideIcons();
  package["FE_Diary.png"] = Diary();
  package["FE_DiarySeal.png"] = DiarySeal();
  for (const auto& [name, landscape] : Backgrounds()) package[name] = Background(landscape);
  // An empty string is taken as a failed encoding. The loop covers the whole package, including
  // whatever it held before this step, and goes on after a failure so that each bad picture is
  // named.
  for (const auto& [name, bytes] : package)
    if (bytes.empty()) ctx.Fail("Textures.pkg: " + name + " could not be encoded");
}

}  // namespace

// The function has internal linkage, so other source files cannot call it by name; this line is
// what hands it to the generator.
DATAGEN_STEP(16, "front-end pictures", WriteFrontEndPictures);

}  // namespace DataGen
