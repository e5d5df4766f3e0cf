// The application object: start-up, the frame with its cursor, names, sounds, the
// level table and the progress file.
#include "game/shell/VulmothApp.h"

#include <algorithm>

#include "engine/framework/GWAudio.h"
#include "engine/framework/GWFileDatabase.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWGameSection.h"
#include "engine/framework/GWJson.h"
#include "engine/framework/GWRand.h"
#include "engine/framework/GWSound.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/platform/GWFiles.h"
#include "game/frontend/TallowbrookSplash.h"
#include "game/shell/Databases.h"
#include "game/shell/SaveFiles.h"

namespace Vulmoth {
using namespace GlimmerwickFramework;

float GameSettings::masterVolume = 1.0f;
float GameSettings::difficultyFactor = 0.75f;
float GameSettings::DifficultyNormal = 0.75f;
float GameSettings::DifficultyHard = 1.0f;
float GameSettings::gameSpeed = 1.0f;
uint8_t GameSettings::healthBarsShown = 1;

const float UIMetrics::kStart[UIMetrics::kCount] = {1.0f, 128.0f, 128.0f, 54.0f, 32.0f, 54.0f, 54.0f};
float UIMetrics::values[UIMetrics::kCount] = {1.0f, 128.0f, 128.0f, 54.0f, 32.0f, 54.0f, 54.0f};
float& UIMetrics::uiScale = UIMetrics::values[0];
float& UIMetrics::guideCellWidth = UIMetrics::values[1];
float& UIMetrics::guideCellHeight = UIMetrics::values[2];
float& UIMetrics::iconCellWidth = UIMetrics::values[3];
float& UIMetrics::iconCellHeight = UIMetrics::values[4];
float& UIMetrics::portraitCellWidth = UIMetrics::values[5];
float& UIMetrics::portraitCellHeight = UIMetrics::values[6];

void UIMetrics::Apply(bool doubled) {
  for (int i = 0; i < kCount; ++i) values[i] = doubled ? kStart[i] * 2.0f : kStart[i];
}

bool UIMetrics::DoubledForVariant(uint32_t v) { return v == 2 || v == 3 || v == 4 || v == 7 || v == 8; }

namespace {
VulmothApp* g_VulmothApp = nullptr;

const char* const kLevelFiles[] = {
    "LevelTutorial.json",
    "LevelTheBattleOfPuddingLane.json",
    "LevelTheRaid.json",
    "LevelDream1.json",
    "LevelTheManyVoices.json",
    "LevelBuryingTheDead.json",
    "LevelDeathByGas.json",
    "LevelTheFireSpeaks.json",
    "LevelChessWithTheDead.json",
    "LevelDream2.json",
    "LevelTheThunderSpeaks.json",
    "LevelNotDeadButDreaming.json",
    "Level_DLC_OrlesksDiary_CaptureStMolay_1.json",
    "Level_DLC_OrlesksDiary_HorrorFromShadow_2.json",
    "Level_DLC_OrlesksDiary_DesecrateStCharney_3.json",
    "Level_DLC_OrlesksDiary_TheAssasination_4.json",
    "Level_DLC_OrlesksDiary_TheSacrifice_5.json",
};

// Draws an index into `list`, redrawing a used entry up to `redraws` more times; the last
// draw stands even when used.
size_t DrawName(const std::vector<NameEntry>& list, int redraws) {
  size_t i = static_cast<size_t>(GWRand()) % list.size();
  for (int n = 0; n < redraws && list[i].used; ++n) i = static_cast<size_t>(GWRand()) % list.size();
  return i;
}
}  // namespace

VulmothApp* App() { return g_VulmothApp; }

const char* LevelFileFor(uint32_t id) { return id >= 1 && id <= 17 ? kLevelFiles[id - 1] : ""; }

VulmothApp::VulmothApp() : GWGameApp("Duskcall: The Marrowfen", "Tallowbrook Ltd", "Tallowbrook") {
  version[0] = 1;
  version[1] = 2;
  version[2] = 4;
  GWFileSystem::Instance()->root = "Data";
  encounteredTypes.met[1] = 1;
  encounteredTypes.met[13] = 1;
  g_VulmothApp = this;
}

VulmothApp::~VulmothApp() {
  CloseSaveFile();
  // The roster's units go while the engine services their effect holders use still stand.
  ClearRoster();
  cursorDrawList.clear();
  // The base destructor then unloads the current section and tears the engine down.
  if (g_VulmothApp == this) g_VulmothApp = nullptr;
}

namespace {
const std::string& FileName(uint32_t id) {
  return GWFileDatabase::GetString(id, GWFileDatabase::GetInstance());
}

// One name entry per element of the array `key` of a name-list file; `initials` keeps
// each element's first character alone.
std::vector<NameEntry> LoadNameList(const char* file, const char* key, bool initials) {
  std::vector<NameEntry> list;
  GWJson json;
  if (!json.Load(file)) return list;
  Json::Value found;
  GWJson::Find(found, json.root, key);
  if (!found.isArray()) return list;
  for (unsigned i = 0; i < GWJson::Size(found); ++i) {
    std::string text = GWJson::AsString(GWJson::At(found, i), "");
    if (text.empty()) continue;
    list.push_back({initials ? text.substr(0, 1) : text, 0});
  }
  return list;
}
}  // namespace

void VulmothApp::Start(GWGameSection* first) {
  // Without its shared texts and its file names the game has nothing to show: it does
  // not start on a screen that could never appear, and the program's entry says why.
  if (!LoadStartTables(&startFailedFile, &startFailure)) {
    delete first;
    return;
  }
  LoadAppData();
  GWAudio* audio = GWAudio::GetInstance();
  audio->musicMaster = GameSettings::masterVolume;
  audio->effectsMaster = GameSettings::masterVolume;
  if (!first) {
    first = new TallowbrookSplash();
    PlayMenuMusic();
  }
  LoadCursor();
  firstSection = first;
  GWGameApp::Start(first);
  UIMetrics::Apply(UIMetrics::DoubledForVariant(GWFileDatabase::GetInstance()->column));
  static const uint32_t kInterfaceSoundIds[kInterfaceSoundCount] = {64, 63, 71, 65, 69, 66};
  for (int i = 0; i < kInterfaceSoundCount; ++i) interfaceSounds[i] = audio->LoadSound(FileName(kInterfaceSoundIds[i]));
  surnames = LoadNameList("LevelNamesSurnames.json", "Surnames", false);
  firstInitials = LoadNameList("LevelNamesFirstMale.json", "Male First Names", true);
  GWJson rules;
  if (rules.Load("LevelGeneral.json")) {
    if (const Json::Value* general = GWJson::MemberOfKind(rules.root, "General Attributes", Json::objectValue)) {
      GameSettings::DifficultyNormal =
          static_cast<float>(GWJson::FindDouble(*general, "DifficultyNormal", GameSettings::DifficultyNormal));
      GameSettings::DifficultyHard =
          static_cast<float>(GWJson::FindDouble(*general, "DifficultyHard", GameSettings::DifficultyHard));
    }
  }
}

void VulmothApp::LoadCursor() {
  const std::string& file = FileName(kAppAssetFileId);
  if (!GlimmerwickGfx::AssetFileChunkFile::LoadAsset(GlimmerwickGfx::GWRenderer::Instance(), file.c_str(),
                                                       &assetLoader))
    return;
  cursor = dynamic_cast<GlimmerwickGfx::GWSprite2D*>(assetLoader.FindAsset(14, kCursorName));
  if (!cursor) return;
  cursorDrawList.assign(1, cursor);
  cursor->nodeFlags |= GlimmerwickGfx::GW_NODE_HIDDEN;
}

void VulmothApp::PlaceCursor() {
  if (!cursor) return;
  const GlimmerwickGfx::GWRenderer* r = GlimmerwickGfx::GWRenderer::Instance();
  GlimmerwickGfx::GWMatrix44& m = cursor->GetLocalMatrixForWrite();
  m.m[12] = (pointerEvent.rawX - r->viewportOffsetX) * r->unitFactor;
  m.m[14] = -(pointerEvent.rawY - r->viewportOffsetY) * r->unitFactor;
}

void VulmothApp::Tick() {
  GWGameApp::Tick();
  GlimmerwickGfx::GWRenderer* r = GlimmerwickGfx::GWRenderer::Instance();
  if (cursor) {
    PlaceCursor();
    if (!touch)
      r->Draw2DNodes(0, cursorDrawList.data(), static_cast<uint32_t>(cursorDrawList.size()), false);
  }
  r->Present();
}

void VulmothApp::ShowDebugText(const std::string&) {
  // No debug text panel is ever attached in this build.
}

void VulmothApp::SetLevel(uint32_t id) {
  levelId = id;
  levelFile = LevelFileFor(id);
}

bool VulmothApp::IsEffectSoundLevel() const { return levelId == 4 || levelId == 6 || levelId == 9 || levelId == 10; }

void VulmothApp::PlaySound(int n) {
  if (n < 0 || n >= kInterfaceSoundCount || !interfaceSounds[n]) return;
  GWAudio* audio = GWAudio::GetInstance();
  audio->Stop(interfaceSounds[n]);
  audio->Play(interfaceSounds[n], false, GWAudio::kNoEffect);
}

void VulmothApp::PlayMenuMusic() {
  GWAudio* audio = GWAudio::GetInstance();
  if (menuMusic && audio->IsPlaying(menuMusic)) return;
  if (!menuMusic) {
    menuMusic = audio->LoadStream(FileName(62));
    if (!menuMusic) return;
  }
  audio->SetVolume(menuMusic, GameSettings::masterVolume);
  audio->Play(menuMusic, true, GWAudio::kNoEffect);
}

void VulmothApp::StopStream() {
  if (!menuMusic) return;
  GWAudio::GetInstance()->ReleaseSound(menuMusic);
  menuMusic = nullptr;
}

void VulmothApp::ResetNameUse() {
  for (NameEntry& e : surnames) e.used = 0;
  for (NameEntry& e : firstInitials) e.used = 0;
}

std::string VulmothApp::MakeRandomName() {
  // An empty list contributes nothing rather than dividing by its size.
  std::string name;
  if (!firstInitials.empty()) {
    const size_t i = DrawName(firstInitials, 101);
    name += firstInitials[i].text.substr(0, 1) + ".";
    firstInitials[i].used = 1;
  }
  if (!surnames.empty()) {
    const size_t j = DrawName(surnames, 501);
    name += surnames[j].text;
    surnames[j].used = 1;
  }
  return name;
}

void VulmothApp::SaveAppData() {
  // A progress file that is there but could not be read may still hold the player's
  // progress: it is never replaced by what this run knows.
  if (appDataUnreadable) {
    ReportSaveFailure("app.data", "the file there could not be read, and is kept as it is");
    return;
  }
  WriteSaveFile("app.data", [&](GWFile& f) {
    f.WriteFloat(GameSettings::masterVolume);
    f.WriteFloat(GameSettings::masterVolume);
    f.Write(encounteredTypes.met, EncounteredTypes::kCount);
  });
}

void VulmothApp::LoadAppData() {
  appDataUnreadable = false;
  GWFile f;
  const int mount = GWFileSystem::Instance()->FindMountIndex("SaveGames");
  if (mount < 0) return;
  // Read through the handle, its size known before a byte is read: a huge file costs
  // nothing.
  if (!f.OpenRead("app.data", 0, mount)) {
    std::string path;
    appDataUnreadable = GWFile::MakePath(mount, "app.data", path) && GlimmerwickPlatform::GWPathExists(path);
    return;
  }
  // Only a file of exactly the format's size is taken, and only a volume that is one:
  // anything else is damage, and the defaults stay.
  constexpr uint32_t kAppDataSize = 8 + EncounteredTypes::kCount;
  if (f.size != kAppDataSize) return;
  const float volume = f.ReadFloat();
  bool whole = f.ok != 0;
  f.ReadFloat();
  whole = whole && f.ok;
  uint8_t met[EncounteredTypes::kCount];
  f.Read(met, EncounteredTypes::kCount);
  if (!whole || !f.ok) {
    appDataUnreadable = true;
    return;
  }
  if (!(volume >= 0.0f && volume <= 1.0f)) return;
  GameSettings::masterVolume = volume;
  std::copy(met, met + EncounteredTypes::kCount, encounteredTypes.met);
}

}  // namespace Vulmoth
