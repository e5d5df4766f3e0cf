// The interface atlas's drawings. Each cell is a tile with a dark frame two pixels wide and
// a tinted ground, and on it a drawing in light colours made of a few shapes: weapons by
// their kind (rifle, shotgun, pistol, revolver, machine gun, blade, club, pigeon, spell,
// claw), the items (first aid kits, jabs, gas mask, books, the vial), helmets and body
// armour, and the portraits (squad members, soldiers, cultists and the creatures). Free
// cells of the item grid hold the confirm button's two faces and the cancel cross. The
// centre of every tile is light enough to tell from its frame.
#include "tools/datagen/IconAtlasPicture.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace DataGen {
namespace {

// Cell sizes in pixels. Portrait row 3 starts at 592 + 3 * 108 = 916 and ends at 1024, so
// kIconAtlasSide must be at least 1024. Item rows are 64 high, and the lowest one drawn, row 7,
// ends at 512, clear of the portraits.
constexpr int kItemWidth = 108, kItemHeight = 64;
constexpr int kPortraitSide = 108, kPortraitTop = 592;

// Channels run from 0 to 1. Paint blends them as floats and only Byte turns them into 0 to 255.
struct Rgb {
  float r, g, b;
};

// A shape in cell coordinates: v from -1 (bottom) to 1 (top), u the same scale across.
using Shape = std::function<bool(float, float)>;

// One flat-coloured shape. Its place in the vector matters: Paint applies layers in order, so a
// later one covers an earlier one where they overlap.
struct Layer {
  Shape shape;
  Rgb colour;
};

// The corners must be given low to high, since with u0 > u1 or v0 > v1 no point passes the test.
// The edges count as inside.
Shape Rect(float u0, float v0, float u1, float v1) {
  return [=](float u, float v) { return u >= u0 && u <= u1 && v >= v0 && v <= v1; };
}
Shape Circle(float cu, float cv, float r) {
  return [=](float u, float v) { return (u - cu) * (u - cu) + (v - cv) * (v - cv) <= r * r; };
}
// Both radii are divisors and must not be zero.
Shape Ellipse(float cu, float cv, float ru, float rv) {
  return [=](float u, float v) {
    const float a = (u - cu) / ru, b = (v - cv) / rv;
    return a * a + b * b <= 1.0f;
  };
}
// Distances from r0 to r1 are inside, so the hole shows whatever lies beneath the ring.
Shape Ring(float cu, float cv, float r0, float r1) {
  return [=](float u, float v) {
    const float d = std::sqrt((u - cu) * (u - cu) + (v - cv) * (v - cv));
    return d >= r0 && d <= r1;
  };
}
// A stroke of radius r from (u0, v0) to (u1, v1), rounded at its ends.
Shape Capsule(float u0, float v0, float u1, float v1, float r) {
  return [=](float u, float v) {
    const float du = u1 - u0, dv = v1 - v0;
    // This is the squared length, so dividing the dot product by it gives t directly as a fraction
    // of the stroke, with no square root. A stroke of no length skips the division and becomes a
    // circle of radius r.
    const float len = du * du + dv * dv;
    float t = len > 0.0f ? ((u - u0) * du + (v - v0) * dv) / len : 0.0f;
    // Clamping keeps the nearest point on the segment; without it the stroke would run on
    // endlessly both ways. It also gives the round ends.
    t = std::clamp(t, 0.0f, 1.0f);
    const float pu = u0 + t * du - u, pv = v0 + t * dv - v;
    return pu * pu + pv * pv <= r * r;
  };
}
Shape Triangle(float au, float av, float bu, float bv, float cu, float cv) {
  return [=](float u, float v) {
    // The cross product's sign tells which side of the edge from p to q the sample lies on, and it
    // is zero on the edge's line.
    const auto side = [&](float pu, float pv, float qu, float qv) { return (qu - pu) * (v - pv) - (qv - pv) * (u - pu); };
    const float d1 = side(au, av, bu, bv), d2 = side(bu, bv, cu, cv), d3 = side(cu, cv, au, av);
    // A sample is outside only when the three signs disagree. The corners can therefore be listed
    // clockwise or anticlockwise, and samples on an edge count as inside.
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
  };
}
// Joins shapes into one layer. This differs from separate layers of one colour: a pixel half
// covered by two layers is blended twice and ends 75% covered, while a union counts each sample
// once.
Shape Any(std::initializer_list<Shape> parts) {
  // The parts are copied because an initializer list's array does not outlive the call, while the
  // returned function does.
  std::vector<Shape> all(parts);
  return [all](float u, float v) {
    for (const Shape& s : all)
      if (s(u, v)) return true;
    return false;
  };
}
// Keeps a where b is absent. Points on b's edge belong to b and are cut away.
Shape Without(Shape a, Shape b) {
  return [a, b](float u, float v) { return a(u, v) && !b(u, v); };
}

// Each colour has a channel of 0.62 or more, while the grounds in Cells stay at 0.4 or less, which
// keeps the drawings readable.
const Rgb kSteel{0.86f, 0.86f, 0.84f}, kWood{0.82f, 0.6f, 0.38f}, kPale{0.96f, 0.93f, 0.82f},
    kRed{0.92f, 0.2f, 0.16f}, kGreen{0.45f, 0.9f, 0.45f}, kViolet{0.84f, 0.5f, 1.0f}, kGrey{0.62f, 0.62f, 0.6f},
    kKhaki{0.8f, 0.74f, 0.5f}, kSkin{0.96f, 0.8f, 0.66f}, kBlue{0.5f, 0.7f, 1.0f}, kOrange{1.0f, 0.66f, 0.26f},
    kSickly{0.7f, 0.86f, 0.5f}, kBone{0.92f, 0.9f, 0.78f};

// ---- Weapons ----
std::vector<Layer> Rifle(bool heavy) {
  // Half the barrel's thickness. An item cell has 32 / 1.15, or about 27.8, pixels to a unit, so
  // the barrel is about 3.6 pixels thick, or 5.6 when heavy.
  const float t = heavy ? 0.1f : 0.065f;
  return {{Rect(-0.2f, -t, 1.45f, t), kSteel},
          {Triangle(-1.45f, -0.35f, -1.45f, 0.08f, -0.2f, 0.08f), kWood},
          {Rect(-0.6f, -0.35f, -0.2f, 0.08f), kWood},
          {Ring(-0.05f, -0.22f, 0.08f, 0.14f), kSteel}};
}
// The two bars leave a gap of 0.04, about one pixel in an item cell, so they read as separate only
// through the sampling in Paint.
std::vector<Layer> Shotgun(bool pump) {
  std::vector<Layer> l = {{Rect(-0.25f, 0.02f, 1.2f, 0.14f), kSteel},
                          {Rect(-0.25f, -0.14f, 1.2f, -0.02f), kSteel},
                          {Triangle(-1.3f, -0.45f, -1.3f, 0.1f, -0.25f, 0.1f), kWood}};
  if (pump) l.push_back({Rect(0.3f, -0.3f, 0.75f, -0.12f), kWood});
  return l;
}
std::vector<Layer> Pistol(bool revolver) {
  std::vector<Layer> l = {{Rect(-0.45f, 0.05f, 0.85f, 0.3f), kSteel},
                          {Capsule(-0.3f, 0.05f, -0.55f, -0.75f, 0.17f), kWood},
                          {Ring(0.0f, -0.08f, 0.08f, 0.14f), kSteel}};
  // Pushed last so that it lies over the frame. It spans v from -0.06 to 0.42 and so bulges past
  // the bar's 0.05 to 0.3 on both sides.
  if (revolver) l.push_back({Circle(-0.05f, 0.18f, 0.24f), kGrey});
  return l;
}
std::vector<Layer> MachineGun(bool drum) {
  std::vector<Layer> l = {{Rect(-0.6f, -0.1f, 1.5f, 0.1f), kSteel},
                          {Rect(-1.45f, -0.3f, -0.6f, 0.12f), kWood},
                          {Capsule(0.9f, -0.1f, 1.1f, -0.6f, 0.05f), kSteel}};
  // The drum rests on top of the receiver, touching it at v = 0.1; the other form hangs below it
  // from v = -0.1.
  if (drum)
    l.push_back({Ellipse(-0.15f, 0.3f, 0.45f, 0.2f), kGrey});
  else
    l.push_back({Rect(-0.4f, -0.75f, -0.1f, -0.1f), kOrange});
  return l;
}
std::vector<Layer> Blade(bool bayonet) {
  std::vector<Layer> l = {{Triangle(-0.3f, -0.15f, -0.3f, 0.15f, 1.4f, 0.0f), kSteel},
                          {Rect(-0.4f, -0.35f, -0.3f, 0.35f), kGrey},
                          {Rect(-1.2f, -0.12f, -0.4f, 0.12f), bayonet ? kSteel : kWood}};
  // The ring is centred on the handle's end and its hole is as wide as the handle, which fills the
  // right half of the hole.
  if (bayonet) l.push_back({Ring(-1.2f, 0.0f, 0.12f, 0.2f), kSteel});
  return l;
}
std::vector<Layer> Club(bool studded) {
  std::vector<Layer> l = {{Capsule(-1.2f, -0.55f, 1.0f, 0.45f, 0.12f), kWood},
                          {Capsule(0.2f, 0.1f, 1.0f, 0.45f, 0.25f), kWood}};
  if (studded)
    for (float t : {0.35f, 0.6f, 0.85f}) l.push_back({Circle(0.2f + t * 0.8f, 0.1f + t * 0.35f + 0.28f, 0.08f), kSteel});
  return l;
}
std::vector<Layer> Pigeon(bool plus) {
  std::vector<Layer> l = {{Ellipse(0.0f, -0.1f, 0.75f, 0.42f), kBone},
                          {Circle(0.75f, 0.25f, 0.26f), kBone},
                          {Triangle(1.0f, 0.3f, 1.0f, 0.18f, 1.25f, 0.22f), kOrange},
                          {Triangle(-0.2f, 0.1f, -1.3f, 0.75f, 0.45f, 0.2f), kGrey},
                          {Triangle(-0.7f, -0.2f, -1.4f, -0.05f, -1.3f, -0.45f), kGrey}};
  // Both bars are centred on (-1.25, 0.625), in the corner above the wing. That is outside a
  // portrait cell, whose u stops at -1.15, so this drawing needs the wide item cell.
  if (plus) l.push_back({Any({Rect(-1.5f, 0.55f, -1.0f, 0.7f), Rect(-1.32f, 0.38f, -1.18f, 0.87f)}), kOrange});
  return l;
}
// Values 0 to 3 have their own drawings and any other value gives the bolt, which Cells asks for
// with 4.
std::vector<Layer> Spell(int which) {
  switch (which) {
    case 0:  // bane: a skull
      return {{Circle(0.0f, 0.15f, 0.62f), kBone},
              {Rect(-0.35f, -0.75f, 0.35f, -0.3f), kBone},
              {Circle(-0.24f, 0.15f, 0.15f), kViolet},
              {Circle(0.24f, 0.15f, 0.15f), kViolet}};
    case 1:  // heat: a flame
      // The triangle's base half width of 0.48 matches the circle's at v = -0.2, the root of 0.25
      // - 0.0225, or about 0.477, so the outline has no step. The drop below is joined in the same
      // way.
      return {{Any({Circle(0.0f, -0.35f, 0.5f), Triangle(-0.48f, -0.2f, 0.48f, -0.2f, 0.1f, 0.95f)}), kOrange},
              {Any({Circle(0.0f, -0.45f, 0.25f), Triangle(-0.24f, -0.4f, 0.24f, -0.4f, 0.05f, 0.35f)}), kPale}};
    case 2:  // venom: a drop
      return {{Any({Circle(0.0f, -0.3f, 0.5f), Triangle(-0.46f, -0.12f, 0.46f, -0.12f, 0.0f, 0.95f)}), kGreen}};
    case 3:  // wrack of ages: rings
      return {{Any({Ring(0.0f, 0.0f, 0.15f, 0.3f), Ring(0.0f, 0.0f, 0.5f, 0.65f), Ring(0.0f, 0.0f, 0.85f, 0.95f)}),
               kViolet}};
    default:  // wrack of hate: a bolt
      return {{Any({Triangle(0.3f, 0.95f, -0.5f, -0.05f, 0.05f, -0.05f), Triangle(-0.3f, -0.95f, 0.5f, 0.05f, -0.05f, 0.05f)}),
               kRed}};
  }
}
std::vector<Layer> Claws() {
  return {{Any({Capsule(-0.9f, -0.7f, -0.3f, 0.8f, 0.1f), Capsule(-0.2f, -0.7f, 0.4f, 0.8f, 0.1f),
                Capsule(0.5f, -0.7f, 1.1f, 0.8f, 0.1f)}),
           kRed}};
}

// ---- Items and armour ----
std::vector<Layer> FirstAid(float size) {
  return {{Rect(-0.9f * size, -0.75f * size, 0.9f * size, 0.75f * size), kPale},
          {Any({Rect(-0.5f * size, -0.15f * size, 0.5f * size, 0.15f * size),
                Rect(-0.15f * size, -0.5f * size, 0.15f * size, 0.5f * size)}),
           kRed}};
}
std::vector<Layer> Jab(bool large) {
  // How far the barrel reaches to the left. The needle stays put, so the barrel is 1.3 + 0.5 = 1.8
  // long when large and 1.4 when not; the plunger and the green filling's left end move with it.
  const float l = large ? 1.3f : 0.9f;
  return {{Rect(-l, -0.18f, 0.5f, 0.18f), kPale},
          {Rect(-l + 0.1f, -0.1f, 0.1f, 0.1f), kGreen},
          {Rect(0.5f, -0.04f, 1.3f, 0.04f), kSteel},
          {Rect(-l - 0.15f, -0.35f, -l, 0.35f), kGrey}};
}
std::vector<Layer> GasMask() {
  return {{Ellipse(0.0f, 0.05f, 0.7f, 0.85f), kKhaki},
          {Circle(-0.3f, 0.25f, 0.2f), kBlue},
          {Circle(0.3f, 0.25f, 0.2f), kBlue},
          {Circle(0.0f, -0.5f, 0.28f), kGrey}};
}
std::vector<Layer> Book(bool dreams) {
  std::vector<Layer> l = {{Rect(-0.75f, -0.85f, 0.75f, 0.85f), dreams ? kBlue : kRed},
                          {Rect(-0.75f, -0.85f, -0.55f, 0.85f), kPale}};
  if (dreams)
    l.push_back({Without(Circle(0.1f, 0.25f, 0.35f), Circle(0.25f, 0.35f, 0.3f)), kPale});
  else
    l.push_back({Any({Capsule(-0.2f, 0.6f, 0.2f, 0.0f, 0.05f), Capsule(0.2f, 0.0f, -0.1f, -0.6f, 0.05f)}), kPale});
  return l;
}
std::vector<Layer> Vial() {
  return {{Rect(-0.15f, 0.3f, 0.15f, 0.85f), kPale},
          {Circle(0.0f, -0.2f, 0.6f), kGreen},
          {Circle(-0.2f, 0.0f, 0.12f), kPale}};
}
std::vector<Layer> Helmet(Rgb colour, bool brim) {
  // The rectangle cuts away all below the ellipse's centre line, leaving a dome from v = -0.3 up
  // to 0.65. It only has to be wider than the ellipse. Person shapes its helmets in the same way.
  std::vector<Layer> l = {{Without(Ellipse(0.0f, -0.3f, 0.8f, 0.95f), Rect(-2.0f, -2.0f, 2.0f, -0.3f)), colour}};
  if (brim) l.push_back({Rect(-1.2f, -0.42f, 1.2f, -0.3f), colour});
  return l;
}
std::vector<Layer> BodyArmour(Rgb colour) {
  // The two small triangles are the shoulder points. The ellipse then cuts the neck opening down
  // to v = 0.35, taking a little off the triangles' inner sides too.
  return {{Without(Any({Rect(-0.6f, -0.9f, 0.6f, 0.6f), Triangle(-0.6f, 0.6f, -0.3f, 0.6f, -0.45f, 0.9f),
                        Triangle(0.3f, 0.6f, 0.6f, 0.6f, 0.45f, 0.9f)}),
                   Ellipse(0.0f, 0.65f, 0.28f, 0.3f)),
           colour}};
}
std::vector<Layer> Hide() {
  return {{Any({Ellipse(0.0f, 0.0f, 1.0f, 0.7f)}), kSickly},
          {Any({Circle(-0.4f, 0.1f, 0.12f), Circle(0.2f, -0.2f, 0.14f), Circle(0.5f, 0.3f, 0.1f)}), kGrey}};
}

// ---- Portraits ----
std::vector<Layer> Person(Rgb clothes, Rgb face, Rgb hat, int headwear) {
  std::vector<Layer> l = {{Ellipse(0.0f, -1.1f, 0.85f, 0.6f), clothes}, {Circle(0.0f, 0.1f, 0.42f), face}};
  switch (headwear) {
    case 1:  // a brimmed helmet
      l.push_back({Without(Ellipse(0.0f, 0.3f, 0.5f, 0.38f), Rect(-2.0f, -2.0f, 2.0f, 0.3f)), hat});
      // The brim overlaps the dome's base by 0.02, so no line of face shows between them.
      l.push_back({Rect(-0.72f, 0.24f, 0.72f, 0.32f), hat});
      break;
    case 2:  // a spiked helmet
      l.push_back({Without(Ellipse(0.0f, 0.3f, 0.46f, 0.36f), Rect(-2.0f, -2.0f, 2.0f, 0.3f)), hat});
      // The spike starts at v = 0.6, inside the dome that reaches 0.66, so the two join without a
      // gap.
      l.push_back({Triangle(-0.07f, 0.6f, 0.07f, 0.6f, 0.0f, 0.88f), hat});
      break;
    case 3:  // a peaked cap
      l.push_back({Rect(-0.45f, 0.35f, 0.45f, 0.58f), hat});
      // The peak reaches 0.7 on the right but only 0.45 on the left, so the cap faces right.
      l.push_back({Rect(-0.45f, 0.3f, 0.7f, 0.38f), hat});
      break;
    case 4:  // a hood
      // The opening is 0.36 wide to each side, less than the face's radius of 0.42, so the hood
      // covers the edges of the face.
      l.push_back({Without(Ellipse(0.0f, 0.05f, 0.6f, 0.7f), Ellipse(0.0f, 0.0f, 0.36f, 0.46f)), hat});
      break;
    case 5:  // long hair
      // The cut goes below the ellipse's lowest point, so the hair is open at the bottom and falls
      // in a strand on each side.
      l.push_back({Without(Ellipse(0.0f, 0.05f, 0.55f, 0.6f), Rect(-0.36f, -0.6f, 0.36f, 0.32f)), hat});
      break;
    default:
      break;
  }
  // The eyes come last so that no headwear can cover them.
  l.push_back({Circle(-0.15f, 0.14f, 0.06f), {0.15f, 0.12f, 0.1f}});
  l.push_back({Circle(0.15f, 0.14f, 0.06f), {0.15f, 0.12f, 0.1f}});
  return l;
}
std::vector<Layer> Zombie(float rot) {
  // A rot of 0 to 1 moves the flesh from (0.55, 0.7, 0.45) to (0.65, 0.7, 0.35), yellower as it
  // rises.
  const Rgb flesh{0.55f + 0.1f * rot, 0.7f, 0.45f - 0.1f * rot};
  return {{Ellipse(0.0f, -1.1f, 0.8f, 0.55f), kGrey},
          {Ellipse(0.05f, 0.05f, 0.4f, 0.48f), flesh},
          {Circle(-0.15f, 0.12f, 0.09f), kRed},
          {Circle(0.17f, 0.1f, 0.07f), kRed},
          {Rect(-0.18f, -0.28f, 0.2f, -0.2f), {0.2f, 0.15f, 0.1f}}};
}
std::vector<Layer> Spider(Rgb body) {
  std::vector<Layer> l;
  for (int i = 0; i < 4; ++i) {
    // The feet end at v + 0.2, which gives heights of -0.3, 0, 0.3 and 0.6 for the four pairs. The
    // legs are pushed before the body so that it hides where they start.
    const float v = -0.5f + 0.3f * static_cast<float>(i);
    l.push_back({Capsule(-0.2f, 0.0f, -0.95f, v + 0.2f, 0.05f), kGrey});
    l.push_back({Capsule(0.2f, 0.0f, 0.95f, v + 0.2f, 0.05f), kGrey});
  }
  l.push_back({Ellipse(0.0f, -0.15f, 0.4f, 0.5f), body});
  l.push_back({Circle(0.0f, 0.42f, 0.24f), body});
  l.push_back({Any({Circle(-0.09f, 0.46f, 0.05f), Circle(0.09f, 0.46f, 0.05f)}), kRed});
  return l;
}
std::vector<Layer> Polyp() {
  return {{Ellipse(0.0f, 0.1f, 0.75f, 0.6f), kViolet},
          {Circle(0.0f, 0.15f, 0.25f), kPale},
          {Circle(0.05f, 0.15f, 0.11f), {0.1f, 0.1f, 0.1f}},
          {Any({Capsule(-0.4f, -0.4f, -0.55f, -0.95f, 0.07f), Capsule(0.0f, -0.45f, 0.0f, -0.98f, 0.07f),
                Capsule(0.4f, -0.4f, 0.55f, -0.95f, 0.07f)}),
           kViolet}};
}
// The limbs begin inside the trunk, whose top is at v = 0.3, so the separate layers of one colour
// look joined.
std::vector<Layer> DarkYoung(bool second) {
  const Rgb bark = second ? Rgb{0.55f, 0.45f, 0.6f} : Rgb{0.5f, 0.4f, 0.3f};
  return {{Rect(-0.22f, -1.0f, 0.22f, 0.3f), bark},
          {Any({Capsule(0.0f, 0.2f, -0.8f, 0.85f, 0.1f), Capsule(0.0f, 0.2f, 0.8f, 0.85f, 0.1f),
                Capsule(0.0f, 0.3f, 0.0f, 0.95f, 0.1f)}),
           bark},
          {Circle(0.0f, -0.2f, 0.12f), kGreen}};
}
std::vector<Layer> Vulmothid(bool husk) {
  const Rgb skin = husk ? kSickly : Rgb{0.5f, 0.75f, 0.7f};
  return {{Ellipse(0.0f, -1.1f, 0.8f, 0.55f), skin},
          {Ellipse(0.0f, 0.2f, 0.45f, 0.55f), skin},
          {Any({Capsule(-0.2f, -0.2f, -0.3f, -0.7f, 0.06f), Capsule(0.0f, -0.25f, 0.0f, -0.75f, 0.06f),
                Capsule(0.2f, -0.2f, 0.3f, -0.7f, 0.06f)}),
           skin},
          {Any({Circle(-0.17f, 0.3f, 0.08f), Circle(0.17f, 0.3f, 0.08f)}), kOrange}};
}
std::vector<Layer> StarSpawn() {
  return {{Ellipse(0.0f, 0.25f, 0.7f, 0.6f), {0.4f, 0.65f, 0.55f}},
          {Any({Capsule(-0.4f, -0.1f, -0.7f, -0.95f, 0.1f), Capsule(-0.13f, -0.15f, -0.2f, -0.98f, 0.1f),
                Capsule(0.13f, -0.15f, 0.2f, -0.98f, 0.1f), Capsule(0.4f, -0.1f, 0.7f, -0.95f, 0.1f)}),
           {0.4f, 0.65f, 0.55f}},
          {Any({Circle(-0.25f, 0.35f, 0.1f), Circle(0.25f, 0.35f, 0.1f)}), kOrange}};
}
std::vector<Layer> Tentacle() {
  // The strokes share end points and their radii fall from 0.22 to 0.17 to 0.1, which makes a
  // bending taper. The foot runs past the cell's lower edge, where the frame cuts it off.
  return {{Any({Capsule(0.0f, -1.0f, 0.3f, -0.3f, 0.22f), Capsule(0.3f, -0.3f, -0.1f, 0.4f, 0.17f),
                Capsule(-0.1f, 0.4f, 0.25f, 0.9f, 0.1f)}),
           kViolet}};
}
std::vector<Layer> Hourglass() {
  return {{Any({Triangle(-0.55f, 0.85f, 0.55f, 0.85f, 0.0f, 0.0f), Triangle(-0.55f, -0.85f, 0.55f, -0.85f, 0.0f, 0.0f)}),
           kPale},
          {Triangle(-0.3f, -0.75f, 0.3f, -0.75f, 0.0f, -0.35f), kOrange}};
}
std::vector<Layer> Exclamation() {
  return {{Capsule(0.0f, 0.15f, 0.0f, 0.8f, 0.14f), kOrange}, {Circle(0.0f, -0.55f, 0.16f), kOrange}};
}
// Both faces use the same strokes, so the button changes only in colour.
std::vector<Layer> Tick(bool greyed) {
  return {{Any({Capsule(-0.8f, 0.05f, -0.25f, -0.55f, 0.14f), Capsule(-0.25f, -0.55f, 0.85f, 0.7f, 0.14f)}),
           greyed ? kGrey : kGreen}};
}
std::vector<Layer> Cross() {
  return {{Any({Capsule(-0.6f, -0.6f, 0.6f, 0.6f, 0.14f), Capsule(-0.6f, 0.6f, 0.6f, -0.6f, 0.14f)}), kRed}};
}

// One tile to paint. An empty drawing is allowed and leaves just the shaded ground in its frame.
struct Cell {
  // Selects the grid, and with it the cell's size and where row 0 starts.
  bool portrait;
  // Counted from zero within the cell's own grid, with row 0 at the top.
  int column, row;
  Rgb ground;
  std::vector<Layer> drawing;
};

// Clamping comes first because a value outside 0 to 255 would wrap in the cast. The result is
// rounded, so 0.5 gives 127.5 and then 128.
uint8_t Byte(float f) { return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); }

