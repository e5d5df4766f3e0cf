// Sample textures of the "Textures" mount, drawn here: PNGs (RGB and RGBA, square and
// not, one of an odd width) and a DXT1 DDS with mip levels that shares its stem with a
// PNG, so the loader's preference for the DDS shows. Some go into Textures.pkg, some are
// loose files. Each has plain, known colours in its corners for the pixel tests.
//   SampleQuadrants.png  256 x 128 RGBA  package  red, green / blue, white quadrants
//   SampleBanner.dds      64 x  32 DXT1  package  yellow top half, magenta bottom half
//   SampleGlow.png        64 x  64 RGBA  package  white, alpha falling off from the centre
//   SampleBanner.png      32 x  16 RGB   loose    cyan (never loaded: the DDS wins)
//   SampleStone.png       64 x  64 RGB   loose    grey stones
//   SampleOddRGB.png      37 x  19 RGB   loose    red, green / blue, white quadrants
//   MouseCursor.png       24 x  32 RGBA  package  the pointer: a white arrow outlined in
//                                                 black, its tip at the top left corner
//   TestParticles.png     64 x  32 RGBA  package  particle atlas of two 32 x 32 cells, white:
//                                                 a soft round puff (opaque at its centre),
//                                                 and a lumpy puff of three overlapping blobs
//   FE_Backdrop.png      256 x 160 RGB   package  the menus' dusk over the marsh
//   FE_Mist.png          128 x  32 RGBA  package  a soft band of mist
//   FE_Emblem.png        128 x 128 RGBA  package  the splash emblem: a ring around a flame
//   interface_textures.png 1024 x 1024 RGBA package  the icon atlas: item cells of 108 x 64
//                                                 from the top left, portrait cells of 108 x
//                                                 108 from y = 592, each a framed tile with
//                                                 a drawing of what it stands for
//   FE_MenuIcons.png     192 x  64 RGBA  package  three 64 x 64 cells, pale on clear, each
//                                                 the same upside down: an arrow pointing
//                                                 left, a ring around a dot, a ring around
//                                                 three dots in a row
#include <stb/stb_dxt.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/datagen/DataGen.h"
#include "tools/datagen/IconAtlasPicture.h"
#include "tools/datagen/Picture.h"

namespace DataGen {
namespace {

// Red, green / blue, white quadrants: the colours the pixel tests look for at the corners.
Image Quadrants(int w, int h, int channels) {
  Image image(w, h, channels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool right = x >= w / 2, bottom = y >= h / 2;
      if (!bottom && !right) image.Set(x, y, 255, 0, 0);
      if (!bottom && right) image.Set(x, y, 0, 255, 0);
      if (bottom && !right) image.Set(x, y, 0, 0, 255);
      if (bottom && right) image.Set(x, y, 255, 255, 255);
    }
  return image;
}

Image Glow() {
  Image image(64, 64, 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float d = std::sqrt(float((x - 31.5f) * (x - 31.5f) + (y - 31.5f) * (y - 31.5f))) / 32.0f;
      const float a = d >= 1.0f ? 0.0f : (1.0f - d) * (1.0f - d);
      image.Set(x, y, 255, 255, 255, uint8_t(std::lround(a * 255.0f)));
    }
  return image;
}

// Stones of greys: a fixed hash of the cell, no random generator, so the bytes never vary.
Image Stone() {
  Image image(64, 64, 3);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      uint32_t h = uint32_t(x / 8) * 73856093u ^ uint32_t(y / 8) * 19349663u;
      h = (h ^ (h >> 13)) * 0x5bd1e995u;
      const bool mortar = x % 8 == 0 || y % 8 == 0;
      const uint8_t v = mortar ? 60 : uint8_t(110 + (h >> 24) % 80);
      image.Set(x, y, v, v, uint8_t(v - v / 10));
    }
  return image;
}

void Put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = char((v >> (8 * i)) & 0xFF);
}

