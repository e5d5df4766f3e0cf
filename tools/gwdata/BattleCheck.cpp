// The battle's part of "gwdata check": what the unit factory, the battle's weapon factory
// and its sound table name, for the whole unit type table, and the data must hold.
//   - every effect sound of the Level's sound table in the Audio folder;
//   - the asset files of "General Level Gfx" (the graphics every battle loads), with each
//     weapon model, its muzzle dummy and its effect dummy with the holder's particle
//     systems, and each unit class's death-dust, blood and spawn effect dummies;
//   - for each unit type: its stats object, the "Root", "Body" and "Head" models in its own
//     model files (named exactly, and by no name another model contains), a skinned body
//     with every bone the factory puts something on (the head, the death dust, the blood,
//     the spawn effect, the weapons), and the animation set of every slot of its list, each
//     moving some bone of that body.
// Each problem is named once, as the file that has it.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileDatabase.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWJson.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWAnimationSetData.h"
#include "engine/gfx/GWTriangleMesh.h"
#include "engine/gfx/GWTriangleModel.h"
#include "game/battle/Level.h"
#include "game/shell/Databases.h"
#include "game/units/Character.h"
#include "game/units/ItemFactories.h"
#include "game/units/UnitClasses.h"
#include "game/units/UnitTypes.h"
#include "game/units/Weapon.h"
#include "tools/gwdata/GWData.h"

namespace GWData {
namespace {

using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWFile;
using GlimmerwickFramework::GWFileDatabase;
using GlimmerwickFramework::GWJson;
using Vulmoth::Level;

constexpr const char* kFileTable = "FileDatabase/FileDatabase.fdb";
constexpr const char* kRules = "LevelGeneral.json";

class BattleChecker {
 public:
  explicit BattleChecker(std::vector<CheckProblem>& problems) : problems_(problems) {}

  void Run() {
    Vulmoth::InitDatabases("English");
    Vulmoth::LoadStartTables();
    CheckSounds();
    LoadSharedGraphics();
    CollectModelNames();
    CheckWeapons();
    const Vulmoth::UnitTypeRow* rows = Vulmoth::UnitTypeRows();
    for (uint32_t i = 0; i < Vulmoth::kUnitTypeCount; ++i) CheckUnit(rows[i]);
  }

 private:
  void Problem(const std::string& file, const std::string& reason) {
    if (seen_.insert(file + "\n" + reason).second) problems_.push_back({file, reason});
  }

  static std::string FileName(uint32_t id) { return FileNameOf(id); }
  static std::string JsonShown(const char* file) {
    GWFile f;
    if (f.OpenFromMount(GlimmerwickFramework::g_JsonMount, file) && f.CameFromPackage())
      return std::string("Json/Json.pkg: ") + file;
    return std::string("Json/") + file;
  }

  // Loads an asset file of the "Assets" mount into the loader; false (reported) when it is
  // not there.
  bool Load(const std::string& name, AssetLoaderClass& loader) {
    if (!InMount(AssetsMount(), name)) {
      Problem("Assets: " + name, "missing");
      return false;
    }
    return AssetFileChunkFile::LoadAsset(nullptr, name.c_str(), &loader);
  }

  // The loader's object of the kind with exactly that name (FindAsset would also take one
  // whose name merely contains it), or null.
  static GWRef* Exact(AssetLoaderClass& loader, uint32_t type, const std::string& name) {
    GWRef* found = loader.FindAsset(type, name.c_str());
    return found && found->GetName() && name == found->GetName() ? found : nullptr;
  }

  void CheckSounds() {
    for (int slot = 0; slot < Level::kSoundSlots; ++slot) {
      const int id = Level::SoundFileId(slot);
      if (id < 0) continue;
      const std::string name = FileName(static_cast<uint32_t>(id));
      const std::string what = "sound slot " + std::to_string(slot) + ": the id " + std::to_string(id);
      if (name.empty())
        Problem(kFileTable, what + " names no file");
      else if (!GWFile::Exists(name, GlimmerwickFramework::g_AudioMount))
        Problem(kFileTable, what + " names " + name + ", which is not in the Audio folder");
    }
  }

  void LoadSharedGraphics() {
    const std::string shown = JsonShown(kRules);
    GWJson rules;
    if (!InMount(GlimmerwickFramework::g_JsonMount, kRules) || !rules.Load(kRules)) {
      Problem(shown, "missing");
      return;
    }
    const Json::Value* gfx = GWJson::MemberOfKind(rules.root, "General Level Gfx", Json::objectValue);
    if (!gfx) {
      Problem(shown, "no \"General Level Gfx\": the battle loads no shared graphics");
      return;
    }
    for (int i = 0;; ++i) {
      const std::string key = "Item " + std::to_string(i);
      const Json::Value* item = GWJson::MemberOfKind(*gfx, key, Json::stringValue);
      if (!item) break;
      const std::string name = FileNameOfKey(item->asString());
      if (name.empty()) {
        Problem(shown, "\"" + key + "\" of \"General Level Gfx\" names no key of the file-name table: " +
                           item->asString());
        continue;
      }
      if (Load(name, shared_)) sharedFiles_.push_back(name);
    }
  }

