// The Level's reading of its grid file: the tiles, and what their markers, names and
// triggers make (spawners, objective areas, spawn-message tiles, ambient smoke and
// first-aid props). The file is read and checked whole before a tile is made, so a
// damaged file leaves the battle with no grid rather than half of one.
#include <cmath>
#include <cstring>
#include <string>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWCloneOptions.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWParticleManager.h"
#include "engine/gfx/GWTriangleMesh.h"
#include "engine/gfx/GWTriangleModel.h"
#include "engine/gfx/GWTypeId.h"
#include "game/battle/AISpawnEvent.h"
#include "game/battle/AISpawner.h"
#include "game/battle/Level.h"
#include "game/battle/LevelTilePoint.h"
#include "game/battle/Objective.h"
#include "game/battle/gridfile/LevelGridFile.h"
#include "game/battle/gridfile/LevelGridMarkers.h"
#include "game/effects/EffectHolders.h"
#include "game/units/Character.h"

namespace Vulmoth {
namespace {
using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWFile;

// Clones: the children too, under the template's name; a skinned copy gets a skeleton of
// its own.
GWCloneOptions TemplateCloneOptions() {
  GWCloneOptions options;
  options.words[GW_CLONE_WORD_ENTITY] = GW_CLONE_CHILDREN | GW_CLONE_NAME;
  options.words[GW_CLONE_WORD_MESH] = GW_CLONE_OWN_SKELETON;
  return options;
}
}  // namespace

// Rounds up to a whole number: base 100 gives 42. The widened constant lies a hair above 0.416, so
// base 125 comes to just over 52 and gives 53, not 52.
float Level::CellSize(int32_t base) {
  // The tile size has always been worked out from the single-precision 0.416 widened.
  return static_cast<float>(std::ceil(static_cast<double>(base) * static_cast<double>(0.416f)));
}

// The same size without the rounding up: base 100 gives about 41.6 here and 42 from CellSize. The
// floor's box uses this one and the record reader the other, so the two are not interchangeable.
float Level::MeshCellSize(int32_t base) { return static_cast<float>(base) * 0.416f; }

void Level::CreateFloorMaterials() {
  // Load looks up the level's land mesh before it reads the grid, so a land model found there is
  // kept. A floor made by an earlier read is kept as well.
  if (landModel) return;
  floorMaterial = dynamic_cast<GWFixedMaterial*>(loader.CreateAsset("DbgLevelMat", GW_TYPE_FIXED_MATERIAL, false, nullptr));
  // Drawn flat in its vertices' colours.
  if (floorMaterial) floorMaterial->materialFlags |= GW_MATERIAL_OPAQUE;
  auto* floor = dynamic_cast<GWTriangleModel*>(loader.CreateAsset("__levelFloor", GW_TYPE_TRIANGLE_MODEL, false, nullptr));
  if (!floor) return;
  const float c0 = MeshCellSize(cellBase);
  floor->boxMinimum = GWVector3(0.0f, 0.0f, 0.0f);
  floor->boxMaximum = GWVector3(c0 * static_cast<float>(width), c0 * static_cast<float>(height), 0.0f);
  landModel = floor;
}

// Undoes every link from the Level's lists to the tiles. It reads the tiles through spawnerTiles,
// so it must run while the array still exists. Objectives and spawn events themselves stay in
// their lists, and a later grid that uses the same numbers finds them again.
void Level::ForgetTiles() {
  for (GWList::Node* n = spawnerTiles.head; n; n = n->next) {
    auto* tile = static_cast<LevelTile*>(n->element);
    // The spawners belong to their tiles but are freed through this list, so a spawner set on a
    // tile without listing it would leak.
    delete tile->spawner;
    tile->spawner = nullptr;
  }
  spawnerTiles.Clear();
  for (GWList::Node* n = objectives.head; n; n = n->next) static_cast<Objective*>(n->element)->areaTiles.Clear();
  for (GWList::Node* n = spawnEvents.head; n; n = n->next)
    static_cast<AISpawnEvent*>(n->element)->cutScene.spawnTile = nullptr;
}

AISpawner* Level::AddSpawnerTile(LevelTile* tile) {
  if (!tile) return nullptr;
  auto* spawner = new AISpawner();
  // On by default; Trigger sets it back to 0 when the record carries a trigger.
  spawner->enabled = 1;
  // A tile keeps one record and is listed once.
  if (tile->spawner)
    delete tile->spawner;
  else
    spawnerTiles.PushBack(tile);
  tile->spawner = spawner;
  return spawner;
}

namespace {
// The record of a list whose number field holds n, else a new one with that number,
// appended.
template <class Record>
Record* FindOrAppend(GWList& list, uint32_t Record::*number, uint32_t n) {
  // A linear search by number, so tiles whose markers carry the same number share one record
  // instead of each making its own.
  for (GWList::Node* node = list.head; node; node = node->next) {
    auto* record = static_cast<Record*>(node->element);
    if (record->*number == n) return record;
  }
  auto* record = new Record();
  record->*number = n;
  list.PushBack(record);
  return record;
}
}  // namespace

// Asking is enough to create: an unknown number adds a new objective to the list, so the result is
// never null, but this is no way to test whether an objective exists.
Objective* Level::GetObjective(uint32_t index) { return FindOrAppend(objectives, &Objective::index, index); }

AISpawnEvent* Level::GetSpawnMessage(uint32_t id) { return FindOrAppend(spawnEvents, &AISpawnEvent::id, id); }

// Takes the free start tile with the lowest index whose high byte is 0. A playerSlot of 0x0003
// qualifies; 0x0203 is slot 3 kept for unit type 2 and is passed over. Null when there is no grid
// or no such tile.
LevelTile* Level::FindFirstFreeSlotTile() const {
  for (int32_t i = 0; tiles && i < grid.count; ++i) {
    LevelTile& t = tiles[i];
    if (!t.occupant && t.playerSlot != 0 && (t.playerSlot >> 8) == 0) return &t;
  }
  return nullptr;
}

namespace {

// What reading one record makes on the Level.
class RecordReader {
 public:
  RecordReader(Level& level, float cellSize) : level_(level), cellSize_(cellSize) {}

