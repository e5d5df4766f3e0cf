// The particle atlases of the game's effects: every texture that a material of the effect
// scene (data/packages/Assets/Effects.scene.json) names, drawn here into Textures.pkg. An
// atlas is 128 x 32 RGBA, four 32 x 32 cells in the order the scene's systems use them: a
// soft puff (smoke), a bright spark (gunfire), a ring of light (flash) and a feather. The
// colour is white: the particles take their colours from the plug-ins; each atlas has a
// faint tint of its own (from its name) so that a wrong atlas shows.
#include <json/json.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tools/datagen/DataGen.h"

namespace DataGen {
namespace {

constexpr int kWidth = 128;
constexpr int kHeight = 32;
constexpr int kCell = 32;

void Append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

uint8_t Byte(float v) { return uint8_t(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255.0f)); }

// The cell's coverage at (x, y), both -1 to 1 across the cell.
float Coverage(int cell, float x, float y) {
  const float d = std::sqrt(x * x + y * y);
  switch (cell) {
    case 0:  // puff
      return d >= 1.0f ? 0.0f : (1.0f - d) * (1.0f - d);
    case 1: {  // spark: a hot core and four rays
      const float rays =
          std::fmax(std::fmax(0.0f, 1.0f - std::fabs(x) * 8.0f), std::fmax(0.0f, 1.0f - std::fabs(y) * 8.0f));
      return std::fmin(1.0f, std::fmax(0.0f, 1.0f - d * 2.0f) + rays * std::fmax(0.0f, 1.0f - d));
    }
    case 2:  // ring
      return std::fmax(0.0f, 1.0f - std::fabs(d - 0.6f) * 5.0f) + (d < 0.3f ? 0.5f : 0.0f);
    default: {  // feather: a long thin ellipse with a quill
      const float e = (x * x) / 0.9f + (y * y) / 0.08f;
      return e >= 1.0f ? 0.0f : 1.0f - e * 0.5f;
    }
  }
}

std::string Atlas(const std::string& name) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ uint8_t(c)) * 16777619u;
  const float tint[3] = {0.85f + float(h & 0xF) / 100.0f, 0.85f + float((h >> 4) & 0xF) / 100.0f,
                         0.85f + float((h >> 8) & 0xF) / 100.0f};
  std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const int cell = x / kCell;
      const float u = (float(x % kCell) + 0.5f) / (kCell / 2.0f) - 1.0f;
      const float v = (float(y) + 0.5f) / (kCell / 2.0f) - 1.0f;
      uint8_t* p = &pixels[(size_t(y) * kWidth + x) * 4];
      for (int c = 0; c < 3; ++c) p[c] = Byte(tint[c]);
      p[3] = Byte(Coverage(cell, u, v));
    }
  std::string out;
  stbi_write_png_to_func(Append, &out, kWidth, kHeight, 4, pixels.data(), kWidth * 4);
  return out;
}

void WriteEffectTextures(Context& ctx) {
  const std::string source = ctx.source + "/packages/Assets/Effects.scene.json";
  std::string text;
  if (!ReadFile(source, text)) {
    ctx.Fail(source + ": cannot be read");
    return;
  }
  Json::CharReaderBuilder builder;
  builder["allowComments"] = true;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors;
  if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors) || !root["objects"].isArray()) {
    ctx.Fail(source + ": " + errors);
    return;
  }
  std::set<std::string> names;
  for (const Json::Value& o : root["objects"]) {
    if (!o.isObject() || o["kind"] != "material" || !o["textures"].isArray()) continue;
    for (const Json::Value& t : o["textures"])
      if (t.isString()) names.insert(t.asString());
  }
  std::map<std::string, std::string>& package = ctx.packageEntries["Textures"];
  for (const std::string& name : names) {
    package[name] = Atlas(name);
    if (package[name].empty()) ctx.Fail("Textures.pkg: " + name + " could not be encoded");
  }
}

}  // namespace

// After the sample textures, before the packages are written.
DATAGEN_STEP(16, "effect textures", WriteEffectTextures);

}  // namespace DataGen