  // Every model name of the files a battle loads: the shared graphics and every unit
  // type's model files.
  void CollectModelNames() {
    AssetLoaderClass all;
    for (const std::string& f : sharedFiles_) AssetFileChunkFile::LoadAsset(nullptr, f.c_str(), &all);
    std::set<uint32_t> ids;
    const Vulmoth::UnitTypeRow* rows = Vulmoth::UnitTypeRows();
    for (uint32_t i = 0; i < Vulmoth::kUnitTypeCount; ++i)
      for (uint8_t k = 0; k < rows[i].modelFileCount; ++k) ids.insert(rows[i].modelFiles[k]);
    for (uint32_t id : ids) {
      const std::string name = FileName(id);
      if (InMount(AssetsMount(), name)) AssetFileChunkFile::LoadAsset(nullptr, name.c_str(), &all);
    }
    for (uint32_t i = 0; i < all.GetCount(GW_TYPE_TRIANGLE_MODEL); ++i)
      if (GWRef* m = all.GetAsset(GW_TYPE_TRIANGLE_MODEL, i))
        if (m->GetName()) modelNames_.insert(m->GetName());
  }

  // The holder's particle systems under the dummy named in the shared graphics.
  void CheckEffectDummy(const std::string& dummyName, GWParticleSystemPlugin::GWPluginHolder* holder,
                        const std::string& forWhat) {
    GWRef* dummy = Exact(shared_, GW_TYPE_DUMMY, dummyName);
    if (!dummy) {
      Problem("Assets: General Level Gfx", "no effect dummy \"" + dummyName + "\" (" + forWhat + ")");
      return;
    }
    for (GWEffectTableEntry* e = holder ? holder->GetTable() : nullptr; e && e->systemName; ++e)
      if (!dummy->FindChild(e->systemName, GW_TYPE_PARTICLE_SYSTEM))
        Problem("Assets: General Level Gfx",
                "no particle system \"" + std::string(e->systemName) + "\" under \"" + dummyName + "\"");
  }

  void CheckWeapons() {
    for (const Vulmoth::WeaponType& type : Vulmoth::Weapon::kTypes) {
      const std::string weapon = std::string("the weapon \"") + type.displayName + "\"";
      if (type.model) {
        GWRef* model = Exact(shared_, GW_TYPE_TRIANGLE_MODEL, type.model);
        if (!model)
          Problem("Assets: General Level Gfx", std::string("no model \"") + type.model + "\" of " + weapon);
        else if (type.muzzleDummy && !model->FindChild(type.muzzleDummy, GW_TYPE_DUMMY))
          Problem("Assets: General Level Gfx", std::string("no muzzle dummy \"") + type.muzzleDummy +
                                                   "\" under the model \"" + type.model + "\" of " + weapon);
      }
      if (type.effectDummy) {
        std::unique_ptr<Vulmoth::Weapon> w(type.create());
        CheckEffectDummy(type.effectDummy, w ? w->GetMuzzleFire() : nullptr, "the muzzle fire of " + weapon);
      }
    }
  }

  // The bones the factory hangs something on, with what hangs there.
  static std::vector<std::pair<std::string, std::string>> RequiredBones(const Vulmoth::UnitTypeRow& row,
                                                                        const Json::Value& member) {
    std::vector<std::pair<std::string, std::string>> bones = {
        {"BONE_head", "the head"}, {Level::DeathDustBone(row.type), "the death dust"}};
    if (Level::DrawsBloodBone(row.type)) {
      for (int draw : {0, 25, 50}) bones.push_back({Level::BloodBone(row.type, draw), "the blood"});
    } else {
      bones.push_back({Level::BloodBone(row.type, 0), "the blood"});
    }
    if (const Level::SpawnEffect* e = Level::SpawnEffectOf(row.displayName))
      bones.push_back({e->bone, e->dummy});
    for (const char* slot : {"WeaponSlot1", "WeaponSlot2"}) {
      if (!GWJson::Has(member, slot)) continue;
      Json::Value name;
      GWJson::Find(name, member, slot);
      const Vulmoth::WeaponType* type =
          name.isString() ? Vulmoth::Weapon::FindTypeByName(name.asCString()) : nullptr;
      if (type && type->model && Level::KeepsWeaponModel(row.type, type->id))
        bones.push_back(
            {Level::WeaponBone(type->id), std::string("the weapon \"") + type->displayName + "\""});
    }
    return bones;
  }

