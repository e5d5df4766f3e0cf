// The level files' part of "gwdata check": each level file of the application's level
// table must be in the data, and is read as the battle reads it, with its grid and its
// graphics (the shared ones of the game rules file, then its own), and every name it
// gives that the data lacks is reported:
//   - keys of the file-name table ("Audio1", "Level Gfx") and the files they name;
//   - the grid ("Level Binary"), and the slots and spawn markers the file names on it;
//   - nodes: the land model (whose box must span the grid), the scene's models, the
//     animation sets with their targets, the camera and its target, the carrier pigeon
//     with its wing beat, the selection rings, the route and area textures;
//   - unit names (slots, must-survive, objective targets and unit lists, spawn messages);
//   - text keys (every dialog line, every objective's "TextID");
//   - the set pieces' own files: on the buttons' level, each button objective's switching
//     off, read when the objective is done;
//   - the recruits ("Recruit %d" below "Recruit Count", with a "Total Recruit") that are no
//     squad unit, and the quartermaster's stock that is no weapon, armour or equipment;
//   - objective kinds no "Type" names, area objectives without area tiles, and dialogs of
//     objectives the file gives only inside "Level Objectives Dialog" (the search for the
//     objective below the root would find the dialog).
// Each problem is named as the level file that has it.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWJson.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWAnimationSetData.h"
#include "engine/gfx/GWTriangleModel.h"
#include "game/battle/Level.h"
#include "game/battle/LevelFile.h"
#include "game/battle/LevelSetPieces.h"
#include "game/battle/Objective.h"
#include "game/shell/Databases.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Armour.h"
#include "game/units/Character.h"
#include "game/units/Equipment.h"
#include "game/units/UnitTypes.h"
#include "game/units/Weapon.h"
#include "tools/gwdata/GWData.h"

namespace GWData {
namespace {

using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWFile;
using GlimmerwickFramework::GWTextDatabase;
using Vulmoth::FindLevelInt;
using Vulmoth::FindLevelObject;
using Vulmoth::FindLevelString;

constexpr uint32_t kLevelCount = 17;
// The recruit screen shows at most this many candidates.
constexpr int32_t kMostRecruits = 32;
constexpr float kTile = 48.0f;
constexpr uint32_t kTextureIds[] = {251, 318};

int Mount(const char* name) { return GlimmerwickFramework::GWFileSystem::Instance()->FindMountIndex(name); }

class LevelFileChecker {
 public:
  // Without the battle's texts (the text tables' check names that) no key is looked up.
  LevelFileChecker(uint32_t id, const std::string& shown, bool texts, std::vector<CheckProblem>& problems)
      : id_(id), shown_(shown), texts_(texts), problems_(problems), level_(2) {}

  void Run(const Json::Value& root) {
    LoadSharedGraphics();
    CheckAudio(root);
    Json::Value section;
    if (FindLevelObject(root, "Level Gfx", section)) LoadAssetList(section, "Level Gfx");
    CheckGrid(root);
    CheckNodes(root);
    CheckUnits(root);
    CheckObjectives(root);
    CheckSetPieces(root);
    CheckDialogs(root);
    CheckSquadOffer(root);
  }

 private:
  void Problem(const std::string& reason) {
    if (seen_.insert(reason).second) problems_.push_back({shown_, reason});
  }

  GWRef* Named(uint32_t type, const std::string& name) { return loader_.FindNamedAsset(type, name.c_str()); }

  // The asset files of an "Item %d" list by their keys in the file-name table.
  void LoadAssetList(const Json::Value& below, const std::string& what) {
    for (const std::string& key : Vulmoth::NumberedStrings(below, "Item ", 0, 1000)) {
      const std::string file = FileNameOfKey(key);
      if (file.empty())
        Problem("\"" + what + "\" names \"" + key + "\", no key of the file-name table");
      else if (!InMount(Mount("Assets"), file))
        Problem("\"" + what + "\" names " + file + ", which is not among the asset files");
      else
        AssetFileChunkFile::LoadAsset(nullptr, file.c_str(), &loader_);
    }
  }