// Paints one cell into the shared buffer, four bytes a pixel. The buffer must already hold the
// full square atlas and the cell must lie within it, since pixels are indexed directly. Whatever
// the cell's area held is overwritten.
void Paint(std::vector<uint8_t>& pixels, const Cell& c) {
  const int w = c.portrait ? kPortraitSide : kItemWidth, h = c.portrait ? kPortraitSide : kItemHeight;
  const int x0 = c.column * w, y0 = c.portrait ? kPortraitTop + c.row * h : c.row * h;
  const float half = static_cast<float>(h) / 2.0f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y0 + y) * kIconAtlasSide + static_cast<size_t>(x0 + x)) * 4];
      // Set before the frame test, so that frame pixels, which leave the loop early, are opaque
      // too.
      p[3] = 255;
      if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) {
        p[0] = 20, p[1] = 18, p[2] = 16;
        continue;
      }
      // The ground lightens towards the top; the drawing covers it, 3 x 3 samples a pixel.
      const float lift = 1.0f - static_cast<float>(y) / static_cast<float>(h) * 0.35f;
      float rgb[3] = {c.ground.r * lift, c.ground.g * lift, c.ground.b * lift};
      // Each layer is blended over the result of those before it, starting from the ground.
      for (const Layer& layer : c.drawing) {
        int inside = 0;
        for (int sy = 0; sy < 3; ++sy)
          for (int sx = 0; sx < 3; ++sx) {
            // The samples sit at 1/6, 1/2 and 5/6 of the pixel. Dividing by half the height for u
            // as well as v keeps circles round in the wide cells. The factor 1.15 leaves a margin
            // around -1 to 1: v reaches 1.15 at the edges, and u reaches 1.15 in a portrait but
            // about 1.94 in an item cell.
            const float u = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 3.0f - static_cast<float>(w) / 2.0f) /
                            half * 1.15f;
            // Pixel rows run downwards while v runs upwards, so the row is subtracted from the
            // middle.
            const float v = (static_cast<float>(h) / 2.0f - static_cast<float>(y) - (static_cast<float>(sy) + 0.5f) / 3.0f) /
                            half * 1.15f;
            if (layer.shape(u, v)) ++inside;
          }
        // The covered share of the pixel, which smooths the edges. With 3 of 9 samples inside, a
        // channel of 0.3 under a layer of 0.9 becomes 0.3 + 0.6 / 3 = 0.5.
        const float a = static_cast<float>(inside) / 9.0f;
        rgb[0] += (layer.colour.r - rgb[0]) * a;
        rgb[1] += (layer.colour.g - rgb[1]) * a;
        rgb[2] += (layer.colour.b - rgb[2]) * a;
      }
      p[0] = Byte(rgb[0]), p[1] = Byte(rgb[1]), p[2] = Byte(rgb[2]);
    }
}

