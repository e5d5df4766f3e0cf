// The textures the battle draws its overlays with, drawn here into Textures.pkg (both
// 64 x 64 RGBA, one tile each):
//   objective_area.png  the current objective's area: a warm yellow, clear at the tile's
//                       middle and deepening to a solid rim along its edges
//   route_ribbon.png    the route of a move: a pale blue disc on clear, a footprint of the
//                       path on each of its tiles
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/datagen/DataGen.h"

namespace DataGen {
namespace {

constexpr int kSize = 64;

void Append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

uint8_t Byte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// A square picture from its colour and its coverage at (u, v), both -1 to 1.
template <class Coverage>
std::string Draw(const float rgb[3], Coverage coverage) {
  std::vector<uint8_t> pixels(size_t(kSize) * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float u = (float(x) + 0.5f) / (kSize / 2.0f) - 1.0f;
      const float v = (float(y) + 0.5f) / (kSize / 2.0f) - 1.0f;
      uint8_t* p = &pixels[(size_t(y) * kSize + x) * 4];
      for (int c = 0; c < 3; ++c) p[c] = Byte(rgb[c]);
      p[3] = Byte(coverage(u, v));
    }
  std::string out;
  stbi_write_png_to_func(Append, &out, kSize, kSize, 4, pixels.data(), kSize * 4);
  return out;
}

void WriteBattleTextures(Context& ctx) {
  std::map<std::string, std::string>& package = ctx.packageEntries["Textures"];
  const float yellow[3] = {1.0f, 0.82f, 0.25f};
  package["objective_area.png"] = Draw(yellow, [](float u, float v) {
    const float edge = std::max(std::fabs(u), std::fabs(v));
    return edge > 0.88f ? 0.9f : 0.15f + 0.5f * edge * edge;
  });
  const float blue[3] = {0.55f, 0.8f, 1.0f};
  package["route_ribbon.png"] = Draw(blue, [](float u, float v) {
    const float d = std::sqrt(u * u + v * v);
    return d >= 0.6f ? 0.0f : std::min(1.0f, (0.6f - d) * 6.0f) * 0.85f;
  });
  for (const char* name : {"objective_area.png", "route_ribbon.png"})
    if (package[name].empty()) ctx.Fail(std::string("Textures.pkg: ") + name + " could not be encoded");
}

}  // namespace

// After the sample textures, before the packages are written.
DATAGEN_STEP(16, "battle textures", WriteBattleTextures);

}  // namespace DataGen
