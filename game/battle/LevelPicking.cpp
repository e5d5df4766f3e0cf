// What lies under the pointer on the battlefield, found by colour: the units are drawn flat
// in their pick colours (red 16 the squad's, red 32 the enemies'), the tiles in the colour
// (0, x, y) of the pick mesh, into the small box around the pointer that is read back.
#include "engine/gfx/GWBaseRenderer.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWEntity.h"
#include "engine/gfx/GWScene.h"
#include "engine/gfx/GWTriangleModel.h"
#include "game/battle/Level.h"
#include "game/units/Character.h"

namespace Vulmoth {
using namespace GlimmerwickGfx;

namespace {
constexpr uint8_t kSquadRed = 16;
constexpr uint8_t kEnemyRed = 32;
// The pixel of the block that decides the tile: column 1 of row 6, rows as read back.
constexpr int kSampleColumn = 1;
constexpr int kSampleRow = 6;

bool AnyRed(const uint8_t* block, uint8_t red) {
  for (int i = 0; i < GWBaseRenderer::kPickSize * GWBaseRenderer::kPickSize; ++i)
    if (block[4 * i] == red) return true;
  return false;
}

bool Pickable(const Character* unit, bool any) {
  if (!unit || !unit->rootModel || !unit->bodyModel || unit->currentAction) return false;
  const uint8_t* c = unit->bodyModel->pickColour;
  if (!(c[0] | c[1] | c[2]) || !GWEntity::IsPicked(unit->bodyModel)) return false;
  const bool alive = unit->HP > unit->MinHP;
  if (!Character::IsPlayerSide(unit)) return alive;
  if (any && !(unit->flags & Character::kFlagOutOfPlay)) return true;
  constexpr uint32_t kCannotAct = Character::kFlagPanic | Character::kFlagAtObjective |
                                  Character::kFlagIncapacitated | Character::kFlagTurnDone;
  return alive && !(unit->flags & kCannotAct);
}

// A picking pass at the pointer seen through the battle's camera, which the renderer
// keeps as its current one (as the frame does).
class PickPass {
 public:
  PickPass(GWBaseRenderer* r, GWCamera* camera, const float pointer[2]) : r_(r) {
    if (!r_) return;
    r_->SetPicking(true);
    begun_ = r_->BeginPick(pointer[0], pointer[1]);
    if (!begun_) return;
    if (camera) r_->currentCamera = camera;
    r_->Begin3D();
  }
  ~PickPass() {
    if (!r_) return;
    if (begun_) {
      r_->ReadPickPixels();
      r_->EndPick();
    }
    r_->SetPicking(false);
  }
  PickPass(const PickPass&) = delete;
  PickPass& operator=(const PickPass&) = delete;
  bool begun() const { return begun_; }

 private:
  GWBaseRenderer* r_;
  bool begun_ = false;
};
}  // namespace

Character* Level::UnitFromPickBlock(const uint8_t* block, bool any) const {
  const GWList* list = AnyRed(block, kSquadRed) ? &players : AnyRed(block, kEnemyRed) ? &enemies : nullptr;
  for (const GWList::Node* n = list ? list->head : nullptr; n; n = n->next) {
    auto* unit = static_cast<Character*>(n->element);
    if (Pickable(unit, any)) return unit;
  }
  return nullptr;
}

LevelTile* Level::TileFromPickBlock(const uint8_t* block) const {
  const uint8_t* p = block + 4 * (kSampleRow * GWBaseRenderer::kPickSize + kSampleColumn);
  // The pass clears to (0, 0, 0, 0) and tile (0, 0) is drawn as (0, 0, 0, 255): only the
  // alpha byte tells a drawn pixel from the cleared ones.
  if (p[3] == 0) return nullptr;
  return grid.GetTile(p[1], p[2]);
}

Character* Level::PickCharacterUnderCursor(bool any) {
  GWBaseRenderer* r = GWBaseRenderer::Active();
  {
    PickPass pass(r, scene.camera ? scene.camera : camera, pointerPosition);
    if (!pass.begun()) return nullptr;
    scene.Render();
  }
  return UnitFromPickBlock(r->pickBuffer, any);
}

LevelTile* Level::PickTileUnderCursor() {
  GWBaseRenderer* r = GWBaseRenderer::Active();
  if (!pickModel) return nullptr;
  {
    PickPass pass(r, scene.camera ? scene.camera : camera, pointerPosition);
    if (!pass.begun()) return nullptr;
    GWScene::DrawModel(pickModel);
  }
  return TileFromPickBlock(r->pickBuffer);
}

}  // namespace Vulmoth