  void LoadSharedGraphics() {
    Json::Value rules, shared;
    std::string shown;
    if (ReadJsonForCheck("LevelGeneral.json", shown, rules, nullptr) &&
        FindLevelObject(rules, "General Level Gfx", shared))
      for (const std::string& key : Vulmoth::NumberedStrings(shared, "Item ", 0, 1000)) {
        const std::string file = FileNameOfKey(key);
        // A bad shared entry is the battle's check to name.
        if (InMount(Mount("Assets"), file)) AssetFileChunkFile::LoadAsset(nullptr, file.c_str(), &loader_);
      }
  }

  void CheckAudio(const Json::Value& root) {
    Json::Value section;
    std::string key;
    if (!FindLevelObject(root, "Audio Background", section) || !FindLevelString(section, "Audio1", key)) return;
    const std::string file = FileNameOfKey(key);
    if (file.empty())
      Problem("\"Audio1\" names \"" + key + "\", no key of the file-name table");
    else if (!GWFile::Exists(file, GlimmerwickFramework::g_AudioMount))
      Problem("\"Audio1\" names " + file + ", which is not in the Audio folder (a track is never read from a package)");
  }

  void CheckGrid(const Json::Value& root) {
    Json::Value info;
    std::string grid;
    if (!FindLevelObject(root, "Level Info", info) || !FindLevelString(info, "Level Binary", grid)) {
      Problem("no \"Level Info\" with a \"Level Binary\": the level has no grid");
      return;
    }
    gridLoaded_ = level_.LoadLevelData(grid.c_str());
    if (!gridLoaded_) Problem("the grid " + grid + " is missing or damaged");
  }

  void CheckNodes(const Json::Value& root) {
    Json::Value section;
    std::string land;
    if (FindLevelObject(root, "Level Info", section) && FindLevelString(section, "Land Mesh", land)) {
      auto* model = dynamic_cast<GWTriangleModel*>(Named(GW_TYPE_TRIANGLE_MODEL, land));
      if (!model) {
        Problem("no land model \"" + land + "\" among the level's graphics");
      } else if (gridLoaded_) {
        const float w = model->boxMaximum.x - model->boxMinimum.x;
        const float h = model->boxMaximum.y - model->boxMinimum.y;
        if (w + 0.5f < kTile * static_cast<float>(level_.width) || h + 0.5f < kTile * static_cast<float>(level_.height))
          Problem("the land model \"" + land + "\" is smaller than the grid of " + std::to_string(level_.width) +
                  " x " + std::to_string(level_.height) + " tiles");
      }
    }
    if (FindLevelObject(root, "Level Scene", section))
      for (const std::string& name : Vulmoth::NumberedStrings(section, "Item ", 0, 1000))
        if (!Named(GW_TYPE_TRIANGLE_MODEL, name)) Problem("no scene model \"" + name + "\"");
    if (FindLevelObject(root, "Level Animations", section))
      for (const std::string& name : Vulmoth::NumberedStrings(section, "Item ", 0, 1000)) CheckSet(name, "");
    // The camera, from the level's graphics or else the fall-back file.
    if (!Named(GW_TYPE_CAMERA, "Game_Camera") && InMount(Mount("Assets"), "camera_file.gfxMob"))
      AssetFileChunkFile::LoadAsset(nullptr, "camera_file.gfxMob", &loader_);
    if (!Named(GW_TYPE_CAMERA, "Game_Camera")) Problem("no camera \"Game_Camera\", nor a camera_file.gfxMob with one");
    if (!Named(GW_TYPE_DUMMY, "Game_Camera.Target")) Problem("no camera target \"Game_Camera.Target\"");
    for (const char* model : {"pigeon", "character_select", "character_select_monster"})
      if (!Named(GW_TYPE_TRIANGLE_MODEL, model)) Problem(std::string("no model \"") + model + "\"");
    if (!Named(GW_TYPE_ANIMATION_SET, "pigeon_flap")) Problem("no animation set \"pigeon_flap\"");
    for (uint32_t id : kTextureIds) {
      const std::string file = FileNameOf(id);
      if (file.empty())
        Problem("the texture id " + std::to_string(id) + " names no file");
      else if (!InMount(Mount("Textures"), file))
        Problem("the texture " + file + " (id " + std::to_string(id) + ") is not among the textures");
    }
  }

