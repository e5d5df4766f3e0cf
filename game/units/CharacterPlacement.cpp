// A unit put on a tile of the grid, and turned to face a point.
#include <cmath>

#include "engine/gfx/GWNode.h"
#include "engine/gfx/GWTriangleMesh.h"
#include "engine/gfx/GWTriangleModel.h"
#include "game/battle/LevelGrid.h"
#include "game/shell/VulmothApp.h"
#include "game/units/BattleContext.h"
#include "game/units/Character.h"

namespace Vulmoth {
using namespace GlimmerwickGfx;

namespace {
// Does nothing unless both a model and a colour are given, so a unit placed without a colour keeps
// its models' entity flags as they were.
void GivePickColour(GWNode* model, const uint8_t* colour) {
  if (!model || !colour) return;
  model->entityFlags |= GW_ENTITY_PICKABLE;
  for (int i = 0; i < 3; ++i) model->pickColour[i] = colour[i];
}

// A null node, or one that is not a triangle model, gives null, so callers test the result before
// using it.
GWTriangleModel* AsModel(GWNode* node) { return dynamic_cast<GWTriangleModel*>(node); }
}  // namespace

void Character::PlaceOnTile(Character* unit, LevelTile* tile, const uint8_t* pickColour) {
  if (!unit) return;
  // The old tile is released before the new one is claimed. In the other order, placing a unit
  // again on its own tile would leave that tile without an occupant.
  if (unit->tile) unit->tile->occupant = nullptr;
  unit->tile = tile;
  if (tile) tile->occupant = unit;
  if (App() && unit->unitTypeId >= 0 && unit->unitTypeId < EncounteredTypes::kCount)
    App()->encounteredTypes.met[unit->unitTypeId] = 1;

  GWNode* root = unit->rootModel;
  if (root) {
    if (tile) GWNode::SetPosition(root, tile->position[0], tile->position[1], tile->position[2]);
    root->UpdateWorldTransform(nullptr);
    // The root is culled by the box of what it shows.
    GWTriangleModel* rootModel = AsModel(root);
    // The head's box wins over the body's; a unit with neither model leaves the root's box alone.
    GWTriangleModel* shown = AsModel(unit->headModel) ? AsModel(unit->headModel) : AsModel(unit->bodyModel);
    if (rootModel && shown) {
      rootModel->boxMinimum = shown->boxMinimum;
      rootModel->boxMaximum = shown->boxMaximum;
    }
  }
  if (GWNode* body = unit->bodyModel) {
    GWRef::AddChild(root, body);
    if (auto* model = AsModel(body))
      if (GWNode* skeleton = model->mesh ? model->mesh->SkeletonRoot() : nullptr)
        GWRef::AddChild(root, skeleton);
    GivePickColour(body, pickColour);
  }
  if (GWNode* head = unit->headModel) {
    // The head's local matrix is reset so that, once hung under the body's head bone, it carries
    // no offset from an earlier placement.
    head->GetLocalMatrixForWrite() = GWMatrix44();
    if (unit->bodyModel) GWRef::AddChild(unit->bodyModel->FindChild("BONE_head", GW_TYPE_BONE), head);
    GivePickColour(head, pickColour);
  }
  // Placement also resets the unit's condition: idle animation, full hit points and, for the
  // player's side, full sanity of 5 x POW. Moving a wounded unit through here would heal it.
  unit->PlayAnimation(BattleNow(), kAnimIdle, 1.0f, true, true, 0.0f);
  unit->HP = unit->MaxHP;
  SetSanity(unit, static_cast<uint8_t>(5 * unit->POW), false);
}

void Character::FaceTowards(Character* unit, const GWVector3& point) {
  if (!unit || !unit->tile || !unit->rootModel) return;
  const float dx = point.x - unit->tile->position[0];
  const float dy = point.y - unit->tile->position[1];
  const float length = std::sqrt(dx * dx + dy * dy);
  // A point at the tile's own centre gives no direction and would divide by zero below, so the
  // unit keeps its facing.
  if (length == 0.0f) return;
  // Yaw 0 looks along negative y: dx 0, dy -1 gives atan2(0, 1) = 0, while dx 1, dy 0 gives a
  // quarter turn. Setting both yaws together leaves no turn still to be made.
  unit->yaw = unit->targetYaw = std::atan2(dx / length, -dy / length);
  GWMatrix44 m;
  m.SetRotationZ(unit->yaw);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) m.m[4 * row + col] *= unit->Scale;
  // Set after the scaling, which touches only the upper 3x3 part, so the position itself is not
  // scaled.
  m.SetTranslation(GWVector3(unit->tile->position[0], unit->tile->position[1], unit->tile->position[2]));
  unit->rootModel->GetLocalMatrixForWrite() = m;
  unit->rootModel->UpdateWorldTransform(nullptr);
}

}  // namespace Vulmoth
