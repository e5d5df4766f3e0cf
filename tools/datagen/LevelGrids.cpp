// Level grids: each readable map source ("<name>.map.txt", described in
// game/battle/gridfile/LevelMapText.h) under data/packages/LevelData or data/mounts/LevelData
// becomes the grid file "<name>.bin", packed into LevelData.pkg or loose in the LevelData
// folder.
#include "game/battle/gridfile/LevelGridFile.h"
#include "game/battle/gridfile/LevelMapText.h"
#include "tools/datagen/DataGen.h"

namespace DataGen {
namespace {

bool ConvertMap(Context& ctx, const std::string& outputName, const std::string& in, std::string& out) {
  Vulmoth::LevelGridFileData grid;
  std::string error;
  if (!Vulmoth::ParseLevelMap(in, grid, error)) {
    ctx.Fail(outputName + ", from its map source: " + error);
    return false;
  }
  out = Vulmoth::WriteLevelGridFile(grid);
  return true;
}

}  // namespace

DATAGEN_CONVERTER(".map.txt", ".bin", ConvertMap);

}  // namespace DataGen