  // An animation set and every node it drives; `from` names the file it was read from.
  void CheckSet(const std::string& name, const std::string& from) {
    auto* set = dynamic_cast<GWAnimationSet*>(Named(GW_TYPE_ANIMATION_SET, name));
    if (!set) {
      Problem("no animation set \"" + name + "\"" + (from.empty() ? std::string() : " in " + from));
      return;
    }
    for (uint32_t e = 0; e < set->GetEntryCount(); ++e)
      if (const GWAnimationSetData* entry = set->GetEntry(e))
        if (!Named(entry->targetTypeId, entry->name))
          Problem("the animation set \"" + name + "\" drives \"" + entry->name + "\", which is not there");
  }

  // The battle reads a button's file only when its objective is done, so nothing else
  // would miss it before then.
  void CheckSetPieces(const Json::Value& root) {
    if (id_ != Vulmoth::kButtonsLevel) return;
    for (uint32_t n = 1; n <= Vulmoth::kButtonCount; ++n) {
      const std::string objective = "Objective " + std::to_string(n);
      if (!root.isMember(objective)) continue;
      const std::string set = Vulmoth::ButtonOffSetName(n);
      const std::string file = set + ".gfxMob";
      if (!InMount(Mount("Assets"), file)) {
        Problem(objective + " switches its button off by " + file + ", which is not among the asset files");
        continue;
      }
      AssetFileChunkFile::LoadAsset(nullptr, file.c_str(), &loader_);
      CheckSet(set, file);
    }
  }

  // `where` names the key as a report gives it: "\"MustSurvive 1\"", "Objective 2 \"Target\"".
  void UnitName(const std::string& where, const std::string& name, bool anyone) {
    const uint8_t type = Vulmoth::Character::GetTypeByName(name.c_str());
    if (type == 0 || (type == Vulmoth::Objective::kAnyone && !anyone))
      Problem(where + " names \"" + name + "\", which is no unit");
  }

  void UnitList(const Json::Value& entry, const std::string& where) {
    const std::vector<std::string> names = Vulmoth::NumberedStrings(entry, "Player ", 1, 10);
    for (size_t i = 0; i < names.size(); ++i)
      UnitName(where + " \"Player " + std::to_string(i + 1) + "\"", names[i], true);
  }

  void CheckUnits(const Json::Value& root) {
    Json::Value data;
    if (FindLevelObject(root, "Level Data", data)) {
      const std::vector<std::string> slots = Vulmoth::NumberedStrings(data, "Player Slot ", 1, 10);
      for (size_t i = 0; i < slots.size(); ++i) {
        const uint32_t n = static_cast<uint32_t>(i + 1);
        bool onGrid = false;
        for (int32_t t = 0; gridLoaded_ && t < level_.grid.count; ++t)
          onGrid = onGrid || (level_.tiles[t].playerSlot & 0xFF) == n;
        if (gridLoaded_ && !onGrid) Problem("\"Player Slot " + std::to_string(n) + "\": the grid has no such slot");
      }
    }
    for (int n = 1; n <= 10; ++n) {
      std::string name;
      const std::string key = "Player Slot " + std::to_string(n);
      if (FindLevelString(root, key, name)) UnitName("\"" + key + "\"", name, false);
    }
    for (int n = 1; n <= 8; ++n) {
      std::string name;
      const std::string key = "MustSurvive " + std::to_string(n);
      if (FindLevelString(root, key, name)) UnitName("\"" + key + "\"", name, false);
    }
    for (int n = 1; n <= 10; ++n) {
      Json::Value entry;
      const std::string key = "Spawn Message " + std::to_string(n);
      if (FindLevelObject(root, key, entry)) UnitList(entry, key);
    }
  }

