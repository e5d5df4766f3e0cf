// The battle's frame: Tick (the level-start save, the rock falls of the collapsing
// tunnel, the turn controller, the interface), Render (dressing-station props, the carrier
// pigeon's flight, the camera, the scene, the 2D nodes, the interface) and Update, where
// the player's input reaches the battlefield once the interface has had it: the zoom, the
// pan, a click on a unit or a tile with the two-click move, and the secondary click's
// item and attack targeting.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/framework/GWGameApp.h"
#include "engine/framework/GWRand.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWDummy.h"
#include "engine/gfx/GWParticleManager.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTriangleModel.h"
#include "engine/gfx/GWTypeId.h"
#include "game/battle/Level.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/battle/Objective.h"
#include "game/shell/SaveFiles.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Character.h"
#include "game/units/Equipment.h"

namespace Vulmoth {
using GlimmerwickFramework::GWGameApp;
using GlimmerwickFramework::GWRand;
using namespace GlimmerwickGfx;

namespace {
constexpr uint32_t kTutorialLevel = 1;
constexpr uint32_t kRockfallLevel = 6;
constexpr uint32_t kRockfallObjective = 2;
constexpr int kRockfallSound = 2;
constexpr float kRockfallShake = 2.0f;
constexpr float kFirstAidReach = 48.0f;
// Share of the remaining way the pigeon covers per second at game speed 1.
constexpr float kPigeonRate = 0.075f;
// The equipment kind that may be used on a squad member at any distance.
constexpr uint32_t kAnyDistanceKind = 9;
constexpr int kSoundTargetTaken = 3;
constexpr int kSoundTargetRefused = 4;

bool Hidden(const GWNode* node) { return node->nodeFlags & GW_NODE_HIDDEN; }

// A node and everything below it, not its later siblings.
void SetSubtreeHidden(GWNode* node, bool hidden) {
  if (!node) return;
  if (hidden) {
    node->nodeFlags |= GW_NODE_HIDDEN;
    // The node's own flag is set by hand and the recursion starts at its first child, which keeps
    // the node's siblings out of it.
    if (node->firstChild) GWNode::SetFlagsRecursive(node->firstChild, GW_NODE_HIDDEN);
  } else {
    node->nodeFlags &= ~GW_NODE_HIDDEN;
    if (node->firstChild) GWNode::ClearFlagsRecursive(node->firstChild, GW_NODE_HIDDEN);
  }
}

float Distance(const GWVector3& a, const float b[3]) {
  const float dx = a.x - b[0], dy = a.y - b[1], dz = a.z - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

GWVector3 TilePoint(const LevelTile* tile) {
  return tile ? GWVector3(tile->position[0], tile->position[1], tile->position[2]) : GWVector3();
}
}  // namespace

// The battle advances before the interface ticks, so the interface works from this frame's state.
void Level::Tick(uint32_t ticks) {
  GWGameSection::Tick(ticks);
  VulmothApp* app = App();
  if (!levelStartSaved && levelNumber != kTutorialLevel) {
    // Set whatever the write gave: a save that cannot be written is not tried each frame.
    if (app) app->SaveGame(SaveFileName(app->campaign, kSaveLevelStart));
    levelStartSaved = 1;
  }
  // 25 of 5000 remainders start a fall, about 0.5% per tick, or one in 200 ticks on average. The
  // roll is made per tick and not per second, so the frame rate changes how often rocks fall. No
  // roll is made while the camera still shakes.
  if (levelNumber == kRockfallLevel && currentObjective && currentObjective->index == kRockfallObjective &&
      !(shakeTime > 0.0f) && GWRand() % 5000 < 25)
    StartRockfall();
  UpdateBattle(frameClock);
  if (hud) hud->Tick(ticks);
}

// The sound comes first and does not depend on the dummy. Without the dummy there is neither
// effect nor shake.
void Level::StartRockfall() {
  PlaySoundIfIdle(kRockfallSound, false);
  auto* dummy = dynamic_cast<GWNode*>(loader.FindAsset(GW_TYPE_DUMMY, "L3_rockfall"));
  if (!dummy) return;
  dummy->UpdateWorldTransform(nullptr);
  GWParticleManager* particles = GWParticleManager::Instance();
  GWEffectTableEntry* table = rockfallEffect.GetTable();
  particles->StartEffectTable(dummy, table, this);
  particles->ClearEffectTable(table);
  particles->RestartEffectTable(table);
  StartCameraShake(kRockfallShake);
}

void Level::Render() {
  // A pause stops the pigeon only through this zero step; the camera, scene and interface are
  // still drawn.
  const float dt = frameClock.paused ? 0.0f : frameClock.frameSeconds;
  ShowFirstAidProps();
  if (pigeonDummy && !Hidden(pigeonDummy)) {
    // Each frame covers the fraction k of what is left, so the flight slows as it nears its goal.
    // At game speed 1 and a frame of 0.04 s, k is 0.003: with 200 units to go the pigeon moves
    // 0.6. Elements 12 to 14 are the local matrix's translation, so the destination must be in the
    // space of the dummy's parent.
    const float k = GameSettings::gameSpeed * kPigeonRate * dt;
    GWMatrix44& m = pigeonDummy->GetLocalMatrixForWrite();
    m.m[12] += (pigeonDestination.x - m.m[12]) * k;
    m.m[13] += (pigeonDestination.y - m.m[13]) * k;
    m.m[14] += (pigeonDestination.z - m.m[14]) * k;
  }
  UpdateCamera();
  GWRenderer* r = GWRenderer::Instance();
  r->UpdateCamera();
  if (scene.camera) {
    // The renderer keeps the battle's camera: the interface places its labels and markers
    // through it. The Level takes it back when it goes.
    r->currentCamera = scene.camera;
    // The scene is updated as well as drawn inside this test, so a frame in which Begin3D fails
    // does not advance it. The camera's animation is applied first, for the same moment.
    if (r->Begin3D()) {
      scene.camera->ApplyAnimation(frameClock.now, false);
      scene.Update(&frameClock);
      scene.Render();
    }
  }
  const uint32_t sprites = loader.GetCount(GW_TYPE_SPRITE_2D);
  if (sprites) {
    std::vector<GWNode*> nodes;
    nodes.reserve(sprites);
    for (uint32_t i = 0; i < sprites; ++i)
      if (GWNode* n = GWNode::AsNode(loader.GetAsset(GW_TYPE_SPRITE_2D, i))) nodes.push_back(n);
    // The stable sort keeps sprites of equal draw order in the loader's order, so overlapping ones
    // do not swap from frame to frame.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const GWNode* a, const GWNode* b) { return GWSprite2D::DrawOrderLess(a, b); });
    if (!nodes.empty())
      r->Draw2DNodes(frameClock.now, nodes.data(), static_cast<uint32_t>(nodes.size()), false);
  }
  if (hud) hud->Render();
}

// Everything is hidden first and then revealed unit by unit. Done in one pass, a later unit out of
// reach would hide what an earlier one had shown. The distance counts height: offsets of 30 and 36
// give about 46.9 and show the prop, but a further 18 in height gives about 50.2 and does not.
void Level::ShowFirstAidProps() {
  for (GWNode* prop : firstAidProps) SetSubtreeHidden(prop, true);
  for (const GWList::Node* n = players.head; n; n = n->next) {
    const auto* unit = static_cast<const Character*>(n->element);
    if (!unit || !unit->tile || !(unit->tile->flags & kTileDressingStation)) continue;
    for (GWNode* prop : firstAidProps)
      if (prop && Distance(prop->worldMatrix.GetTranslation(), unit->tile->position) <= kFirstAidReach)
        SetSubtreeHidden(prop, false);
  }
}

// The pending tile in firstClickedTile is not touched here; callers that drop the move must clear
// it themselves.
void Level::HideRouteAndMarkers() {
  if (routeModel) routeModel->nodeFlags |= GW_NODE_HIDDEN;
  if (hud) hud->ShowMoveCostMarker(GWVector3(), false);
}

void Level::SelectAndFocus(Character* unit) {
  FocusCameraOnCharacter(unit, false);
  if (hud) hud->SelectCharacter(unit, false);
}

// Forgets the half-made move before the selection changes, so the first click made for one unit
// cannot count for the next. After a requeue the focus goes to whichever unit is then active,
// which is asked for anew; otherwise the unit is only looked at and the turn order stays.
void Level::ChangeSelection(Character* unit, bool requeue) {
  firstClickedTile = nullptr;
  HideRouteAndMarkers();
  if (requeue) {
    RequeueCharacter(unit);
    ResetCameraZoom();
    SelectAndFocus(GetActiveCharacter());
    return;
  }
  ResetCameraZoom();
  SelectAndFocus(unit);
}

// Offers input to the interface first and to the battlefield only if it was not taken, so a click
// on a button does not also order a move. With no pointer event and no keys it returns true at
// once, without rebuilding the view matrix.
bool Level::Update() {
  GWGameApp* app = GWGameApp::Get();
  if (!app) return false;
  using namespace GlimmerwickFramework;
  if (app->pointerPhase == GW_POINTER_IDLE && app->keyCount == 0) return true;
  bool handled = false;
  bool hudTook = false;
  // Keys reach the interface even while the pointer rests: Escape opens the pause menu at
  // once instead of waiting for the next click (and taking it).
  if (hud && (app->pointerPhase != GW_POINTER_IDLE || app->keyCount > 0)) hudTook = hud->Update();
  handled = hudTook;
  // The battlefield listens only on side 0's turn, with no cut scene or pause, and with the
  // interface in no special mode.
  const bool battlefield = IsActive() && sideToMove == 0 && !runningCutScene && !hudTook &&
                           !frameClock.paused && (!hud || hud->mode == LevelCharacterHUD::kModeNone);
  if (battlefield) {
    pointerPosition[0] = app->pointerEvent.x;
    pointerPosition[1] = app->pointerEvent.y;
    switch (app->pointerPhase) {
      case GW_POINTER_WHEEL:
        ZoomCameraStep(app->pointerEvent.wheelSteps);
        handled = true;
        break;
      case GW_POINTER_DRAG: {
        const Character* active = GetActiveCharacter();
        // While the active unit is acting, the drag is swallowed instead of panning the camera.
        if (active && active->currentAction) {
          handled = true;
        } else {
          // Not handled: the drag goes on in the next frame.
          PanCameraByDrag();
        }
        break;
      }
      case GW_POINTER_CLICK:
        handled = app->pointerEvent.button >= 2 ? OnUnitSecondaryClicked(PickCharacterUnderCursor(true))
                                                : OnUnitClicked(PickCharacterUnderCursor(false));
        break;
      default:
        break;
    }
  }
  // Resetting the phase keeps the same click from being acted on again in the next frame. A pan
  // leaves it alone, which is what lets the drag continue.
  if (handled) {
    app->pointerPhase = GW_POINTER_IDLE;
    app->keyWritePosition = 0;
  }
  if (camera) GWCamera::UpdateViewMatrix(camera);
  return handled;
}

// Returns whether the click is used up. With no unit under the cursor, the click is treated as one
// on a tile.
bool Level::OnUnitClicked(Character* unit) {
  if (!unit) return OnTileClicked();
  Character* active = GetActiveCharacter();
  if (!active || active->currentAction) return false;
  // When the active unit is not of the player's side, the clicked unit is requeued whichever side
  // it is on, and the camera is not moved to it.
  if (!Character::IsPlayerSide(active)) {
    firstClickedTile = nullptr;
    HideRouteAndMarkers();
    RequeueCharacter(unit);
    ResetCameraZoom();
    return true;
  }
  if (unit == active) {
    // The tile is handled before SelectAndFocus, while the selection is still the one the player
    // clicked with. The tile is picked separately, so it need not be the one the unit stands on.
    const bool handled = hud && unit == hud->selectedUnit ? OnTileClicked() : false;
    SelectAndFocus(unit);
    return handled;
  }
  ChangeSelection(unit, Character::IsPlayerSide(unit));
  return true;
}

// Every path returns true, so a secondary click is used up even when it does nothing.
bool Level::OnUnitSecondaryClicked(Character* unit) {
  Character* active = GetActiveCharacter();
  Character* selected = hud ? hud->selectedUnit : nullptr;
  // A selected unit can only have come from the hud, so past this line the hud is known to exist.
  if (!selected || !Character::IsPlayerSide(selected) || !active || active->currentAction) return true;
  if (!unit || unit == active || unit == selected) return true;
  if (Character::IsPlayerSide(unit)) {
    // The mask keeps the index at 0 or 1.
    const Equipment* item = active->equipment[active->currentEquipment & 1];
    if ((item && item->kind == kAnyDistanceKind) || Character::TileDistance(active, unit) == 1) {
      hud->SetMode(LevelCharacterHUD::kModeItem, nullptr, unit);
      HideRouteAndMarkers();
    }
    return true;
  }
  // The target list is refreshed before it is searched, since units may have moved since it was
  // last built.
  Character::UpdateVisibleTargets(active);
  VisibleTarget entry;
  // The entry is read only after a successful find. A target that is seen but out of range gets
  // the same refusal sound as one not seen.
  if (Character::FindVisibleTarget(active, unit, &entry) && entry.inRange) {
    if (App()) App()->PlaySound(kSoundTargetTaken);
    hud->SetMode(LevelCharacterHUD::kModeAttack, nullptr, unit);
    HideRouteAndMarkers();
  } else if (App()) {
    App()->PlaySound(kSoundTargetRefused);
  }
  return true;
}

// Checks for a running action before picking, so no pick is made for a click that would be
// ignored. The overload repeats the check for callers that bring their own tile.
bool Level::OnTileClicked() {
  const Character* active = GetActiveCharacter();
  if (active && active->currentAction) return false;
  return OnTileClicked(PickTileUnderCursor());
}

// On a free tile the first click previews and the second click on the same tile orders the move; a
// click on another free tile starts over with that one. An occupied tile changes the selection
// instead.
bool Level::OnTileClicked(LevelTile* tile) {
  Character* active = GetActiveCharacter();
  if (active && active->currentAction) return false;
  Character* selected = hud ? hud->selectedUnit : nullptr;
  if (selected && Character::IsPlayerSide(selected) && !selected->currentAction) {
    if (!tile) return false;
    if (!tile->occupant) {
      if (tile == firstClickedTile) {
        selected->MoveTo(tile, Character::GetAP(selected), 0.0f);
        firstClickedTile = nullptr;
        HideRouteAndMarkers();
        return true;
      }
      firstClickedTile = tile;
      if (!selected->tile) return true;
      // The path ends where the action points run out, so this may be a nearer tile than the one
      // clicked; the cost marker stands here.
      LevelTile* last = nullptr;
      if (!grid.BuildMovePath(selected, Character::GetAP(selected), 0.0f, selected->tile->x,
                              selected->tile->y, tile->x, tile->y, last))
        return true;
      if (last && last != selected->tile) {
        BuildRouteMesh(grid);
        const bool shown = routeModel && !Hidden(routeModel);
        if (hud) hud->ShowMoveCostMarker(TilePoint(last), shown);
        if (shown) routeModel->nodeFlags &= ~GW_NODE_HIDDEN;
      } else {
        HideRouteAndMarkers();
      }
      return true;
    }
  }
  // Reached for an occupied tile, and also for any click made without an idle squad member
  // selected; in that case a free tile does nothing.
  if (!tile || !tile->occupant) return false;
  Character* occupant = tile->occupant;
  if (Character::IsPlayerSide(occupant) && occupant == active) {
    SelectAndFocus(occupant);
    return false;
  }
  ChangeSelection(occupant, Character::IsPlayerSide(occupant));
  return false;
}

}  // namespace Vulmoth