  // The order matters. Coordinates and terrain come first because props and smoke are placed from
  // them, markers next because they collect the events Name hands to a spawner, and Trigger last
  // because it needs the spawner Name may have made.
  void Apply(LevelTile& tile, const LevelGridRecord& r) {
    tile.playerSlot = 0;
    tile.x = static_cast<uint8_t>(r.x);
    tile.y = static_cast<uint8_t>(r.y);
    tile.terrain = r.terrain;
    // An assignment, so it must come before the markers, which OR their bits in and would
    // otherwise be lost.
    tile.flags = r.flags & 0xFF;
    // The list is reused from record to record; without this a spawner would also receive the
    // events of earlier tiles.
    events_.clear();
    for (const std::string& marker : r.markers) Marker(tile, marker.c_str());
    Name(tile, r);
    Trigger(tile, r);
  }

 private:
  void Marker(LevelTile& tile, const char* text) {
    const GridMarker m = ClassifyGridMarker(text);
    switch (m.kind) {
      case GridMarker::kSpawnObjective:
        // The number must lie between 1 and 20. Objective 3 gives 0x80 << 2, which is 0x200.
        tile.flags |= TileSpawnObjectiveFlag(m.number);
        break;
      case GridMarker::kGuestStart:
        tile.flags |= kTileGuestStart;
        break;
      case GridMarker::kGuestEnd:
        tile.flags |= kTileGuestEnd;
        break;
      case GridMarker::kDressingStation:
        tile.flags |= kTileDressingStation;
        break;
      case GridMarker::kDressingStationTable:
        tile.flags |= kTileDressingStation;
        FirstAidProp(tile);
        break;
      case GridMarker::kMustardGas:
        tile.flags |= kTileGas;
        break;
      case GridMarker::kEnvSmoke:
        Smoke(new PSys::smoke(), "smoke", tile);
        break;
      case GridMarker::kMachineSmoke:
        Smoke(new PSys::mach_smoke(), "mach_smoke", tile);
        break;
      case GridMarker::kSpawnMessage:
        // Only collected here, since the tile has no spawner yet. If Name makes none, the event
        // still stays in the Level's list.
        events_.push_back(level_.GetSpawnMessage(m.number));
        break;
      case GridMarker::kObjective: {
        Objective* objective = level_.GetObjective(m.number);
        tile.objective = objective;
        // A tile with markers for two objectives is listed in both areas, while its own pointer
        // keeps only the later one.
        objective->areaTiles.PushBack(&tile);
        break;
      }
      case GridMarker::kNone:
        break;
    }
  }