  // What the team management hub offers after the mission: recruits the roster can make
  // by name, and stock the quartermaster can make by display name.
  void CheckSquadOffer(const Json::Value& root) {
    int32_t count = 0;
    if (FindLevelInt(root, "Recruit Count", count)) {
      int32_t total = 0;
      if (!FindLevelInt(root, "Total Recruit", total)) Problem("\"Recruit Count\" without a \"Total Recruit\"");
      for (int32_t i = 0; i < count && i < kMostRecruits; ++i) {
        std::string name;
        const std::string key = "Recruit " + std::to_string(i);
        const Vulmoth::UnitTypeRow* row = FindLevelString(root, key, name) ? Vulmoth::FindUnitTypeRow(name.c_str()) : nullptr;
        if (!row) {
          Problem("\"" + key + "\" names no unit" + (name.empty() ? std::string() : " (\"" + name + "\")"));
        } else if (row->type >= 14 && row->type <= 39) {
          Problem("\"" + key + "\" names \"" + name + "\", an enemy");
        }
      }
    }
    for (int32_t i = 1; i <= 9; ++i) {
      std::string name;
      const std::string n = std::to_string(i);
      if (FindLevelString(root, "QuarterMaster Weapon " + n, name) && !Vulmoth::Weapon::FindTypeByName(name.c_str()))
        Problem("\"QuarterMaster Weapon " + n + "\" names \"" + name + "\", which is no weapon");
      if (FindLevelString(root, "QuarterMaster Armour " + n, name) &&
          !Vulmoth::FindItemKind(Vulmoth::Armour::kKinds, Vulmoth::Armour::kKindCount, name.c_str()))
        Problem("\"QuarterMaster Armour " + n + "\" names \"" + name + "\", which is no armour");
      if (FindLevelString(root, "QuarterMaster Equipment " + n, name) &&
          !Vulmoth::FindItemKind(Vulmoth::Equipment::kKinds, Vulmoth::Equipment::kKindCount, name.c_str()))
        Problem("\"QuarterMaster Equipment " + n + "\" names \"" + name + "\", which is no equipment");
    }
  }

  bool Marked(uint32_t flag) const {
    for (int32_t t = 0; gridLoaded_ && t < level_.grid.count; ++t)
      if (level_.tiles[t].flags & flag) return true;
    return false;
  }

  void TextKey(const std::string& where, const std::string& key) {
    if (texts_ && GWTextDatabase::FindId(key, GWTextDatabase::GetInstance()) < 0)
      Problem(where + ": the text key \"" + key + "\" is in no text table");
  }

