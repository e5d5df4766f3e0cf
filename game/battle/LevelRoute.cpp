// What the battle draws over its floor: the route of a planned move, one textured quad a
// tile with the running action-point cost over its first tiles, and the area of the
// current objective. Both lie in the land model's frame, so they sit where the floor is.
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWMatrix44.h"
#include "engine/gfx/GWMeshSection.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/gfx/GWTriangleMesh.h"
#include "engine/gfx/GWTriangleModel.h"
#include "game/battle/Level.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/battle/LevelMeshes.h"
#include "game/battle/Objective.h"
#include "game/units/Character.h"

namespace Vulmoth {
using namespace GlimmerwickGfx;

namespace {

// The route's and the area's quads stand a little above plain ground and follow the floor
// of trenches and raised ground.
float OverlayHeight(int32_t terrain) {
  if (terrain == kTerrainTrench) return -18.0f;
  if (terrain == kTerrainRaised) return 18.0f;
  return 1.0f;
}

// One quad a tile of side c0, centred on the tile as the land model's frame has it, in
// strip order with its texture's corners; the model takes the land model's world matrix.
bool BuildTileQuads(GWTriangleModel* model, const GWTriangleModel* land,
                    const std::vector<const LevelTile*>& tiles, float c0, GWMaterial* material) {
  const uint32_t quads = static_cast<uint32_t>(std::min<size_t>(tiles.size(), kLevelMeshMaxVertices / 4));
  if (!PrepareLevelMesh(model, 4 * quads, LevelMeshLayout::kTexcoord, material)) return false;
  GWMatrix44 toLand;
  if (land) {
    GWMatrix44::Inverse(toLand, land->worldMatrix);
    model->GetLocalMatrixForWrite() = land->worldMatrix;
  } else {
    model->GetLocalMatrixForWrite().SetIdentity();
  }
  GWVertexBuffer& vb = model->mesh->vertexBuffer;
  float* out = reinterpret_cast<float*>(vb.data);
  const float h = c0 / 2.0f;
  for (uint32_t q = 0; q < quads; ++q) {
    const LevelTile* t = tiles[q];
    float p[4];
    TransformPoint(p, GWVector3(t->position[0], t->position[1], t->position[2]), toLand);
    const float z = OverlayHeight(t->terrain);
    // Clockwise seen from above, as the renderer draws front faces.
    const float corners[4][5] = {{p[0] - h, p[1] + h, z, 0.0f, 1.0f},
                                 {p[0] + h, p[1] + h, z, 1.0f, 1.0f},
                                 {p[0] - h, p[1] - h, z, 0.0f, 0.0f},
                                 {p[0] + h, p[1] - h, z, 1.0f, 0.0f}};
    std::memcpy(out + 20 * q, corners, sizeof corners);
  }
  JoinQuadsIntoStrip(model->mesh, 4 * quads);
  model->ComputeLocalBounds();
  model->mesh->sections[0]->boundsMinimum = model->boxMinimum;
  model->mesh->sections[0]->boundsMaximum = model->boxMaximum;
  return true;
}

// The material draws the texture Load made for it (once it has one).
void UseTexture(GWFixedMaterial* material, GWTexture* texture) {
  if (material && texture && material->CurrentTexture() != texture) material->SetTexture(0, texture);
}

}  // namespace

void Level::BuildRouteMesh(LevelGrid& path) {
  GWTextPanel2D* const* markers = hud ? hud->costMarkers : nullptr;
  for (uint32_t i = 0; markers && i < kRouteMarkers; ++i)
    if (markers[i]) markers[i]->nodeFlags |= GW_NODE_HIDDEN;
  std::vector<const LevelTile*> route;
  while (path.AdvancePathCursor())
    if (const LevelTile* t = path.GetPathTile()) route.push_back(t);
  if (!routeModel) return;
  if (route.empty()) {
    routeModel->nodeFlags |= GW_NODE_HIDDEN;
    return;
  }
  routeModel->nodeFlags &= ~GW_NODE_HIDDEN;
  UseTexture(routeMaterial, routeTexture);
  BuildTileQuads(routeModel, landModel, route, MeshCellSize(cellBase), routeMaterial);

  const Character* unit = hud ? hud->selectedUnit : nullptr;
  const LevelTile* previous = unit ? unit->tile : nullptr;
  uint32_t sum = 0;
  for (size_t i = 0; i < route.size() && i < kRouteMarkers; ++i) {
    const LevelTile* t = route[i];
    sum += path.StepCost(previous, t);
    previous = t;
    routeMarkerPoints[i] = GWVector3(t->position[0], t->position[1], t->position[2]);
    GWTextPanel2D* m = markers ? markers[i] : nullptr;
    if (!m) continue;
    m->nodeFlags &= ~GW_NODE_HIDDEN;
    m->userValue = &routeMarkerPoints[i];
    char text[16];
    std::snprintf(text, sizeof text, "%u", sum);
    m->SetText(text);
  }
}

void Level::BuildAreaOverlay(Objective* objective) {
  if (!objective || !objective->areaTiles.count || !objectiveModel) return;
  std::vector<const LevelTile*> area;
  for (const GWList::Node* n = objective->areaTiles.head; n; n = n->next)
    if (n->element) area.push_back(static_cast<const LevelTile*>(n->element));
  if (!BuildTileQuads(objectiveModel, landModel, area, MeshCellSize(cellBase), objectiveMaterial)) return;
  objective->marker = objectiveModel;
  UseTexture(objectiveMaterial, objectiveTexture);
}

}  // namespace Vulmoth
