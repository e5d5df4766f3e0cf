// The mission part of the level file turned into the battle: rewards, the units that must
// survive, the squad on its slots, the level's own units, the dialogs with their guests,
// the objectives with their spawn tiles and targets, the spawn messages; then the chain
// of objectives ordered and linked and its first one made current.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/framework/GWJson.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "game/battle/AISpawnEvent.h"
#include "game/battle/AISpawner.h"
#include "game/battle/GridQueries.h"
#include "game/battle/Level.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/battle/LevelFile.h"
#include "game/battle/Objective.h"
#include "game/shell/Roster.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Armour.h"
#include "game/units/Character.h"
#include "game/units/Equipment.h"
#include "game/units/Weapon.h"

namespace Vulmoth {
using GlimmerwickFramework::GWJson;
using GlimmerwickFramework::GWTextDatabase;
using GlimmerwickGfx::GWList;

namespace {
constexpr int kMustSurviveKeys = 8;
constexpr int kPlayerSlotKeys = 10;
constexpr int kObjectiveKeys = 20;
constexpr int kSpawnMessageKeys = 10;
constexpr int kSpawnObjectiveMarkers = 20;
// Entries of an objective's or a spawn message's player list the level file may give; the
// records keep the first eight.
constexpr int kPlayerListKeys = 10;
// Speakers of a spawn message that come in as guests when they are not on the field.
constexpr int32_t kSpawnGuestTypes[] = {1, 2, 3, 4, 5, 13, 25, 34};

bool IsEnemyType(int32_t type) { return type >= 14 && type <= 39; }

// The squad members the story names: a level file may keep a slot for each.
bool IsNamedMember(int32_t type) { return (type >= 1 && type <= 5) || type == 13; }

template <class Item, class Make>
void ReplaceItem(Item*& slot, const Item* like, Make make) {
  delete slot;
  slot = like ? make(like->GetName()) : nullptr;
}

int32_t TextIdOf(const std::string& key) { return GWTextDatabase::FindId(key, GWTextDatabase::GetInstance()); }

// The tiles of the "Guest Start" and "Guest End" markers, column by column.
struct GuestTiles {
  LevelTile* start = nullptr;
  LevelTile* end = nullptr;
};
GuestTiles FindGuestTiles(const LevelGrid& grid) {
  GuestTiles found;
  for (int32_t x = 0; x < grid.width; ++x)
    for (int32_t y = 0; y < grid.height; ++y) {
      LevelTile* t = grid.GetTile(x, y);
      if (t->flags & kTileGuestStart)
        found.start = t;
      else if (t->flags & kTileGuestEnd)
        found.end = t;
      if (found.start && found.end) return found;
    }
  return found;
}

// The unit types of a "Player 1", "Player 2", ... list, at most eight kept.
void ReadPlayerList(const Json::Value& below, uint32_t (&types)[8]) {
  const std::vector<std::string> names = NumberedStrings(below, "Player ", 1, kPlayerListKeys);
  for (size_t i = 0; i < names.size() && i < 8; ++i) types[i] = Character::GetTypeByName(names[i].c_str());
}

// How a dialog brings in a speaker that is not on the field.
enum class GuestWay {
  kStays,         // the guest walks in and stays (the start dialog)
  kEnemyLeaves,   // enemies walk out again the way they came (objective dialogs)
  kAlwaysLeaves,  // the guest walks out again (spawn messages, for their speakers)
};

// Appends each line of a dialog object as a step; a speaker who is not on the field
// becomes the scene's guest, on the level's guest tiles.
void AppendDialog(Level& level, const Json::Value& dialog, AIObjectiveCutScene& scene, GuestWay way,
                  uint8_t scripted) {
  for (const std::string& line : DialogLines(dialog)) {
    AICutSceneStep step;
    step.portraitType = Character::GetTypeByName(line.c_str());
    step.speaker = step.portraitType ? level.FindCharacterByType(step.portraitType) : nullptr;
    step.textId = TextIdOf(line);
    scene.steps.push_back(step);
    if (!step.portraitType || step.speaker) continue;
    bool leaves = false;
    if (way == GuestWay::kAlwaysLeaves) {
      bool guest = false;
      for (int32_t t : kSpawnGuestTypes) guest = guest || t == step.portraitType;
      if (!guest) continue;
      leaves = true;
    } else if (way == GuestWay::kEnemyLeaves) {
      leaves = IsEnemyType(step.portraitType);
    }
    const GuestTiles tiles = FindGuestTiles(level.grid);
    scene.startTile = tiles.start;
    scene.arrivalTile = tiles.end;
    if (leaves) {
      scene.returnStartTile = tiles.end;
      scene.exitTile = tiles.start;
    }
    scene.scriptedGuest = scripted;
    scene.guestType = step.portraitType;
  }
}

// The dialog object of that key below the level file's dialog section, if any.
bool FindDialog(const Json::Value& root, const char* section, const std::string& key, Json::Value& out) {
  Json::Value dialogs;
  return FindLevelObject(root, section, dialogs) && FindLevelObject(dialogs, key, out);
}
}  // namespace

void Level::LoadMission() {
  VulmothApp* app = App();
  // 1.
  GWJson file;
  if (!file.Load(app ? app->levelFile : std::string())) return;
  const Json::Value& root = file.root;
  if (app) {
    app->counters.enemiesKilled = 0;
    app->counters.investigatorsLost = 0;
  }

  // 2.
  int32_t value = 0;
  if (FindLevelInt(root, "ScoreComplete", value)) score = static_cast<uint32_t>(value);
  if (FindLevelInt(root, "ArtilleryFire", value)) artilleryAvailable = value != 0 ? 1 : 0;
  if (FindLevelInt(root, "MoneyComplete", value)) money = static_cast<uint32_t>(value);
  if (FindLevelInt(root, "XPComplete", value)) experience = static_cast<uint32_t>(value);

  // 3.
  for (int i = 1; i <= kMustSurviveKeys; ++i) {
    std::string name;
    if (FindLevelString(root, "MustSurvive " + std::to_string(i), name))
      mustSurvive[i - 1] = Character::GetTypeByName(name.c_str());
  }

  // 4.
  PlaceSquad();

  // 5.
  for (int n = 1; n <= kPlayerSlotKeys; ++n) {
    std::string name;
    if (FindLevelString(root, "Player Slot " + std::to_string(n), name)) PlaceLevelUnit(n, name);
  }

  // 6.
  Json::Value dialog;
  if (FindDialog(root, "Level Start Dialog", "Dialog", dialog))
    AppendDialog(*this, dialog, startDialog, GuestWay::kStays, 0);

  // 7.
  for (int n = 1; n <= kObjectiveKeys; ++n) {
    const std::string key = "Objective " + std::to_string(n);
    Json::Value entry;
    if (!FindLevelObject(root, key, entry)) break;
    Objective* o = GetObjective(static_cast<uint32_t>(n));
    if (FindDialog(root, "Level Objectives Dialog", key, dialog))
      AppendDialog(*this, dialog, o->cutScene, GuestWay::kEnemyLeaves, 1);
    std::string text;
    if (FindLevelInt(entry, "TurnWait", value)) o->turnCount = static_cast<uint8_t>(value);
    if (FindLevelInt(entry, "Exit", value)) o->exit = value != 0 ? 1 : 0;
    if (FindLevelString(entry, "Type", text)) o->kind = Objective::KindFromName(text.c_str());
    if (FindLevelString(entry, "Spawn Name", text)) {
      for (int32_t i = 0; i < grid.count; ++i)
        for (uint32_t m = 1; m <= kSpawnObjectiveMarkers; ++m)
          if ((tiles[i].flags & TileSpawnObjectiveFlag(m)) && text == "Spawn Objective " + std::to_string(m))
            o->AddTile(&tiles[i]);
    }
    // Its spawners wait for the objective to be done.
    if (o->kind == Objective::kSpawnOn)
      for (LevelTile* tile : o->spawnerTiles)
        if (tile->spawner) tile->spawner->enabled = 0;
    if (FindLevelInt(entry, "TurnCount", value)) o->turnCount = static_cast<uint8_t>(value);
    if (FindLevelString(entry, "Target", text)) {
      o->unitType = Character::GetTypeByName(text.c_str());
      o->unit = FindEnemyByType(static_cast<int32_t>(o->unitType));
    }
    if (FindLevelString(entry, "TextID", text)) o->textId = static_cast<uint32_t>(TextIdOf(text));
    ReadPlayerList(entry, o->unitTypes);
  }

  // 8.
  for (int n = 1; n <= kSpawnMessageKeys; ++n) {
    const std::string key = "Spawn Message " + std::to_string(n);
    Json::Value entry;
    if (!FindLevelObject(root, key, entry)) continue;
    AISpawnEvent* event = GetSpawnMessage(static_cast<uint32_t>(n));
    if (FindDialog(root, "Spawn Level Messages Dialog", key, dialog))
      AppendDialog(*this, dialog, event->cutScene, GuestWay::kAlwaysLeaves, 1);
    ReadPlayerList(entry, event->unitTypes);
  }

  // 9.
  objectives.Sort(CompareObjectives);

  // 10. Spawners already in reach, or switched on from the start, place their first units.
  UpdateSpawners();

  // 11. The units the spawners made are on the field now.
  for (AICutSceneStep& step : startDialog.steps)
    if (!step.speaker && step.portraitType) step.speaker = FindCharacterByType(step.portraitType);

  // 12.
  for (GWList::Node* n = objectives.head; n && n->next; n = n->next) {
    auto* o = static_cast<Objective*>(n->element);
    if ((o->kind == Objective::kKill || o->kind == Objective::kHeal) && !o->unit)
      o->unit = FindEnemyByType(static_cast<int32_t>(o->unitType));
    o->next = static_cast<Objective*>(n->next->element);
  }

  // 13.
  SetCurrentObjective(objectives.head ? static_cast<Objective*>(objectives.head->element) : nullptr);

  // 14.
  if (hud && hud->turnCounterText) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(turnCounter));
    hud->turnCounterText->SetText(text);
  }

  // 15. The boss's level glows where it rises.
  PlayBossLevelEffect();

  // 16. Every unit starts the mission in its right mind.
  constexpr uint32_t kMindFlags =
      Character::kFlagInsane | Character::kFlagPanic | Character::kFlagItemUsed | Character::kFlagFrenzy;
  for (GWList::Node* n = allUnits.head; n; n = n->next) {
    auto* unit = static_cast<Character*>(n->element);
    unit->flags &= ~kMindFlags;
    if (!Character::IsPlayerSide(unit) || unit->SAN != 0) continue;
    unit->SAN = static_cast<uint8_t>(5 * unit->POW);
    Character::SetAP(unit, unit->AP, false);
  }
}

