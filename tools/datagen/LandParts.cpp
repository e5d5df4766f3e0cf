// The land boxes of a map source's tiles.
#include "tools/datagen/LandParts.h"

#include <map>

#include "game/battle/gridfile/LevelGridFile.h"
#include "game/battle/gridfile/LevelMapText.h"

namespace DataGen {

namespace {

// Slabs this wide meet edge to edge, while walls (44) and cover (40) leave a margin of 2 or 4 on
// each side of their tile.
constexpr float kTile = 48.0f;
// A mesh of boxes holds at most this many (24 vertices each, 16-bit indices).
constexpr size_t kMostParts = 2000;

struct Box {
  float size[3];
  float at[3];  // centre, the tile's centre added
  // A key into the palette map, not a colour; it must be one of the default names there.
  const char* colour;
};

Json::Value Array(std::initializer_list<float> values) {
  Json::Value a(Json::arrayValue);
  for (float v : values) a.append(v);
  return a;
}

}  // namespace

// The mesh is assigned only after every check has passed, so a false return leaves the caller's
// value as it was.
bool LandMeshFromMap(const std::string& mapText, const Json::Value& land, Json::Value& mesh, std::string& error) {
  Vulmoth::LevelGridFileData grid;
  if (!Vulmoth::ParseLevelMap(mapText, grid, error)) return false;
  std::map<std::string, Json::Value> palette = {
      {"ground", Array({0.42f, 0.36f, 0.24f, 1})},  {"mud", Array({0.3f, 0.22f, 0.14f, 1})},
      {"wall", Array({0.45f, 0.44f, 0.42f, 1})},    {"cover", Array({0.6f, 0.55f, 0.38f, 1})},
      {"trench", Array({0.24f, 0.2f, 0.14f, 1})},   {"crossing", Array({0.44f, 0.3f, 0.16f, 1})},
      {"raised", Array({0.5f, 0.45f, 0.3f, 1})},
  };
  const Json::Value& given = land["palette"];
  if (!given.isNull() && !given.isObject()) {
    error = "\"palette\" must be an object of colours by terrain";
    return false;
  }
  for (const std::string& name : given.getMemberNames()) {
    const Json::Value& c = given[name];
    // The name test makes the default palette the list of allowed terrains; the size test comes
    // before the loop reads four entries.
    bool colour = palette.count(name) && c.isArray() && c.size() == 4;
    for (Json::ArrayIndex i = 0; colour && i < 4; ++i) colour = c[i].isNumeric();
    if (!colour) {
      error = "the palette's \"" + name + "\" must be a colour [r, g, b, a] of a terrain it knows";
      return false;
    }
    palette[name] = c;
  }
  // Centred at -15 and 30 deep, so it runs from -30 up to the plain ground height of 0.
  const Box slab{{kTile, kTile, 30}, {0, 0, -15}, "ground"};
  Json::Value parts(Json::arrayValue);
  for (const Vulmoth::LevelGridRecord& r : grid.records) {
    // The second slot counts only when a case raises count to 2 by standing a box on the slab.
    Box boxes[2] = {slab, slab};
    int count = 1;
    switch (r.terrain) {
      case 1:
        boxes[0].colour = "mud";
        break;
      case 2:
        boxes[count++] = {{44, 44, 40}, {0, 0, 20}, "wall"};
        break;
      case 3:
      case 6:
        boxes[count++] = {{40, 40, 14}, {0, 0, 7}, "cover"};
        break;
      case 4:
        // Replaces the slab: 12 deep around -24 runs from -30 to -18, keeping the underside level
        // with the neighbouring tiles.
        boxes[0] = {{kTile, kTile, 12}, {0, 0, -24}, "trench"};
        break;
      case 5:
        boxes[0].colour = "crossing";
        break;
      case 7:
        // 48 high around -6 runs from -30 to 18, again one box with the common underside.
        boxes[0] = {{kTile, kTile, 48}, {0, 0, -6}, "raised"};
        break;
      default:
        break;
    }
    // Map rows grow downwards while the land's y grows upwards, hence the minus: tile (2, 1) is
    // centred at (120, -72).
    const float cx = kTile * float(r.x) + kTile / 2, cy = -(kTile * float(r.y) + kTile / 2);
    for (int i = 0; i < count; ++i) {
      Json::Value part(Json::objectValue);
      part["size"] = Array({boxes[i].size[0], boxes[i].size[1], boxes[i].size[2]});
      part["at"] = Array({cx + boxes[i].at[0], cy + boxes[i].at[1], boxes[i].at[2]});
      part["colour"] = palette[boxes[i].colour];
      parts.append(part);
    }
  }
  // This counts boxes, not tiles: a wall or cover tile adds two, so 1000 of them just fit.
  if (parts.size() > kMostParts) {
    error = "the map has too many tiles for one land mesh (" + std::to_string(parts.size()) + " boxes)";
    return false;
  }
  mesh = Json::Value(Json::objectValue);
  mesh["shape"] = "parts";
  mesh["parts"] = parts;
  if (land.isMember("material")) mesh["material"] = land["material"];
  return true;
}

}  // namespace DataGen
