// The generator's pictures: PNG encoding and soft-edged shapes.
#include "tools/datagen/Picture.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace DataGen {

namespace {
// Appends to the string passed as context, so the encoder may deliver its output in one piece or
// several.
void AppendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}
constexpr float kPi = 3.14159265358979323846f;
}  // namespace

std::string EncodePng(const Image& image) {
  std::string out;
  stbi_write_png_to_func(AppendBytes, &out, image.width, image.height, image.channels, image.pixels.data(),
                         image.width * image.channels);
  return out;
}

// Unsigned arithmetic lets negative cells and overflowing products wrap in a defined way; the
// shifts carry high bits down into the low ones.
uint32_t Hash(int x, int y) {
  uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
  h = (h ^ (h >> 13)) * 0x5bd1e995u;
  return h ^ (h >> 15);
}

// The pale colour is laid down even where alpha is 0, so painting with kIconPale changes only the
// alpha and soft edges don't darken towards black.
Image PaleIconSheet(int width, int height) {
  Image image(width, height, 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.Set(x, y, 240, 230, 205, 0);
  return image;
}

// Clamping comes before the conversion to a byte, which could not hold a value outside 0 to 255;
// halves round up, so Mix(0, 255, 0.5) is 128.
uint8_t Mix(float a, float b, float t) {
  return uint8_t(std::lround(std::clamp(a + (b - a) * t, 0.0f, 255.0f)));
}

// The shape methods differ only in the bounding box and the inside test they hand over; the test
// gets sample positions, not pixel indices.
void Painter::Fill(float x0, float y0, float x1, float y1, Colour c,
                   const std::function<bool(float, float)>& inside) {
  // Rounding outwards keeps partly covered border pixels, and clipping to the image keeps the
  // pixel index in range for shapes that hang over an edge.
  const int px0 = std::max(0, int(std::floor(x0))), py0 = std::max(0, int(std::floor(y0)));
  const int px1 = std::min(image_.width, int(std::ceil(x1))),
            py1 = std::min(image_.height, int(std::ceil(y1)));
  for (int y = py0; y < py1; ++y)
    for (int x = px0; x < px1; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          hits += inside(float(x) + (float(sx) + 0.5f) / 4.0f, float(y) + (float(sy) + 0.5f) / 4.0f);
      if (hits == 0) continue;
      // Coverage scales the colour's own alpha: an opaque box starting at x = 0.5 catches 8 of 16
      // samples in pixel 0 and blends at one half.
      const float a = c.a * float(hits) / 16.0f;
      uint8_t* p = &image_.pixels[(size_t(y) * image_.width + x) * image_.channels];
      p[0] = Mix(p[0], c.r * 255.0f, a);
      p[1] = Mix(p[1], c.g * 255.0f, a);
      p[2] = Mix(p[2], c.b * 255.0f, a);
      // Alpha only climbs towards 255: two opaque half covers take it from 0 to 128, then to 192.
      if (image_.channels == 4) p[3] = Mix(p[3], 255.0f, a);
    }
}

// Overwrites pixels, alpha included, instead of blending, and cuts its bounds to whole pixels
// without soft edges.
void Painter::VerticalGradient(float x0, float y0, float x1, float y1, Colour top, Colour bottom) {
  for (int y = std::max(0, int(y0)); y < std::min(image_.height, int(y1)); ++y) {
    // Dividing by the height less one gives the last row the bottom colour exactly: for rows 0 to
    // 4, t ends at 4 / 4. A height of 1 or less takes the top colour and avoids a division by
    // zero.
    const float t = y1 - y0 > 1.0f ? (float(y) - y0) / (y1 - y0 - 1.0f) : 0.0f;
    const Colour c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                   top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
    for (int x = std::max(0, int(x0)); x < std::min(image_.width, int(x1)); ++x)
      image_.Set(x, y, Mix(0, 255, c.r), Mix(0, 255, c.g), Mix(0, 255, c.b), Mix(0, 255, c.a));
  }
}

void Painter::Box(float x0, float y0, float x1, float y1, Colour c) {
  // Half-open edges keep a sample on a shared border from counting for both neighbouring boxes.
  Fill(x0, y0, x1, y1, c, [&](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; });
}

void Painter::Disc(float cx, float cy, float r, Colour c) { Ellipse(cx, cy, r, r, c); }

void Painter::Ellipse(float cx, float cy, float rx, float ry, Colour c) {
  Fill(cx - rx, cy - ry, cx + rx, cy + ry, c, [&](float x, float y) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0f;
  });
}

void Painter::Ring(float cx, float cy, float r0, float r1, float a0, float a1, Colour c) {
  Fill(cx - r1, cy - r1, cx + r1, cy + r1, c, [&](float x, float y) {
    const float dx = x - cx, dy = y - cy;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d < r0 || d > r1) return false;
    // atan2 gives -pi to pi, so whole turns are added until the angle reaches a0. An arc from 3 to
    // 4 thus catches a sample at -3, which becomes about 3.28. Angles are never lowered, so a0
    // should not lie below -pi.
    float a = std::atan2(dy, dx);
    while (a < a0) a += 2.0f * kPi;
    return a <= a1;
  });
}

void Painter::Line(float x0, float y0, float x1, float y1, float width, Colour c) {
  const float h = width / 2.0f;
  const float dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
  Fill(std::min(x0, x1) - h, std::min(y0, y1) - h, std::max(x0, x1) + h, std::max(y0, y1) + h, c,
       [&](float x, float y) {
         // The nearest point on the segment, as a share of its length; clamping it makes the round
         // ends, and a zero-length line becomes a disc.
         const float t =
             length2 > 0.0f ? std::clamp(((x - x0) * dx + (y - y0) * dy) / length2, 0.0f, 1.0f) : 0.0f;
         const float ex = x - (x0 + t * dx), ey = y - (y0 + t * dy);
         return ex * ex + ey * ey <= h * h;
       });
}

void Painter::Polygon(const std::vector<float>& p, Colour c) {
  // Fewer than three points enclose nothing, and an empty list must not reach the reads of p[0]
  // and p[1].
  if (p.size() < 6) return;
  float x0 = p[0], x1 = p[0], y0 = p[1], y1 = p[1];
  for (size_t i = 0; i + 1 < p.size(); i += 2) {
    x0 = std::min(x0, p[i]), x1 = std::max(x1, p[i]);
    y0 = std::min(y0, p[i + 1]), y1 = std::max(y1, p[i + 1]);
  }
  const size_t n = p.size() / 2;
  Fill(x0, y0, x1, y1, c, [&](float x, float y) {
    bool in = false;
    // j trails i and starts at the last point, so the outline closes without repeating the first
    // one.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const float xi = p[2 * i], yi = p[2 * i + 1], xj = p[2 * j], yj = p[2 * j + 1];
      // Each edge crossed to the right of the sample flips the state. A horizontal edge fails the
      // first test, so yj - yi is never zero in the division.
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  });
}

}  // namespace DataGen