// A DXT1 DDS with the full mip chain. Rows are stored bottom first: PNGs are flipped on
// upload and DDS files are not, so this is the order that shows both the same way up.
std::string EncodeDxt1Dds(const Image& top) {
  std::vector<Image> levels{top};
  while (levels.back().width > 1 || levels.back().height > 1) {
    const Image& a = levels.back();
    Image b(std::max(1, a.width / 2), std::max(1, a.height / 2), 4);
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) {
        for (int c = 0; c < 4; ++c) {
          int sum = 0, n = 0;
          for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
              const int sx = std::min(a.width - 1, x * 2 + dx), sy = std::min(a.height - 1, y * 2 + dy);
              sum += a.pixels[(size_t(sy) * a.width + sx) * 4 + c];
              ++n;
            }
          b.pixels[(size_t(y) * b.width + x) * 4 + c] = uint8_t(sum / n);
        }
      }
    levels.push_back(b);
  }
  std::string out(128, '\0');
  out.replace(0, 4, "DDS ");
  Put32(out, 4, 124);
  Put32(out, 8,
        0x1 | 0x2 | 0x4 | 0x1000 | 0x20000 | 0x80000);  // caps, height, width, format, mips, linear size
  Put32(out, 12, uint32_t(top.height));
  Put32(out, 16, uint32_t(top.width));
  Put32(out, 20, uint32_t(((top.width + 3) / 4) * ((top.height + 3) / 4) * 8));
  Put32(out, 28, uint32_t(levels.size()));
  Put32(out, 76, 32);
  Put32(out, 80, 0x4);  // four-character code
  out.replace(84, 4, "DXT1");
  Put32(out, 108, 0x1000 | 0x400000 | 0x8);  // texture, mipmap, complex
  for (const Image& level : levels) {
    for (int by = 0; by < (level.height + 3) / 4; ++by)
      for (int bx = 0; bx < (level.width + 3) / 4; ++bx) {
        uint8_t block[64];
        for (int y = 0; y < 4; ++y)
          for (int x = 0; x < 4; ++x) {
            const int sx = std::min(level.width - 1, bx * 4 + x);
            const int sy = level.height - 1 - std::min(level.height - 1, by * 4 + y);  // bottom first
            for (int c = 0; c < 4; ++c)
              block[(y * 4 + x) * 4 + c] = level.pixels[(size_t(sy) * level.width + sx) * 4 + c];
          }
        uint8_t packed[8];
        stb_compress_dxt_block(packed, block, 0, STB_DXT_NORMAL);
        out.append(reinterpret_cast<const char*>(packed), 8);
      }
  }
  return out;
}

Image Banner() {
  Image image(64, 32, 4);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      if (y < 16)
        image.Set(x, y, 255, 255, 0);
      else
        image.Set(x, y, 255, 0, 255);
    }
  return image;
}

// An arrow pointing up and left: a head widening downwards from the tip and a tail
// leaning down to the right, white inside a one-pixel black outline, clear around it.
Image Arrow() {
  Image image(24, 32, 4);
  auto inside = [](int x, int y) {
    if (x < 0 || y < 0) return false;
    const bool head = y <= 20 && x <= (y * 7) / 10;
    const int lean = (y - 14) * 9 / 20;
    const bool tail = y >= 14 && y <= 28 && x >= 4 + lean && x <= 8 + lean;
    return head || tail;
  };
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      if (!inside(x, y)) continue;
      const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
      const uint8_t v = edge ? 0 : 255;
      image.Set(x, y, v, v, v);
    }
  return image;
}

// Alpha of a soft blob: 1 inside `core` of the radius, falling smoothly to 0 at the edge.
float SoftBlob(float dx, float dy, float radius, float core) {
  const float d = std::sqrt(dx * dx + dy * dy) / radius;
  if (d >= 1.0f) return 0.0f;
  if (d <= core) return 1.0f;
  const float t = (d - core) / (1.0f - core);
  return (1.0f - t) * (1.0f - t) * (1.0f + 2.0f * t);
}

// Two cells of white puffs that the particle colour tints: alpha carries the shape.
Image ParticleAtlas() {
  Image image(64, 32, 4);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      float a;
      if (x < 32) {
        a = SoftBlob(x - 15.5f, y - 15.5f, 15.0f, 0.25f);
      } else {
        const float cx = x - 32 - 15.5f, cy = y - 15.5f;
        a = std::max({SoftBlob(cx + 4.0f, cy + 3.0f, 10.0f, 0.3f), SoftBlob(cx - 5.0f, cy + 1.0f, 9.0f, 0.3f),
                      SoftBlob(cx, cy - 5.0f, 9.0f, 0.3f)});
      }
      image.Set(x, y, 255, 255, 255, uint8_t(std::lround(a * 255.0f)));
    }
  return image;
}

// A dusk sky fading from deep blue at the top to a pale amber horizon at 60% of the
// height, then the dark, slightly mottled marsh below it.
Image Backdrop() {
  Image image(256, 160, 3);
  const int horizon = 96;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      if (y < horizon) {
        const float t = float(y) / float(horizon);
        const float glow = t * t;
        image.Set(x, y, Mix(18, 196, glow), Mix(22, 142, glow), Mix(46, 92, glow));
      } else {
        const float t = float(y - horizon) / float(image.height - horizon);
        const int n = int(Hash(x / 4, y / 2) % 14);
        image.Set(x, y, Mix(34, 14, t) + uint8_t(n), Mix(40, 18, t) + uint8_t(n),
                  Mix(30, 12, t) + uint8_t(n / 2));
      }
    }
  return image;
}

