// The land of a battle made from its grid's map source, so that the ground a level shows
// is always the ground its grid gives: one box a tile, shaped by the tile's terrain.
#pragma once

#include <json/json.h>

#include <string>

namespace DataGen {

// The "parts" mesh (SceneMeshes.cpp) of the land of a map source (LevelMapText.h): tile
// (x, y) is centred at (48 x + 24, -(48 y + 24)), its top at height 0 for plain ground.
// Normal ground and mud are slabs 30 deep; a blocked tile carries a wall 40 high; raised
// cover (both kinds) a sandbag bank 14 high; a trench is sunk to -18; a trench crossing
// without cover is level ground of its own colour; raised ground stands 18 high. `land`
// holds the source's mesh object: its "material" is kept, its optional "palette" object
// gives colours [r, g, b, a] by terrain name ("ground", "mud", "wall", "cover", "trench",
// "crossing", "raised") in place of the defaults. False with why in error when the map
// does not parse, is too large for one mesh, or a palette entry is no colour.
bool LandMeshFromMap(const std::string& mapText, const Json::Value& land, Json::Value& mesh, std::string& error);

}  // namespace DataGen