// Lists each tile by grid, column and row. No position occurs twice, so the order of the entries
// does not affect the picture; a new entry needs a free position or it will replace another tile.
// The ground colour marks the kind of thing shown.
std::vector<Cell> Cells() {
  const Rgb firearm{0.36f, 0.34f, 0.3f}, melee{0.4f, 0.3f, 0.24f}, spell{0.3f, 0.22f, 0.38f}, item{0.26f, 0.34f, 0.3f},
      armour{0.32f, 0.32f, 0.36f}, squad{0.3f, 0.34f, 0.26f}, enemy{0.4f, 0.26f, 0.24f}, creature{0.28f, 0.24f, 0.34f},
      empty{0.4f, 0.4f, 0.4f}, control{0.26f, 0.28f, 0.32f};
  // Armour colours, shared between helmets and body armour so that pieces of a set match.
  const Rgb steel{0.8f, 0.82f, 0.86f}, leather{0.72f, 0.52f, 0.32f}, brewster{0.7f, 0.75f, 0.6f}, cloth{0.8f, 0.74f, 0.5f};
  return {
      // The item grid: weapons.
      {false, 0, 0, empty, {}},
      {false, 1, 0, firearm, Rifle(false)},
      {false, 2, 0, firearm, Rifle(false)},
      {false, 3, 0, firearm, Rifle(true)},
      {false, 4, 0, firearm, Pistol(true)},
      {false, 5, 0, firearm, Pistol(false)},
      {false, 6, 0, firearm, Pistol(false)},
      {false, 7, 0, firearm, MachineGun(false)},
      {false, 8, 0, firearm, MachineGun(true)},
      {false, 0, 1, firearm, Shotgun(false)},
      {false, 1, 1, firearm, Shotgun(true)},
      {false, 2, 1, creature, Claws()},
      {false, 3, 1, melee, Club(false)},
      {false, 4, 1, melee, Club(true)},
      {false, 5, 1, melee, Blade(true)},
      {false, 6, 1, melee, Blade(false)},
      {false, 5, 3, firearm, Pigeon(false)},
      {false, 6, 3, firearm, Pigeon(true)},
      {false, 3, 2, spell, Spell(0)},
      {false, 4, 2, spell, Spell(1)},
      {false, 5, 2, spell, Spell(2)},
      {false, 6, 2, spell, Spell(4)},
      {false, 7, 2, spell, Spell(3)},
      // Equipment.
      {false, 2, 3, item, FirstAid(1.0f)},
      {false, 1, 3, item, FirstAid(0.8f)},
      {false, 0, 3, item, FirstAid(0.6f)},
      {false, 7, 3, item, GasMask()},
      {false, 0, 2, item, Jab(true)},
      {false, 8, 1, item, Jab(false)},
      {false, 4, 3, item, Book(true)},
      {false, 3, 3, item, Book(false)},
      {false, 2, 2, item, Vial()},
      // Armour.
      {false, 7, 4, armour, Helmet(brewster, false)},
      {false, 3, 4, armour, BodyArmour(brewster)},
      {false, 1, 4, armour, BodyArmour(leather)},
      {false, 4, 4, armour, Helmet(leather, false)},
      {false, 0, 4, armour, BodyArmour(cloth)},
      {false, 2, 4, armour, BodyArmour(steel)},
      {false, 5, 4, armour, Helmet(steel, true)},
      {false, 6, 4, armour, Helmet(kGrey, false)},
      {false, 7, 1, creature, Hide()},
      // The confirm button's faces and the cancel cross.
      {false, 8, 2, control, Tick(false)},
      {false, 8, 7, control, Tick(true)},
      {false, 7, 7, control, Cross()},
      // The portrait grid.
      {true, 0, 3, empty, {}},
      {true, 1, 0, squad, Person(kKhaki, kSkin, {0.3f, 0.25f, 0.2f}, 0)},
      {true, 1, 1, squad, Person(kBlue, kSkin, {0.45f, 0.3f, 0.2f}, 5)},
      {true, 2, 1, squad, Person({0.5f, 0.45f, 0.4f}, kSkin, kGrey, 0)},
      {true, 3, 1, squad, Person(kKhaki, kSkin, kKhaki, 3)},
      {true, 2, 0, squad, Person(kKhaki, kSkin, {0.6f, 0.62f, 0.5f}, 1)},
      {true, 4, 1, squad, Person({0.7f, 0.4f, 0.4f}, kSkin, {0.3f, 0.2f, 0.15f}, 5)},
      {true, 5, 1, squad, Person(kKhaki, kSkin, {0.6f, 0.62f, 0.5f}, 1)},
      {true, 6, 1, squad, Person(kKhaki, kSkin, kKhaki, 3)},
      {true, 0, 2, enemy, Zombie(0.0f)},
      {true, 8, 1, enemy, Zombie(0.5f)},
      {true, 7, 1, enemy, Zombie(1.0f)},
      {true, 7, 2, enemy, Person(kGrey, kSkin, kGrey, 2)},
      {true, 6, 2, enemy, Person(kGrey, kSkin, kGrey, 3)},
      {true, 5, 2, enemy, Person({0.45f, 0.45f, 0.42f}, kSkin, kGrey, 1)},
      {true, 5, 3, creature, Spider({0.45f, 0.4f, 0.35f})},
      {true, 6, 3, creature, Spider({0.35f, 0.3f, 0.4f})},
      {true, 7, 3, creature, Spider(kViolet)},
      {true, 3, 3, enemy, Person({0.5f, 0.15f, 0.15f}, kSkin, {0.5f, 0.15f, 0.15f}, 4)},
      {true, 2, 3, enemy, Person({0.35f, 0.2f, 0.2f}, kSkin, {0.35f, 0.2f, 0.2f}, 4)},
      {true, 4, 3, enemy, Person({0.3f, 0.3f, 0.2f}, kSkin, {0.3f, 0.3f, 0.2f}, 4)},
      {true, 1, 3, enemy, Person({0.9f, 0.9f, 0.85f}, kSkin, kGrey, 0)},
      {true, 6, 0, creature, Polyp()},
      {true, 8, 2, creature, DarkYoung(false)},
      {true, 8, 3, creature, Vulmothid(false)},
      {true, 3, 0, creature, StarSpawn()},
      {true, 8, 0, creature, Tentacle()},
      {true, 5, 0, control, Hourglass()},
      {true, 4, 0, control, Exclamation()},
  };
}

}  // namespace

// Returns the atlas as RGBA bytes, top row first. The buffer starts at zero, so places that Cells
// does not list, such as item column 1 of row 2, stay fully transparent.
std::vector<uint8_t> DrawIconAtlas() {
  std::vector<uint8_t> pixels(static_cast<size_t>(kIconAtlasSide) * kIconAtlasSide * 4, 0);
  for (const Cell& c : Cells()) Paint(pixels, c);
  return pixels;
}

}  // namespace DataGen
