// Level grid files over arbitrary bytes: the file reader, the battle's reading of it with
// the floor meshes and a few grid queries on what it made, and the map form both ways: a
// grid that prints reads back as the same grid, and any text either parses or is refused.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/framework/GWFile.h"
#include "game/battle/GridQueries.h"
#include "game/battle/GridReach.h"
#include "game/battle/Level.h"
#include "game/battle/gridfile/LevelGridFile.h"
#include "game/battle/gridfile/LevelMapText.h"

namespace {
void RoundTrip(const Vulmoth::LevelGridFileData& grid) {
  std::string text, error;
  if (!Vulmoth::FormatLevelMap(grid, text, error)) return;
  Vulmoth::LevelGridFileData back;
  if (!Vulmoth::ParseLevelMap(text, back, error) ||
      Vulmoth::WriteLevelGridFile(back) != Vulmoth::WriteLevelGridFile(grid))
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint32_t n = static_cast<uint32_t>(size > (1u << 20) ? (1u << 20) : size);
  Vulmoth::LevelGridFileData grid;
  if (Vulmoth::ReadLevelGridBytes(data, n, grid)) RoundTrip(grid);

  GlimmerwickFramework::GWFile file;
  file.OpenMemory(data, n);
  Vulmoth::Level level;
  if (level.ReadLevelData(file)) {
    level.BuildFloor();
    const int32_t w = level.width, h = level.height;
    Vulmoth::FindNearestFreeTile(level.grid.GetTile(w / 2, h / 2));
    level.grid.HasLineOfSight(0, 0, w - 1, h - 1);
    Vulmoth::LevelTile* last = nullptr;
    level.grid.BuildMovePath(nullptr, 255, 0.0f, 0, 0, w - 1, h - 1, last);
    Vulmoth::GridReach reach;
    reach.Flood(level.grid, nullptr, 0, 0, 60);
  }

  Vulmoth::LevelGridFileData parsed;
  std::string error;
  if (Vulmoth::ParseLevelMap(std::string(reinterpret_cast<const char*>(data), n), parsed, error)) RoundTrip(parsed);
  return 0;
}
