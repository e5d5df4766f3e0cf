// Fixtures of the unit tests: units with weapons and armour made in the test, the
// statistic tables set to known rows, texts at the ids the rules show, and a battle (the
// application, a Level with its interface and a small grid) for what only a battle shows.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/framework/GWFileDatabase.h"
#include "engine/framework/GWRand.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "game/battle/Level.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Armour.h"
#include "game/units/Character.h"
#include "game/units/Equipment.h"
#include "game/units/GameRules.h"
#include "game/units/StatTables.h"
#include "game/units/Weapon.h"
#include "tests/support/LevelGrid.h"

namespace UnitsTest {

// Texts at given entry numbers of a table (the entries between them empty).
inline void SetTexts(uint32_t table, std::initializer_list<std::pair<uint32_t, const char*>> entries) {
  using GlimmerwickFramework::GWTextDatabase;
  GWTextDatabase* texts = GWTextDatabase::GetInstance();
  texts->tableCount = 10;
  GlimmerwickFramework::GWFileDatabase::AllocateTables(texts);
  auto& keys = texts->keys[table];
  auto& values = texts->values[table];
  keys.clear();
  values.clear();
  for (const auto& e : entries) {
    if (keys.size() <= e.first) {
      keys.resize(e.first + 1);
      values.resize(e.first + 1);
    }
    keys[e.first] = "key_" + std::to_string(e.first);
    values[e.first] = e.second;
  }
}

// The texts the rules and the label show, in English, at their ids.
inline void SetRuleTexts() {
  SetTexts(1, {{0x04, "Up in %d"},
               {0x0A, "Martial Arts"},
               {0x0C, "Shotgun"},
               {0x0D, "Rifle"},
               {0x0E, "Machine Gun"},
               {0x0F, "Handgun"},
               {0x12, "Mythos"},
               {0x14, "Artillery"},
               {0x1C, "Gassed"},
               {0x20, "%s panics!"},
               {0x21, "%s runs!"},
               {0x22, "%s screams!"},
               {0x23, "%s hides!"},
               {0x24, "%s freezes!"},
               {0x25, "%s rages!"},
               {0x26, "%s sees red!"},
               {0x27, "%s charges!"},
               {0x28, "%s howls!"},
               {0x29, "%s laughs!"},
               {0x2C, "Mask"},
               {0x31, "Miss"},
               {0x33, "Full"},
               {0x35, "Immune"},
               {0x3B, "Critical!"}});
  SetTexts(2, {{0x58, "No effect"}});
}

// Saves the statistic tables and the rules and puts them back when it goes, so each test
// sets only the rows it needs.
class TablesScope {
 public:
  TablesScope() : saved_(Copy()) { Vulmoth::GameRules::Reset(); }
  ~TablesScope() {
    Restore(saved_);
    Vulmoth::GameRules::Reset();
  }