  void CheckObjectives(const Json::Value& root) {
    for (int n = 1; n <= 20; ++n) {
      const std::string key = "Objective " + std::to_string(n);
      if (!root.isMember(key)) break;
      Json::Value entry;
      if (!FindLevelObject(root, key, entry)) break;
      std::string text;
      uint32_t kind = Vulmoth::Objective::kReachArea;
      if (FindLevelString(entry, "Type", text)) {
        kind = Vulmoth::Objective::KindFromName(text.c_str());
        if (kind == Vulmoth::Objective::kReachArea)
          Problem(key + ": \"Type\" \"" + text + "\" is no objective kind (read as reaching an area)");
      }
      if (FindLevelString(entry, "Target", text)) UnitName(key + " \"Target\"", text, false);
      if (FindLevelString(entry, "TextID", text)) TextKey(key, text);
      UnitList(entry, key);
      if (FindLevelString(entry, "Spawn Name", text)) {
        bool found = false;
        for (uint32_t m = 1; m <= 20 && !found; ++m)
          found = text == "Spawn Objective " + std::to_string(m) && Marked(Vulmoth::TileSpawnObjectiveFlag(m));
        if (gridLoaded_ && !found) Problem(key + ": \"Spawn Name\" \"" + text + "\" marks no tile of the grid");
      }
      const bool area = kind == Vulmoth::Objective::kReachArea || kind == Vulmoth::Objective::kCompleteInX ||
                        kind == Vulmoth::Objective::kSpawnOn || kind == Vulmoth::Objective::kSpawnOff;
      if (area && gridLoaded_ && entry.isMember("Player 1")) {
        bool tiles = false;
        for (int32_t t = 0; t < level_.grid.count && !tiles; ++t)
          tiles = level_.tiles[t].objective && level_.tiles[t].objective->index == static_cast<uint32_t>(n);
        if (!tiles) Problem(key + ": the grid gives its area no tile");
      }
    }
  }

  void CheckDialogLines(const Json::Value& dialog, const std::string& where) {
    for (const std::string& line : Vulmoth::DialogLines(dialog)) TextKey(where, line);
  }

  void CheckDialogs(const Json::Value& root) {
    Json::Value start, dialog;
    if (FindLevelObject(root, "Level Start Dialog", start) && FindLevelObject(start, "Dialog", dialog))
      CheckDialogLines(dialog, "the start dialog");
    const struct {
      const char* section;
      const char* prefix;
    } dialogs[] = {{"Level Objectives Dialog", "Objective "}, {"Spawn Level Messages Dialog", "Spawn Message "}};
    for (const auto& d : dialogs) {
      Json::Value section;
      if (!FindLevelObject(root, d.section, section)) continue;
      for (const std::string& name : section.getMemberNames()) {
        if (FindLevelObject(section, name, dialog)) CheckDialogLines(dialog, std::string(d.section) + " \"" + name + "\"");
        if (name.rfind(d.prefix, 0) == 0 && !root.isMember(name))
          Problem("\"" + name + "\" has a dialog but is not given at the top: the battle would read the dialog as it");
      }
    }
  }

  const uint32_t id_;
  const std::string shown_;
  const bool texts_;
  std::vector<CheckProblem>& problems_;
  std::set<std::string> seen_;
  AssetLoaderClass loader_;
  Vulmoth::Level level_;
  bool gridLoaded_ = false;
};

void CheckLevelFiles(const Options&, std::vector<CheckProblem>& problems) {
  Vulmoth::InitDatabases("English");
  Vulmoth::LoadStartTables();
  GWTextDatabase* texts = GWTextDatabase::GetInstance();
  for (uint32_t id = 1; id <= kLevelCount; ++id) {
    // The battle's texts, as a Level loads them (each Level empties its table when it goes).
    texts->ClearTable(5);
    texts->ClearTable(1);
    const bool loaded = GWTextDatabase::Load(5, texts, "Qra_Marrowfen_click_ingame.tdb") &&
                        GWTextDatabase::Load(1, texts, "Qra_Marrowfen_ingame.tdb");
    const std::string file = Vulmoth::LevelFileFor(id);
    Json::Value root;
    std::string shown;
    // The campaign stops at a level the data lacks; one that does not parse is the JSON
    // check's to name.
    if (!InMount(GlimmerwickFramework::g_JsonMount, file)) {
      problems.push_back({"Json/" + file, "missing, and the campaign's level table names it (level " +
                                              std::to_string(id) + ")"});
      continue;
    }
    if (!ReadJsonForCheck(file, shown, root, nullptr)) continue;
    LevelFileChecker(id, shown, loaded, problems).Run(root);
  }
}

}  // namespace

GWDATA_CHECK("level files", CheckLevelFiles);

}  // namespace GWData