// White with an alpha that is thickest along the middle row and frays towards the top and
// bottom edges and the two ends.
Image Mist() {
  Image image(128, 32, 4);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const float v = 1.0f - std::fabs((float(y) + 0.5f) / 16.0f - 1.0f);
      const float u = std::min(1.0f, std::min(float(x), float(image.width - 1 - x)) / 24.0f);
      const float grain = 0.75f + 0.25f * float(Hash(x / 3, y) % 100) / 100.0f;
      image.Set(x, y, 255, 255, 255, Mix(0, 255, v * v * u * grain));
    }
  return image;
}

// A pale ring around a small flame, clear elsewhere.
Image Emblem() {
  Image image(128, 128, 4);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const float dx = float(x) - 63.5f, dy = float(y) - 63.5f;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float ring = std::clamp(1.0f - std::fabs(d - 54.0f) / 4.0f, 0.0f, 1.0f);
      // The flame: a drop shape, widest low down and pointed at the top.
      const float fy = (float(y) - 40.0f) / 52.0f;  // 0 at the tip, 1 at the base
      const float width = fy <= 0.0f || fy > 1.0f ? 0.0f : 16.0f * std::sqrt(fy) * (1.15f - fy);
      const float flame = std::clamp((width - std::fabs(dx)) / 2.0f, 0.0f, 1.0f);
      const float a = std::max(ring, flame);
      if (flame >= ring)
        image.Set(x, y, 255, Mix(150, 235, 1.0f - fy), 60, Mix(0, 255, a));
      else
        image.Set(x, y, 240, 226, 190, Mix(0, 255, a));
    }
  return image;
}

// The icon atlas, drawn by IconAtlasPicture.cpp.
Image IconAtlas() {
  Image image(kIconAtlasSide, kIconAtlasSide, 4);
  image.pixels = DrawIconAtlas();
  return image;
}

// The back arrow and the two web badges of the menus, in cells of 64 x 64. Every cell is
// symmetric about its middle row, so the way up the rows are read in does not show.
Image MenuIcons() {
  Image image(192, 64, 4);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const int cell = x / 64;
      const float dx = float(x % 64) - 31.5f, dy = float(y) - 31.5f;
      float a = 0.0f;
      if (cell == 0) {
        // A head: the triangle from the tip at the left to the base at dx = -2, and a shaft.
        const float head = dx >= -24.0f && dx <= -2.0f && std::fabs(dy) <= (dx + 24.0f) * 0.9f ? 1.0f : 0.0f;
        const float shaft = dx > -2.0f && dx <= 22.0f && std::fabs(dy) <= 6.0f ? 1.0f : 0.0f;
        a = std::max(head, shaft);
      } else {
        const float d = std::sqrt(dx * dx + dy * dy);
        a = std::clamp(1.0f - std::fabs(d - 26.0f) / 3.0f, 0.0f, 1.0f);
        if (cell == 1) {
          a = std::max(a, std::clamp(9.0f - d, 0.0f, 1.0f));
        } else {
          for (float cx : {-12.0f, 0.0f, 12.0f}) {
            const float e = std::sqrt((dx - cx) * (dx - cx) + dy * dy);
            a = std::max(a, std::clamp(5.0f - e, 0.0f, 1.0f));
          }
        }
      }
      image.Set(x, y, 240, 230, 205, Mix(0, 255, a));
    }
  return image;
}

Image Cyan(int w, int h) {
  Image image(w, h, 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.Set(x, y, 0, 255, 255);
  return image;
}

void WriteTextures(Context& ctx) {
  std::map<std::string, std::string>& package = ctx.packageEntries["Textures"];
  package["SampleQuadrants.png"] = EncodePng(Quadrants(256, 128, 4));
  package["SampleBanner.dds"] = EncodeDxt1Dds(Banner());
  package["SampleGlow.png"] = EncodePng(Glow());
  package["MouseCursor.png"] = EncodePng(Arrow());
  package["TestParticles.png"] = EncodePng(ParticleAtlas());
  package["FE_Backdrop.png"] = EncodePng(Backdrop());
  package["FE_Mist.png"] = EncodePng(Mist());
  package["FE_Emblem.png"] = EncodePng(Emblem());
  package["interface_textures.png"] = EncodePng(IconAtlas());
  package["FE_MenuIcons.png"] = EncodePng(MenuIcons());
  const std::string loose = "Platform/Win32/Textures/";
  WriteFile(ctx, loose + "SampleBanner.png", EncodePng(Cyan(32, 16)));
  WriteFile(ctx, loose + "SampleStone.png", EncodePng(Stone()));
  WriteFile(ctx, loose + "SampleOddRGB.png", EncodePng(Quadrants(37, 19, 3)));
  for (const auto& [name, bytes] : package)
    if (bytes.empty()) ctx.Fail("Textures.pkg: " + name + " could not be encoded");
}

}  // namespace

DATAGEN_STEP(15, "textures", WriteTextures);

}  // namespace DataGen