 private:
  struct Tables {
    uint8_t skills[Vulmoth::StatTables::kSkillCount];
    Vulmoth::StatRangeRow bonus[Vulmoth::StatTables::kAPCostBonusRows];
    Vulmoth::StatRangeRow spell[Vulmoth::StatTables::kSpellPowerBonusRows];
    Vulmoth::StatRangeRow melee[Vulmoth::StatTables::kMeleeDamageBonusRows];
    Vulmoth::StatRangeRow revival[Vulmoth::StatTables::kRevivalTimeRows];
    Vulmoth::StatRangeRow critical[Vulmoth::StatTables::kCriticalHitThresholdRows];
    Vulmoth::StatRangeRow ap[Vulmoth::StatTables::kActionPointsRows];
  };
  static Tables Copy() {
    using Vulmoth::StatTables;
    Tables t;
    std::memcpy(t.skills, StatTables::skillDefaults, sizeof t.skills);
    std::memcpy(t.bonus, StatTables::apCostBonus, sizeof t.bonus);
    std::memcpy(t.spell, StatTables::spellPowerBonus, sizeof t.spell);
    std::memcpy(t.melee, StatTables::meleeDamageBonus, sizeof t.melee);
    std::memcpy(t.revival, StatTables::revivalTime, sizeof t.revival);
    std::memcpy(t.critical, StatTables::criticalHitThreshold, sizeof t.critical);
    std::memcpy(t.ap, StatTables::actionPoints, sizeof t.ap);
    return t;
  }
  static void Restore(const Tables& t) {
    using Vulmoth::StatTables;
    std::memcpy(StatTables::skillDefaults, t.skills, sizeof t.skills);
    std::memcpy(StatTables::apCostBonus, t.bonus, sizeof t.bonus);
    std::memcpy(StatTables::spellPowerBonus, t.spell, sizeof t.spell);
    std::memcpy(StatTables::meleeDamageBonus, t.melee, sizeof t.melee);
    std::memcpy(StatTables::revivalTime, t.revival, sizeof t.revival);
    std::memcpy(StatTables::criticalHitThreshold, t.critical, sizeof t.critical);
    std::memcpy(StatTables::actionPoints, t.ap, sizeof t.ap);
  }
  Tables saved_;
};

// One band row that holds every key from `start` to `end`; the other rows of the table
// hold nothing (Start above End).
inline void OnlyRow(Vulmoth::StatRangeRow* rows, int count, int32_t start, int32_t end, int32_t value,
                    int32_t value2 = 0) {
  for (int i = 0; i < count; ++i) rows[i] = {1, 0, 0, 0};
  rows[0] = {start, end, value, value2};
}

// A weapon of a type's own class with the numbers the test gives.
inline Vulmoth::Weapon* MakeWeapon(Vulmoth::WeaponTypeId type, uint8_t damageMin = 0, uint8_t damageMax = 0) {
  Vulmoth::Weapon* w = Vulmoth::Weapon::FindType(type)->create();
  w->SetName(Vulmoth::Weapon::FindType(type)->displayName);
  w->DAMAGEmin = damageMin;
  w->DAMAGEmax = damageMax;
  return w;
}

inline Vulmoth::Armour* MakeArmour(uint8_t av, uint8_t apCost = 0) {
  auto* a = new Vulmoth::Armour();
  a->AV = av;
  a->APcost = apCost;
  return a;
}

inline Vulmoth::Equipment* MakeItem(uint32_t kind, uint8_t uses, uint8_t a0, uint8_t a1, uint8_t a2,
                                    uint8_t apCost = 0) {
  auto* e = new Vulmoth::Equipment();
  e->kind = kind;
  e->UsageCount = uses;
  e->Amount0 = a0;
  e->Amount1 = a1;
  e->Amount2 = a2;
  e->APCost = apCost;
  return e;
}

// A unit with its numbers: HP and MaxHP, MinHP 0, POW 10 (so a sanity cap of 50) and SAN.
inline std::unique_ptr<Vulmoth::Character> MakeUnit(int32_t type, uint8_t hp = 20, uint8_t san = 50) {
  auto unit = std::make_unique<Vulmoth::Character>(type);
  unit->HP = unit->MaxHP = hp;
  unit->POW = 10;
  unit->SAN = san;
  return unit;
}

// "HP_line": the bar, with "ap_floatX_symbol", "ap_floatX_symbol01", "ap_float_textX"
// and the "HP_Text" that the interface adds first, four times as wide as the number; in
// the interface's loader, which then loads.
inline void MakeLabelTemplate(Vulmoth::LevelCharacterHUD* hud) {
  using namespace GlimmerwickGfx;
  auto* bar = static_cast<GWSprite2D*>(hud->loader.CreateAsset("HP_line", GW_TYPE_SPRITE_2D, false, nullptr));
  bar->halfWidth = 50;
  bar->halfHeight = 8;
  for (const char* name : {"ap_float_textX", "ap_floatX_symbol01", "ap_floatX_symbol", "HP_Text"}) {
    auto* t = static_cast<GWTextPanel2D*>(hud->loader.CreateAsset(name, GW_TYPE_TEXT_PANEL_2D, false, nullptr));
    t->halfWidth = std::strcmp(name, "HP_Text") == 0 ? 400 : 100;
    t->halfHeight = 60;
    GWRef::AddChild(bar, t);
  }
  hud->Load();
}

// An application with a battle: the Level, its interface with a label template of the
// interface scene's shape, and a grid of w x h tiles at their grid positions.
class Battle {
 public:
  explicit Battle(int w = 5, int h = 5) {
    app = new Vulmoth::VulmothApp();
    app->levelId = 2;
    level = new Vulmoth::Level();
    hud = level->hud;
    TestSupport::GiveLevelGrid(*level, w, h);
    MakeLabelTemplate();
  }
  ~Battle() {
    delete level;
    delete app;
  }
  Vulmoth::LevelTile* Tile(int x, int y) { return &level->tiles[y * level->grid.width + x]; }

  void MakeLabelTemplate() { UnitsTest::MakeLabelTemplate(hud); }

  Vulmoth::VulmothApp* app = nullptr;
  Vulmoth::Level* level = nullptr;
  Vulmoth::LevelCharacterHUD* hud = nullptr;
};

}  // namespace UnitsTest