  void CheckUnit(const Vulmoth::UnitTypeRow& row) {
    const std::string unit = std::string("\"") + row.displayName + "\"";
    // A stats file, object or model name that is missing is the unit files' check's to
    // name; here only what they name.
    Json::Value member;
    if (!InMount(GlimmerwickFramework::g_JsonMount, row.statsFile) ||
        !Vulmoth::FindItemMember(row.statsFile, row.displayName, member))
      return;
    CheckEffects(row);

    // Its models, in its own model files.
    AssetLoaderClass loader;
    std::vector<std::string> files;
    for (uint8_t k = 0; k < row.modelFileCount; ++k) {
      const std::string name = FileName(row.modelFiles[k]);
      if (name.empty())
        Problem(kFileTable,
                unit + ": the model file id " + std::to_string(row.modelFiles[k]) + " names no file");
      else if (Load(name, loader))
        files.push_back(name);
    }
    const std::string inFiles = "Assets: " + (files.empty() ? std::string("(no model files)") : files[0]) +
                                (files.size() > 1 ? " + " + files[1] : std::string());
    GWTriangleModel* body = nullptr;
    for (const char* key : {"Root", "Body", "Head"}) {
      Json::Value name;
      if (GWJson::Has(member, key)) GWJson::Find(name, member, key);
      if (!name.isString() || name.asString().empty()) continue;
      const std::string model = name.asString();
      GWRef* found = Exact(loader, GW_TYPE_TRIANGLE_MODEL, model);
      if (!found) {
        Problem(inFiles, "no model \"" + model + "\" (the " + key + " of " + unit + ")");
        continue;
      }
      for (const std::string& other : modelNames_)
        if (other != model && other.find(model) != std::string::npos)
          Problem(inFiles, "the model \"" + model + "\" of " + unit + " is part of the name \"" + other +
                               "\": the loader would take that one in its place");
      if (std::string(key) == "Body") body = dynamic_cast<GWTriangleModel*>(found);
    }
    if (!body) return;
    if (!body->mesh || body->mesh->boneCount == 0) {
      Problem(inFiles, "the body \"" + NameOf(body) + "\" of " + unit + " is not skinned");
      return;
    }
    for (const auto& [bone, what] : RequiredBones(row, member))
      if (!body->FindChild(bone.c_str(), GW_TYPE_BONE))
        Problem(inFiles, "the body \"" + NameOf(body) + "\" of " + unit + " has no bone \"" + bone + "\" (" +
                             what + ")");
    CheckAnimations(row, *body, unit);
  }

  void CheckEffects(const Vulmoth::UnitTypeRow& row) {
    std::unique_ptr<Vulmoth::Character> unit(Vulmoth::MakeUnitOfClass(row));
    if (!unit) return;
    const std::string of = std::string("of \"") + row.displayName + "\"";
    CheckEffectDummy(unit->GetDeathDustName(), unit->GetDeathDust(), "the death dust " + of);
    CheckEffectDummy(unit->GetBloodEffectName(), unit->GetBloodEffect(), "the blood " + of);
    if (const Level::SpawnEffect* e = Level::SpawnEffectOf(row.displayName))
      CheckEffectDummy(e->dummy, Vulmoth::UnitSpawnEffect(row, unit.get()), "the spawn effect " + of);
  }

  void CheckAnimations(const Vulmoth::UnitTypeRow& row, GWTriangleModel& body, const std::string& unit) {
    const Vulmoth::UnitAnimationList* list = Vulmoth::UnitAnimationListOf(row.type);
    for (uint8_t i = 0; list && i < list->count; ++i) {
      const Vulmoth::UnitAnimationEntry& entry = list->entries[i];
      const std::string file = FileName(entry.fileId);
      const std::string slot = "slot " + std::to_string(entry.index) + " of " + unit;
      if (file.empty()) {
        Problem(kFileTable,
                unit + ": the animation file id " + std::to_string(entry.fileId) + " names no file");
        continue;
      }
      // A file that is not there is named once, not for every slot that wants it.
      if (!animationFiles_.count(entry.fileId)) animationFiles_[entry.fileId] = Load(file, animations_);
      if (!animationFiles_[entry.fileId]) continue;
      const std::string setName = file.substr(0, file.find('.'));
      auto* set = dynamic_cast<GWAnimationSet*>(Exact(animations_, GW_TYPE_ANIMATION_SET, setName));
      if (!set) {
        Problem("Assets: " + file, "no animation set \"" + setName + "\" (" + slot + ")");
        continue;
      }
      bool moves = false;
      for (uint32_t e = 0; e < set->GetEntryCount() && !moves; ++e)
        moves = body.FindChild(set->GetEntry(e)->name, GW_TYPE_BONE) != nullptr;
      if (!moves)
        Problem("Assets: " + file,
                "the set \"" + setName + "\" (" + slot + ") moves no bone of \"" + NameOf(&body) + "\"");
    }
  }

  static int AssetsMount() {
    return GlimmerwickFramework::GWFileSystem::Instance()->FindMountIndex("Assets");
  }
  static std::string NameOf(const GWRef* r) { return r && r->GetName() ? r->GetName() : ""; }

  std::vector<CheckProblem>& problems_;
  std::set<std::string> seen_;
  AssetLoaderClass shared_;
  std::vector<std::string> sharedFiles_;
  std::set<std::string> modelNames_;
  AssetLoaderClass animations_;
  std::map<uint32_t, bool> animationFiles_;  // loaded, or not there
};

void CheckBattle(const Options&, std::vector<CheckProblem>& problems) { BattleChecker(problems).Run(); }

}  // namespace

GWDATA_CHECK("battle", CheckBattle);

}  // namespace GWData
