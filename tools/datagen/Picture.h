// Pictures the generator draws: an image of RGB or RGBA bytes, rows from the top, its PNG
// encoding, and filled shapes with soft edges for the pictures of the screens.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace DataGen {

struct Image {
  int width = 0;
  int height = 0;
  int channels = 4;
  std::vector<uint8_t> pixels;  // rows from the top
  Image(int w, int h, int c) : width(w), height(h), channels(c), pixels(size_t(w) * h * c, 0) {}
  void Set(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    uint8_t* p = &pixels[(size_t(y) * width + x) * channels];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    if (channels == 4) p[3] = a;
  }
};

std::string EncodePng(const Image& image);

// Values from a fixed hash of the cell: texture without a random generator, so the bytes
// never vary between runs.
uint32_t Hash(int x, int y);
// a to b by t, rounded and clamped to a byte.
uint8_t Mix(float a, float b, float t);

struct Colour {
  float r, g, b, a = 1.0f;
};

// An icon sheet: an RGBA image all of the icons' pale colour with no alpha, on which the
// icons are painted in that colour (the shapes go into the alpha).
constexpr Colour kIconPale{240.0f / 255, 230.0f / 255, 205.0f / 255};
Image PaleIconSheet(int width, int height);

// Painting on an image with shapes given in pixel units (x to the right, y down): each
// pixel of the shape's bounding box is sampled four by four, and the share of samples
// inside lays the colour over what is there.
class Painter {
 public:
  explicit Painter(Image& image) : image_(image) {}

  // Every pixel of [x0, x1) x [y0, y1) gets the colour from the top one to the bottom one.
  void VerticalGradient(float x0, float y0, float x1, float y1, Colour top, Colour bottom);
  void Box(float x0, float y0, float x1, float y1, Colour c);
  void Disc(float cx, float cy, float r, Colour c);
  void Ellipse(float cx, float cy, float rx, float ry, Colour c);
  // The ring between radii r0 and r1, from angle a0 to a1 (radians, 0 to the right,
  // growing clockwise on the picture).
  void Ring(float cx, float cy, float r0, float r1, float a0, float a1, Colour c);
  // A segment of the given width with round ends.
  void Line(float x0, float y0, float x1, float y1, float width, Colour c);
  // A polygon of points (x, y, x, y, ...), filled by the even-odd rule.
  void Polygon(const std::vector<float>& points, Colour c);

 private:
  void Fill(float x0, float y0, float x1, float y1, Colour c,
            const std::function<bool(float, float)>& inside);
  Image& image_;
};

}  // namespace DataGen
