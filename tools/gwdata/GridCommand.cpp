// gwdata grid <file>: a level grid file of the "LevelData" mount (package first, then the
// folder; or a file path) printed as the map source it reads as, then, as comment lines,
// what the battle's reader makes of it: the slots, the spawners with their unit types and
// triggers, the objective areas and the spawn messages' tiles.
//
// The grids check of "gwdata check": every grid file of the data set, packed and loose
// (names ending in ".bin"), reads; and no record holds what the battle would silently
// drop: coordinates other than its place, a marker that means nothing, a name that is
// neither a slot nor a spawner, a spawner of no known unit, a trigger outside the grid,
// more spawn messages than a spawner keeps.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/GWList.h"
#include "game/battle/AISpawnEvent.h"
#include "game/battle/AISpawner.h"
#include "game/battle/Level.h"
#include "game/battle/Objective.h"
#include "game/battle/gridfile/LevelGridFile.h"
#include "game/battle/gridfile/LevelGridMarkers.h"
#include "game/battle/gridfile/LevelMapText.h"
#include "game/units/Character.h"
#include "game/units/UnitTypes.h"
#include "tools/gwdata/GWData.h"

namespace GWData {
namespace {
using GlimmerwickFramework::GWFile;
using Vulmoth::LevelTile;

std::string At(uint32_t x, uint32_t y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
std::string At(const LevelTile* t) { return t ? At(t->x, t->y) : "nowhere"; }

// What the battle makes of the grid, as comment lines.
void PrintReading(const std::string& bytes) {
  GWFile file;
  file.OpenMemory(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
  Vulmoth::Level level;
  if (!level.ReadLevelData(file)) return;
  std::printf("# %d x %d tiles of %.0f units (cell base %d)\n", level.width, level.height,
              Vulmoth::Level::CellSize(level.cellBase), level.cellBase);
  for (int32_t i = 0; i < level.grid.count; ++i) {
    const LevelTile& t = level.tiles[i];
    if (t.playerSlot) std::printf("# slot %d at %s\n", t.playerSlot & 0xFF, At(&t).c_str());
  }
  for (auto* n = level.spawnerTiles.head; n; n = n->next) {
    const LevelTile* t = static_cast<const LevelTile*>(n->element);
    const Vulmoth::AISpawner* s = t->spawner;
    const Vulmoth::UnitTypeRow* row = Vulmoth::UnitTypeRowById(static_cast<uint32_t>(s->unitType));
    std::string events;
    for (const Vulmoth::AISpawnEvent* e : s->events)
      if (e) events += (events.empty() ? " spawn messages " : ", ") + std::to_string(e->id);
    std::printf("# spawner at %s: %s (type %d), at most %u, an interval of %u turns%s, %s%s\n", At(t).c_str(),
                row ? row->displayName : "no known unit", s->unitType, s->maximum, s->interval,
                s->fixed ? ", never moving" : "",
                s->enabled ? "on from the start"
                           : ("on when a squad member comes within " + std::to_string(s->radius) +
                              " half tiles of " + At(s->triggerTile))
                                 .c_str(),
                events.empty() ? "" : (";" + events).c_str());
  }
  for (auto* n = level.objectives.head; n; n = n->next) {
    const auto* o = static_cast<const Vulmoth::Objective*>(n->element);
    std::string tiles;
    for (auto* a = o->areaTiles.head; a; a = a->next) tiles += " " + At(static_cast<const LevelTile*>(a->element));
    std::printf("# objective %u area:%s\n", o->index, tiles.c_str());
  }
  for (auto* n = level.spawnEvents.head; n; n = n->next) {
    const auto* e = static_cast<const Vulmoth::AISpawnEvent*>(n->element);
    std::printf("# spawn message %u at %s\n", e->id, At(e->cutScene.spawnTile).c_str());
  }
}

int PrintGrid(const Options& options) {
  if (options.args.size() != 1) {
    std::fprintf(stderr, "usage: gwdata grid <file>\n");
    return 2;
  }
  QuietMessageBoxes();
  MountData(options);
  const std::string& name = options.args[0];
  GWFile file;
  std::string from;
  if (!OpenMountFileOrPath("LevelData", name, file, from)) {
    std::fprintf(stderr, "gwdata: LevelData: %s not found\n", name.c_str());
    return 1;
  }
  const std::string bytes(reinterpret_cast<const char*>(file.image), file.size);
  Vulmoth::LevelGridFileData grid;
  std::string error, text;
  if (!Vulmoth::ReadLevelGridBytes(file.image, file.size, grid, &error)) {
    std::fprintf(stderr, "gwdata: %s: %s\n", name.c_str(), error.c_str());
    return 1;
  }
  if (!Vulmoth::FormatLevelMap(grid, text, error)) {
    std::fprintf(stderr, "gwdata: %s: %s\n", name.c_str(), error.c_str());
    return 1;
  }
  std::fputs(text.c_str(), stdout);
  std::printf("# %s, from %s, reads as:\n", name.c_str(), from.c_str());
  PrintReading(bytes);
  return 0;
}

bool IsGridFile(const std::string& name) {
  return name.size() > 4 && name.compare(name.size() - 4, 4, ".bin") == 0;
}

void CheckRecords(const Vulmoth::LevelGridFileData& grid, const std::string& shown,
                  std::vector<CheckProblem>& problems) {
  for (uint32_t i = 0; i < grid.records.size(); ++i) {
    const Vulmoth::LevelGridRecord& r = grid.records[i];
    const uint32_t x = i % grid.width, y = i / grid.width;
    auto problem = [&](const std::string& why) { problems.push_back({shown, "tile " + At(x, y) + ": " + why}); };
    if (r.x != x || r.y != y) problem("its record says it is " + At(r.x, r.y));
    uint32_t messages = 0;
    for (const std::string& m : r.markers) {
      const Vulmoth::GridMarker kind = Vulmoth::ClassifyGridMarker(m.c_str());
      if (kind.kind == Vulmoth::GridMarker::kNone) problem("the marker \"" + m + "\" means nothing");
      if (kind.kind == Vulmoth::GridMarker::kSpawnMessage) ++messages;
    }
    if (r.name.empty() || Vulmoth::PlayerSlotOfName(r.name.c_str())) continue;
    if (r.spawnCount <= 0) {
      problem("the name \"" + r.name + "\" is no slot, and the tile spawns nothing");
      continue;
    }
    if (!Vulmoth::Character::GetTypeByName(r.name.c_str())) problem("its spawner makes \"" + r.name + "\", no unit");
    if (r.triggerPresent && (r.triggerX >= grid.width || r.triggerY >= grid.height))
      problem("its spawner's trigger " + At(r.triggerX, r.triggerY) + " is outside the grid");
    if (messages > Vulmoth::AISpawner::kEventSlots)
      problem("its spawner keeps 10 of its " + std::to_string(messages) + " spawn messages");
  }
}

void CheckGrids(const Options& options, std::vector<CheckProblem>& problems) {
  VisitMountFiles(
      options, "LevelData", IsGridFile,
      [&](GWFile& file, const std::string& shown) {
        Vulmoth::LevelGridFileData grid;
        std::string error;
        if (!Vulmoth::ReadLevelGridFile(file, grid, &error))
          problems.push_back({shown, error});
        else
          CheckRecords(grid, shown, problems);
      },
      problems);
}

}  // namespace

GWDATA_COMMAND("grid", "<file>", PrintGrid);
GWDATA_CHECK("grids", CheckGrids);

}  // namespace GWData
