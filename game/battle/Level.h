// The battle section: one mission on its grid, with its units, turns, objectives and
// effects, and the in-battle interface run as its child section.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/framework/GWGameSection.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWList.h"
#include "engine/gfx/GWScene.h"
#include "game/battle/LevelGrid.h"

namespace GlimmerwickFramework {
class GWFile;
}
namespace GlimmerwickGfx {
class GWAnimationSet;
class GWCamera;
class GWFixedMaterial;
class GWNode;
class GWTriangleModel;
}  // namespace GlimmerwickGfx

namespace Vulmoth {

class AISpawnEvent;
class Character;
class LevelCharacterHUD;
class Objective;
struct AISpawner;

class Level : public GlimmerwickFramework::GWGameSection {
 public:
  static constexpr uint32_t kSectionFlags = 8;

  // The interface is made with the Level and runs as its child section.
  Level();
  ~Level() override;

  // The first Begin of a Level reads the game rules file into the rules, the grid's
  // terrain costs and the camera's scroll speed, and builds the status glyphs of the
  // units' labels; every Begin begins the interface.
  void Begin(uint32_t startTime) override;
  bool Update() override;
  void Render() override;

  // The grid: the Level keeps its own copies of the sizes and the tile array.
  LevelGrid grid;
  int32_t width = 0;
  int32_t height = 0;
  int32_t cellBase = 0;
  LevelTile* tiles = nullptr;

  // The in-battle interface, the Level's child section.
  LevelCharacterHUD* hud = nullptr;

  // ---- The grid file, the floor, and what the grid makes ----
  // The world size of a tile for the cell base, and the cell size the meshes use.
  static float CellSize(int32_t cellBase);
  static float MeshCellSize(int32_t cellBase);

  // Reads the grid file of that name from the "LevelData" mount (its package, then its
  // folder): the tiles with their slots, flags and terrain, the spawners, the objectives'
  // areas, the spawn messages' tiles, the ambient smoke and the first-aid props. False,
  // with no tiles, when no file opens or the file is damaged.
  bool LoadLevelData(const char* fileName);
  // The same from a file already open (the floor materials made first).
  bool ReadLevelData(GlimmerwickFramework::GWFile& file);
  // Without a land model, the fallback floor's material "DbgLevelMat" and model
  // "__levelFloor", which becomes the land model.
  void CreateFloorMaterials();
  // Every tile's world position, the fallback floor's mesh when it is the land model, and
  // the tile pick mesh of "LevelCl".
  void BuildFloor();
  // The first tile, in grid order, with no occupant and a numbered start slot that no unit
  // type is kept for; null when there is none.
  LevelTile* FindFirstFreeSlotTile() const;
  // A new spawner record for the tile (switched on, all else 0), listed in spawnerTiles.
  AISpawner* AddSpawnerTile(LevelTile* tile);
  // The objective or spawn message of that number, made and listed when there is none.
  Objective* GetObjective(uint32_t index);
  AISpawnEvent* GetSpawnMessage(uint32_t id);

  GlimmerwickGfx::AssetLoaderClass loader;
  GlimmerwickGfx::GWScene scene;
  GlimmerwickGfx::GWTriangleModel* landModel = nullptr;      // the loader's
  GlimmerwickGfx::GWFixedMaterial* floorMaterial = nullptr;  // "DbgLevelMat", the loader's
  GlimmerwickGfx::GWTriangleModel* pickModel = nullptr;      // "LevelCl", the loader's
  // The ambient smoke markers' effect holders, owned.
  GlimmerwickGfx::GWList levelEffects;
  // The tiles with a spawner, in grid order; their spawner records are owned.
  GlimmerwickGfx::GWList spawnerTiles;
  // Owned records, found by number.
  GlimmerwickGfx::GWList objectives;
  GlimmerwickGfx::GWList spawnEvents;
  // The dressing stations' props and their pulse animations, each held with a reference.
  std::vector<GlimmerwickGfx::GWNode*> firstAidProps;
  std::vector<GlimmerwickGfx::GWAnimationSet*> firstAidAnimations;

  // --- What the units and the interface use of the battle. The clock is the section's
  // frame clock. ---
  uint8_t sideToMove = 0;  // 0 the players, 1 the enemies
  uint8_t battleActive = 0;
  // Set for the frame by each squad member that moves or attacks.
  uint8_t playersBusy = 0;
  GlimmerwickGfx::GWCamera* camera = nullptr;       // made the renderer's camera before an attack resolves
  GlimmerwickGfx::GWNode* cameraFollow = nullptr;   // the node the camera follows, if any
  Character* refocusUnit = nullptr;                 // focused again when its action ends
  float zoomTarget = 0.0f;
  float zoomDefault = 0.0f;
  float shakeTime = 0.0f;  // seconds of camera shake left
  float cameraScrollSpeed = 0.0f;

 private:
  // Drops what points into the tile array before it goes: spawners, area and spawn tiles.
  void ForgetTiles();
  // No tiles, and a grid of no size.
  void DropGrid();
};

}  // namespace Vulmoth