  // A name means one of two things: a squad start slot, which ends the work here, or a unit type
  // for a spawner. A tile therefore never gets both from one record.
  void Name(LevelTile& tile, const LevelGridRecord& r) {
    const char* name = r.name.c_str();
    if (!*name) return;
    if (const int slot = PlayerSlotOfName(name)) {
      tile.playerSlot = static_cast<uint16_t>(slot);
      return;
    }
    // Any other name is the display name of the unit a spawner makes.
    if (r.spawnCount <= 0) return;
    AISpawner* spawner = level_.AddSpawnerTile(&tile);
    spawner->fixed = r.spawnStays != 0 ? 1 : 0;
    spawner->interval = static_cast<uint8_t>(r.spawnInterval);
    // Kept in one byte, as the interval is: a count of 300 would be stored as 44.
    spawner->maximum = static_cast<uint8_t>(r.spawnCount);
    int slot = 0;
    // A spawner has room for ten events; markers beyond them make their records only.
    for (AISpawnEvent* event : events_) {
      if (slot == AISpawner::kEventSlots) break;
      spawner->events[slot++] = event;
      // An event shared by several spawners ends up with the tile of the last one read.
      event->cutScene.spawnTile = &tile;
    }
    spawner->unitType = Character::GetTypeByName(name);
  }

  void Trigger(LevelTile& tile, const LevelGridRecord& r) {
    // The width, height and tile array of the grid must already be set when this runs. The trigger
    // tile may be one whose record has not been read yet, which is fine because only its address
    // is kept.
    if (!r.triggerPresent || !tile.spawner) return;
    // A trigger outside the grid switches nothing on by distance.
    tile.spawner->triggerTile = r.triggerX < static_cast<uint32_t>(level_.grid.width) &&
                                        r.triggerY < static_cast<uint32_t>(level_.grid.height)
                                    ? level_.grid.GetTile(static_cast<int32_t>(r.triggerX),
                                                          static_cast<int32_t>(r.triggerY))
                                    : nullptr;
    // Switched off even when the trigger tile came out null.
    tile.spawner->enabled = 0;
    // Halved before it is narrowed, rounding down: 5 gives 2, and 300 gives 150, which still fits
    // the byte.
    tile.spawner->radius = static_cast<uint8_t>(r.triggerRadius >> 1);
  }

  GWVector3 Point(const LevelTile& tile) const {
    return LevelTilePoint(level_.landModel, cellSize_, tile.x, tile.y, tile.terrain);
  }

  // Looks up the template, makes an empty object of the same name and type, then copies the
  // template into it, so the template itself is never moved or hidden. If a piece is missing it
  // stops there: without the pulse animation the prop still stands, only unanimated.
  void FirstAidProp(const LevelTile& tile) {
    AssetLoaderClass& loader = level_.loader;
    GWNode* source = GWNode::AsNode(loader.FindAsset(GW_TYPE_DUMMY, "first_aid_dummy"));
    if (!source) return;
    GWNode* prop = GWNode::AsNode(loader.CreateAsset("first_aid_dummy", source->typeId, false, nullptr));
    if (!prop) return;
    const GWCloneOptions options = TemplateCloneOptions();
    prop->CopyFrom(source, &options, &loader);
    GWNode::SetPosition(prop, Point(tile));
    prop->UpdateWorldTransform(nullptr);
    level_.scene.AddNodeTree(prop);
    GWNode::SetFlagsRecursive(prop, GW_NODE_HIDDEN);
    // The reference for firstAidProps, which keeps a plain pointer; the animation set gets its own
    // below.
    prop->AddRef();
    level_.firstAidProps.push_back(prop);
    auto* pulseSource = dynamic_cast<GWAnimationSet*>(loader.FindAsset(GW_TYPE_ANIMATION_SET, "first_aid_pulse"));
    if (!pulseSource) return;
    auto* pulse = dynamic_cast<GWAnimationSet*>(loader.CreateAsset("first_aid_pulse", GW_TYPE_ANIMATION_SET, false, nullptr));
    if (!pulse) return;
    pulse->CopyFrom(pulseSource, &options, &loader);
    pulse->Bind(prop, 1.0f);
    pulse->Play(0, 0x1, 1.0f, nullptr, -1);
    pulse->AddRef();
    level_.firstAidAnimations.push_back(pulse);
  }