void Level::PlaceSquad() {
  VulmothApp* app = App();
  if (!app || app->roster.empty()) return;
  std::stable_sort(app->roster.begin(), app->roster.end(),
                   [](const RosterEntry& a, const RosterEntry& b) { return CompareRosterEntriesByType(a, b) < 0; });
  bool first = true;
  for (RosterEntry& entry : app->roster) {
    const Character* member = entry.character;
    if (!member) continue;
    const int32_t type = member->unitTypeId;
    // A named member's own slot, even when a unit stands there; else the first open one.
    LevelTile* tile = nullptr;
    for (int32_t i = 0; i < grid.count && !tile && IsNamedMember(type); ++i)
      if (tiles[i].playerSlot && (tiles[i].playerSlot >> 8) == type) tile = &tiles[i];
    if (!tile) tile = FindFirstFreeSlotTile();
    if (!tile) continue;
    Character* unit = SpawnCharacter(tile, Character::GetTypeName(type));
    if (!unit) continue;
    entry.removeFlag = 1;
    unit->SetTypeName(member->displayName);
    unit->MaxHP = static_cast<uint8_t>(entry.maxHPCurrent);
    Character::SetHP(unit, unit->MaxHP, false);
    unit->DEX = static_cast<uint8_t>(entry.dexCurrent);
    unit->INT = static_cast<uint8_t>(entry.intCurrent);
    unit->STR = static_cast<uint8_t>(entry.strCurrent);
    unit->POW = static_cast<uint8_t>(entry.powCurrent);
    Character::SetSanity(unit, static_cast<uint8_t>(entry.sanCurrent), false);
    for (int k = 0; k < 2; ++k) {
      ReplaceItem(unit->equipment[k], member->equipment[k], [this](const char* n) { return CreateEquipmentByName(n); });
      ReplaceItem(unit->armour[k], member->armour[k], [this](const char* n) { return CreateArmourByName(n); });
      ReplaceItem(unit->weapons[k], member->weapons[k], [this](const char* n) { return CreateWeapon(n); });
      Weapon* weapon = unit->weapons[k];
      if (weapon && weapon->model && unit->bodyModel)
        if (GlimmerwickGfx::GWRef* hand = unit->bodyModel->FindChild("BONE_rh", GlimmerwickGfx::GW_TYPE_BONE))
          GlimmerwickGfx::GWRef::AddChild(hand, weapon->model);
    }
    unit->SelectWeaponSlot(0, false);
    unit->currentEquipment = 0;
    Character::UpdateVisibleTargets(unit);
    for (int i = 0; i < Character::kSkillCount && i < RosterEntry::kSkillCount; ++i)
      Character::SetSkill(unit, i, static_cast<uint8_t>(entry.skillCurrent[i]));
    Character::RefillAP(unit);
    Character::UpdateRevivalTime(unit);
    if (hud) hud->CreateHPLabel(unit);
    if (unit->rootModel) scene.AddNodeTree(unit->rootModel);
    unit->PlayAnimation(frameClock.now, kAnimIdle, 1.0f, true, true, 1.0f);
    if (first) {
      RequeueCharacter(unit);
      FocusCameraOnCharacter(unit, true);
      first = false;
    }
  }
  app->RemoveFlaggedRosterEntries();
}

void Level::PlaceLevelUnit(int slot, const std::string& name) {
  const uint8_t type = Character::GetTypeByName(name.c_str());
  LevelTile* tile = nullptr;
  for (int32_t i = 0; i < grid.count && !tile; ++i)
    if (tiles[i].playerSlot && (tiles[i].playerSlot >> 8) == type) tile = &tiles[i];
  for (int32_t i = 0; i < grid.count && !tile; ++i)
    if (tiles[i].playerSlot && (tiles[i].playerSlot & 0xFF) == slot) tile = &tiles[i];
  if (!tile) return;
  if (tile->occupant && tile->occupant->unitTypeId != type) tile = FindFreeNeighbourTile(tile);
  // The unit is there already (the squad brought it).
  if (!tile || tile->occupant) return;
  Character* unit = SpawnCharacter(tile, Character::GetTypeName(type));
  if (!unit) return;
  if (hud) hud->CreateHPLabel(unit);
  if (unit->rootModel) scene.AddNodeTree(unit->rootModel);
  if (turnQueue.empty()) {
    RequeueCharacter(unit);
    FocusCameraOnCharacter(unit, true);
  }
}

}  // namespace Vulmoth
