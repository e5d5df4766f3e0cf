// The battle section's Load: the in-battle texts and sounds, the graphics every battle
// shares, then what the level file names (track, ambient light, graphics, land model,
// grid, slot restrictions, animations, scene), the statistics and item templates, the
// camera, the pigeon, the route and area meshes, the selection rings, the interface and
// the floor; last the mission, unless a saved battle is being resumed.
#include <cmath>
#include <limits>

#include "engine/framework/GWAudio.h"
#include "engine/framework/GWFileDatabase.h"
#include "engine/framework/GWJson.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/GWAnimation.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWAnimationSetData.h"
#include "engine/gfx/GWBaseRenderer.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWParticleManager.h"
#include "engine/gfx/GWTexture.h"
#include "engine/gfx/GWTriangleMesh.h"
#include "engine/gfx/GWTriangleModel.h"
#include "engine/gfx/GWTypeId.h"
#include "engine/platform/GWMessageBox.h"
#include "game/battle/Level.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/battle/LevelFile.h"
#include "game/frontend/FrontEnd.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Character.h"

namespace Vulmoth {
using GlimmerwickFramework::GWAudio;
using GlimmerwickFramework::GWFileDatabase;
using GlimmerwickFramework::GWJson;
using GlimmerwickFramework::GWTextDatabase;
using namespace GlimmerwickGfx;

namespace {
// The effect slots in the order Load fills them (slot 2 only on level 6).
const int kSoundLoadOrder[] = {29, 18, 2,  1,  26, 11, 12, 13, 14, 15, 16, 17, 22, 9,  21, 19, 20, 5,  6,  3, 4,
                               7,  8,  10, 28, 35, 34, 32, 33, 30, 31, 36, 37, 39, 40, 38, 41, 42, 27, 25, 23};
constexpr int kRockFallSlot = 2;
constexpr uint32_t kRouteTextureId = 318;
constexpr uint32_t kAreaTextureId = 251;
// Taken off every side of the bounds when the level brings its own camera: land from 0 to 500
// leaves the camera 20 to 480.
constexpr float kBoundsInset = 20.0f;
constexpr float kLandTop = 300.0f;
constexpr float kLargest = std::numeric_limits<float>::max();

const std::string& FileName(uint32_t id) { return GWFileDatabase::GetString(id, GWFileDatabase::GetInstance()); }

// The file a key of the file-name table names ("*ERROR*" for a key it lacks).
const std::string& FileNamed(const std::string& key) {
  // Two steps: the key gives an id, and the id gives the file name, both from the file-name table.
  return FileName(static_cast<uint32_t>(GWTextDatabase::FindId(key, GWFileDatabase::GetInstance())));
}

// The asset files of an "Item %d" list, by their keys in the file-name table.
void LoadAssetList(const Json::Value& below, AssetLoaderClass& loader) {
  for (const std::string& key : NumberedStrings(below, "Item ", 0, std::numeric_limits<int>::max()))
    AssetFileChunkFile::LoadAsset(GWBaseRenderer::Active(), FileNamed(key).c_str(), &loader);
}

// Null both when the loader has no such asset and when the asset is of another class, so callers
// need only one test.
template <class T>
T* FindNamed(AssetLoaderClass& loader, uint32_t typeId, const std::string& name) {
  return dynamic_cast<T*>(loader.FindNamedAsset(typeId, name.c_str()));
}

GWVector3 WorldPosition(GWNode* node) {
  // The translation is read from the world matrix, which may be out of date until this has run.
  node->UpdateWorldTransform(nullptr);
  return node->worldMatrix.GetTranslation();
}
}  // namespace

// Only a missing level file or grid ends the load early, through FailLoad; other parts that are
// absent are skipped. The steps lean on each other: assets are loaded before they are looked up by
// name, the land model before the grid, the grid before the slot restrictions, and the bounds
// before the camera.
void Level::Load() {
  VulmothApp* app = App();
  // 1. The loading screen's time is not the battle's: the interface resumes the clock.
  if (app) app->currentLevel = this;
  if (!frameClock.paused) frameClock.Pause();
  // Without an application the section falls back on its own level number.
  const uint32_t levelId = app ? app->levelId : levelNumber;

  // 2.
  GWTextDatabase* texts = GWTextDatabase::GetInstance();
  texts->ClearTable(0);
  texts->ClearTable(5);
  texts->ClearTable(1);
  GWTextDatabase::Load(5, texts, "Qra_Marrowfen_click_ingame.tdb");
  GWTextDatabase::Load(1, texts, "Qra_Marrowfen_ingame.tdb");

  // 3.
  GWAudio* audio = GWAudio::GetInstance();
  for (int slot : kSoundLoadOrder) {
    if (slot == kRockFallSlot && levelId != kRockFallLevel) continue;
    // Filled slots are left alone, so running Load again does not load a sound twice.
    if (!sounds[slot]) sounds[slot] = audio->LoadSound(FileName(static_cast<uint32_t>(SoundFileId(slot))));
  }

  // 4.
  std::snprintf(loader.name, sizeof loader.name, "%s", "Level");

  // 5.
  {
    GWJson rules;
    Json::Value shared;
    // A missing shared file or member is not an error; the level goes on with its own graphics.
    if (rules.Load("LevelGeneral.json") && FindLevelObject(rules.root, "General Level Gfx", shared))
      LoadAssetList(shared, loader);
  }

  // 6. Without its level file, or its grid, there is no battle to play.
  GWJson file;
  const std::string levelFile = app ? app->levelFile : std::string();
  if (!file.Load(levelFile)) {
    FailLoad();
    return;
  }
  const Json::Value& root = file.root;
  Json::Value section;

  // 7.
  std::string track;
  // The track is opened as a stream, unlike the effects above, and a track already present is
  // kept.
  if (FindLevelObject(root, "Audio Background", section) && FindLevelString(section, "Audio1", track) &&
      !sounds[kBackgroundTrack])
    sounds[kBackgroundTrack] = audio->LoadStream(FileNamed(track));

  // 8.
  if (FindLevelObject(root, "Ambient Lighting", section)) {
    const char* keys[3] = {"R", "G", "B"};
    for (int i = 0; i < 3; ++i) {
      int32_t value = 0;
      // A missing colour key leaves that channel as it was. Only the low byte is used, so 255
      // stays 255 but 256 becomes 0.
      if (FindLevelInt(section, keys[i], value)) ambient[i] = static_cast<uint8_t>(value & 0xFF);
    }
  }

  // 9.
  if (FindLevelObject(root, "Level Gfx", section)) LoadAssetList(section, loader);

  // 10.
  std::string land, gridName;
  if (FindLevelObject(root, "Level Info", section)) {
    // Must stand after the level's graphics are loaded, or the name would not be found, and before
    // LoadLevelData, which makes a floor of its own when landModel is null.
    if (FindLevelString(section, "Land Mesh", land)) landModel = FindNamed<GWTriangleModel>(loader, GW_TYPE_TRIANGLE_MODEL, land);
    FindLevelString(section, "Level Binary", gridName);
  }
  // From here on the tiles exist; the slot restrictions below index them without checking.
  if (gridName.empty() || !LoadLevelData(gridName.c_str())) {
    GlimmerwickPlatform::GWMessageBox("The level's grid \"" + gridName + "\" of \"" + levelFile + "\" could not be read.",
                                      "Error", GlimmerwickPlatform::GWMessageIcon::Error);
    FailLoad();
    return;
  }

  // 11.
  if (FindLevelObject(root, "Level Data", section)) {
    const std::vector<std::string> slots =
        NumberedStrings(section, "Player Slot ", 1, std::numeric_limits<int>::max());
    for (size_t i = 0; i < slots.size(); ++i) {
      // The list is asked for from number 1, so entry 0 belongs to slot 1.
      const uint32_t n = static_cast<uint32_t>(i + 1);
      const uint8_t type = Character::GetTypeByName(slots[i].c_str());
      // Compares the low byte only and stops at the first match, so a second tile with the same
      // slot number stays unrestricted.
      for (int32_t t = 0; t < grid.count; ++t)
        if (tiles[t].playerSlot && (tiles[t].playerSlot & 0xFF) == n) {
          // Slot 2 kept for unit type 4 becomes 0x0402. With a high byte other than 0,
          // FindFirstFreeSlotTile no longer offers the tile; a type of 0 leaves it open to any
          // squad member.
          tiles[t].playerSlot = static_cast<uint16_t>((n & 0xFF) | (type << 8));
          break;
        }
    }
  }

  // 12.
  if (FindLevelObject(root, "Level Animations", section)) {
    for (const std::string& name : NumberedStrings(section, "Item ", 0, std::numeric_limits<int>::max())) {
      auto* set = FindNamed<GWAnimationSet>(loader, GW_TYPE_ANIMATION_SET, name);
      if (!set) continue;
      // Each entry names its own target by type and name, so one set can drive several objects. An
      // entry whose target is not loaded is skipped, and the set plays for the rest.
      for (uint32_t e = 0; e < set->GetEntryCount(); ++e) {
        GWAnimationSetData* entry = set->GetEntry(e);
        if (!entry) continue;
        GWRef* target = loader.FindNamedAsset(entry->targetTypeId, entry->name);
        if (!target) continue;
        if (GWNode* node = GWNode::AsNode(target)) levelAnimationNodes.push_back(node);
        set->Bind(target, 1.0f);
      }
      levelAnimations.push_back(set);
      for (uint32_t& counter : set->eventCounters) counter = 0;
      set->Play(0, GW_PLAY_LOOP, 1.0f, nullptr, -1);
    }
  }

  // 13.
  if (FindLevelObject(root, "Level Scene", section))
    for (const std::string& name : NumberedStrings(section, "Item ", 0, std::numeric_limits<int>::max()))
      if (auto* model = FindNamed<GWTriangleModel>(loader, GW_TYPE_TRIANGLE_MODEL, name)) scene.AddNodeTree(model);

  // 14.
  Character::LoadStatTables();
  LoadItemTemplates();

  // 15.
  if (!pickModel)
    pickModel = dynamic_cast<GWTriangleModel*>(loader.CreateAsset("LevelCl", GW_TYPE_TRIANGLE_MODEL, false, nullptr));
  if (pickModel) {
    pickModel->entityFlags |= GW_ENTITY_PICKABLE;
    for (uint8_t& c : pickModel->pickColour) c = 0;
  }

  // 16.
  boundsMin = GWVector3(kLargest, kLargest, kLargest);
  boundsMax = GWVector3(-kLargest, -kLargest, -kLargest);
  if (landModel) {
    // Gives the land's own box a fixed height range, 0 to 300, before the bounds are gathered from
    // it.
    landModel->boxMinimum.z = 0.0f;
    landModel->boxMaximum.z = kLandTop;
    landModel->UpdateWorldTransform(nullptr);
    GWTriangleModel::AccumulateBounds(landModel, boundsMin, boundsMax, true);
  }

  // 17.
  SetUpCamera();

  // 18.
  pigeonDummy = GWNode::AsNode(loader.CreateAsset("PigeonDummy", GW_TYPE_DUMMY, false, nullptr));
  pigeonModel = FindNamed<GWTriangleModel>(loader, GW_TYPE_TRIANGLE_MODEL, "pigeon");
  pigeonFlap = FindNamed<GWAnimationSet>(loader, GW_TYPE_ANIMATION_SET, "pigeon_flap");
  if (pigeonDummy) {
    // The skeleton is hung under the dummy, so placing the dummy moves the bird with it.
    if (pigeonModel && pigeonModel->mesh)
      if (GWNode* skeleton = pigeonModel->mesh->SkeletonRoot()) GWRef::AddChild(pigeonDummy, skeleton);
    // Has to follow the line that attaches the skeleton, or the flag would not reach it.
    GWNode::SetFlagsRecursive(pigeonDummy, GW_NODE_HIDDEN);
    pigeonDummy->UpdateWorldTransform(nullptr);
  }

  // 19.
  for (GWTriangleModel** model : {&routeModel, &objectiveModel}) {
    // The loop runs over the addresses of the members, so it can fill them in place and tell by
    // address which name to use.
    if (!*model)
      *model = dynamic_cast<GWTriangleModel*>(
          loader.CreateAsset(model == &routeModel ? "RouteMod" : "ObjMod", GW_TYPE_TRIANGLE_MODEL, false, nullptr));
    if (!*model) continue;
    (*model)->nodeFlags |= GW_NODE_HIDDEN;
    scene.AddNodeTree(*model);
  }

  // 20.
  for (GWTriangleModel** ring : {&selectRing, &selectRingMonster}) {
    // A ring that is already there skips all the rest, so its reference is taken and it joins the
    // scene only once.
    if (*ring) continue;
    *ring = FindNamed<GWTriangleModel>(loader, GW_TYPE_TRIANGLE_MODEL,
                                       ring == &selectRing ? "character_select" : "character_select_monster");
    if (!*ring) continue;
    (*ring)->AddRef();
    GWNode::SetPosition(*ring, 0.0f, 0.0f, 0.0f);
    (*ring)->nodeFlags |= GW_NODE_HIDDEN;
    scene.AddNodeTree(*ring);
  }

  // 21.
  routeTexture = dynamic_cast<GWTexture*>(
      loader.CreateAsset(FileName(kRouteTextureId).c_str(), GW_TYPE_TEXTURE, false, nullptr));
  objectiveTexture =
      dynamic_cast<GWTexture*>(loader.CreateAsset(FileName(kAreaTextureId).c_str(), GW_TYPE_TEXTURE, false, nullptr));

  // 22.
  if (hud) hud->Load();

  // 23.
  BuildFloor();
  // Gathered a second time because BuildFloor comes after the first pass. SetUpCamera has run by
  // now, so the limits it gave the camera do not follow this result.
  if (landModel) GWTriangleModel::AccumulateBounds(landModel, boundsMin, boundsMax, true);

  // The section is loaded: the application does not call Load again.
  flags |= kFlagLoaded;

  // 24.
  if (!app || !app->pendingLoad) LoadMission();

  // 25.
  GWParticleManager::Instance()->clockSpeed = GameSettings::gameSpeed;
}

// Prefers a camera that came with the level's graphics and loads the common camera file only when
// there is none. It needs the bounds of step 16, and with no camera at all it returns before
// scene.camera is set.
void Level::SetUpCamera() {
  camera = FindNamed<GWCamera>(loader, GW_TYPE_CAMERA, "Game_Camera");
  // Noted before the fallback, so it stays false for the common camera, whose bounds are then not
  // inset.
  const bool ownCamera = camera != nullptr;
  if (!camera) {
    AssetFileChunkFile::LoadAsset(GWBaseRenderer::Active(), "camera_file.gfxMob", &loader);
    camera = FindNamed<GWCamera>(loader, GW_TYPE_CAMERA, "Game_Camera");
  }
  if (ownCamera) {
    boundsMin = GWVector3(boundsMin.x + kBoundsInset, boundsMin.y + kBoundsInset, boundsMin.z + kBoundsInset);
    boundsMax = GWVector3(boundsMax.x - kBoundsInset, boundsMax.y - kBoundsInset, boundsMax.z - kBoundsInset);
    cameraLimited = 1;
    camera->distance = 0.0f;
    camera->boxMinimum = boundsMin;
    camera->boxMaximum = boundsMax;
  }
  if (!camera) return;
  GWCamera::SetProjectionType(camera, GW_PROJECTION_PERSPECTIVE);
  if (GWBaseRenderer* renderer = GWBaseRenderer::Active()) {
    const uint32_t w = renderer->viewportWidth, h = renderer->viewportHeight;
    // A viewport of height 0 counts as square; 1920 by 1080 gives about 1.78.
    const float aspect = h ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
    if (camera->aspect != aspect) camera->aspect = aspect;
  }
  // Uses the aspect set just above: the tangent of half the loaded angle times the aspect, turned
  // back into an angle. 60 degrees at 16:9 gives about 45.7. The zoom values below all start from
  // this result.
  float fov = std::atan(std::tan(camera->FieldOfView() * 0.5f) * camera->aspect);
  camera->SetFieldOfView(fov);
  if (camera->nearPlane != 1.0f) camera->nearPlane = 1.0f;
  if (camera->farPlane != 2000.0f) camera->farPlane = 2000.0f;
  // Comes after the angle, aspect and both planes are set, since the projection is built from
  // them.
  camera->UpdateProjection();
  fieldOfView[0] = fov;
  fieldOfView[1] = fov * 0.5f;
  fieldOfView[2] = fov;
  zoom = zoomDefault = zoomTarget = fov;
  // Half the starting angle: 0.8 radians would give a minimum of 0.4.
  zoomMinimum = fov * 0.5f;
  // Without its target dummy the camera keeps the view it was loaded with.
  if (auto* target = FindNamed<GWNode>(loader, GW_TYPE_DUMMY, "Game_Camera.Target")) {
    const GWVector3 aim = WorldPosition(target);
    // Eye, distance, zoom and aim as the level camera starts from them.
    InitCameraState(camera, aim);
    // Must follow InitCameraState, which sets the distance copied here.
    zoomLimit = cameraDistance;
    // This is where the common camera gets its limits; the level's own camera already has the same
    // ones.
    cameraLimited = 1;
    camera->boxMinimum = boundsMin;
    camera->boxMaximum = boundsMax;
  }
  GWCamera::UpdateViewMatrix(camera);
  scene.camera = camera;
}

// Clears the loaded flag in every case, but changes section only when this one is current. Load
// returns straight after calling it, so no later step runs on a half-loaded level.
void Level::FailLoad() {
  flags &= ~kFlagLoaded;
  // Run as the current section (not behind a loading screen, which goes back by itself):
  // the way on is the main menu.
  GlimmerwickFramework::GWGameApp* app = GlimmerwickFramework::GWGameApp::Get();
  if (app && app->currentSection == this) app->ChangeSection(new FrontEnd(), true);
}

}  // namespace Vulmoth