  // Takes over the holder in every case: it is deleted when no node can be made, and otherwise
  // kept in levelEffects. Callers must not touch it afterwards.
  void Smoke(GWParticleSystemPlugin::GWPluginHolder* holder, const char* dummy, const LevelTile& tile) {
    AssetLoaderClass& loader = level_.loader;
    GWNode* source = GWNode::AsNode(loader.FindAsset(GW_TYPE_DUMMY, dummy));
    GWNode* node = source ? GWNode::AsNode(loader.CreateAsset(dummy, source->typeId, false, nullptr)) : nullptr;
    if (!node) {
      delete holder;
      return;
    }
    const GWCloneOptions options = TemplateCloneOptions();
    node->CopyFrom(source, &options, &loader);
    GWParticleManager* particles = GWParticleManager::Instance();
    particles->StartEffectTable(node, holder->GetTable(), nullptr);
    particles->RestartEffectTable(holder->GetTable());
    GWNode::SetPosition(node, Point(tile));
    node->UpdateWorldTransform(nullptr);
    level_.levelEffects.PushBack(holder);
  }

  Level& level_;
  float cellSize_;
  std::vector<AISpawnEvent*> events_;
};

}  // namespace

// The links to the tiles go first, then the array, then the grid's own pointer, sizes and path,
// whose steps point into the array. Calling it again with no grid does nothing harmful, which
// LoadLevelData followed by ReadLevelData relies on.
void Level::DropGrid() {
  ForgetTiles();
  delete[] tiles;
  tiles = nullptr;
  grid.tiles = nullptr;
  grid.width = grid.height = grid.count = 0;
  grid.pathCursor = 0;
  grid.path.clear();
}

bool Level::LoadLevelData(const char* fileName) {
  // Dropped before anything can fail, so a false result always leaves the Level without a grid,
  // never with the previous one.
  DropGrid();
  if (!fileName) return false;
  GWFile file;
  const int mount = GlimmerwickFramework::GWFileSystem::Instance()->FindMountIndex("LevelData");
  // Without the mount the name is taken as it stands, but never as a way out of the
  // game's folder.
  const bool opened = mount >= 0 ? file.OpenFromMount(mount, fileName)
                                 : GWFile::IsSafeName(fileName) && file.OpenRead(fileName, GWFile::kWholeFile, -1);
  if (!opened) return false;
  return ReadLevelData(file);
}

bool Level::ReadLevelData(GWFile& file) {
  DropGrid();
  // Comes before the records are applied because the points for props and smoke are worked out on
  // landModel.
  CreateFloorMaterials();
  LevelGridFileData data;
  // The tiles are made only after this succeeds, so the failure path has nothing to undo.
  if (!ReadLevelGridFile(file, data)) return false;
  width = static_cast<int32_t>(data.width);
  height = static_cast<int32_t>(data.height);
  cellBase = static_cast<int32_t>(data.cellBase);
  const int32_t count = width * height;
  tiles = new LevelTile[static_cast<size_t>(count)]();
  grid.pathCursor = 0;
  grid.height = height;
  grid.width = width;
  grid.count = count;
  grid.tiles = tiles;
  // Made after the grid's fields are filled, since triggers are checked against its size and
  // looked up in its tiles.
  RecordReader reader(*this, CellSize(cellBase));
  for (int32_t i = 0; i < count; ++i) reader.Apply(tiles[i], data.records[static_cast<size_t>(i)]);
  // Has to wait for the whole loop, as linking goes by the coordinates stored in the tiles.
  grid.LinkNeighbours();
  return true;
}

}  // namespace Vulmoth
