// The unit factory over the sample data on a small grid (no window: textures stay empty):
// every unit type spawned with its class, type, name, pick colour, animation sets, effect
// bones and weapon bones; prototypes shared by a type; the failures; and bare units made
// for the roster.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <typeinfo>

#include "engine/framework/GWFileDatabase.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/GWBone.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWMaterialList.h"
#include "engine/gfx/GWParticleSystem.h"
#include "engine/gfx/GWTriangleMesh.h"
#include "engine/gfx/GWTriangleModel.h"
#include "game/units/Weapon.h"
#include "tests/battle/BattleFixtures.h"

using namespace GlimmerwickGfx;
using BattleTest::RecordingUnit;
using GlimmerwickFramework::GWFileDatabase;
using GlimmerwickFramework::GWTextDatabase;
using Vulmoth::Character;
using Vulmoth::Level;

namespace {

// A null ref and a ref without a name both read as "", so a missing parent shows up as a failed
// name comparison rather than a crash.
std::string NameOf(const GWRef* r) { return r && r->GetName() ? r->GetName() : ""; }

// Null for a null node. The tests index the result directly, so the node has to be checked before
// its colour is read.
const uint8_t* PickColour(const GWNode* node) { return node ? node->pickColour : nullptr; }

// Looks at the newest box alone and wants its caption empty. An older box with the same text would
// satisfy it too, so the log is cleared before the call under test.
bool LastBox(const std::string& text) {
  const auto& log = GlimmerwickPlatform::GWMessageBoxLog();
  return !log.empty() && log.back().text == text && log.back().caption.empty();
}

class UnitFactory : public testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, but TearDown still runs; resetting a
  // level that was never made does nothing.
  void SetUp() override {
    ASSERT_TRUE(data.loaded);
    level = BattleTest::GridLevel(8, 6);
  }
  // The level goes first, while the sample app and the recorded classes it was used with are still
  // alive.
  void TearDown() override { level.reset(); }
  // Row by row and without a bounds check: on the 8 by 6 grid x runs from 0 to 7 and y from 0 to
  // 5, so Tile(4, 5) is entry 5 * 8 + 4 = 44.
  Vulmoth::LevelTile* Tile(int x, int y) { return &level->tiles[y * level->width + x]; }

  // Declaration order matters: `app` further down is initialised from `data.app`, so `data` has to
  // be built before it.
  BattleTest::SampleApp data;
  BattleTest::RecordedClasses classes;
  std::unique_ptr<Level> level;
  Vulmoth::VulmothApp* app = data.app.get();
};

}  // namespace

TEST_F(UnitFactory, EveryUnitTypeComesWithItsClassNameColourAnimationsAndEffectBones) {
  // The bones the death dust and the blood sit on; null: drawn from the top of the head,
  // the head and the chest.
  const struct {
    // The key for both the type row and the spawn; it has to match letter for letter, case
    // included.
    const char* name;
    const char* dust;
    // With null the bone is drawn at spawn, so the test accepts any of the three instead of
    // pinning one.
    const char* blood;
  } expected[] = {
      {"Captain Zuve", "BONE_chest", nullptr},
      {"Zidodod Dodov", "BONE_chest", nullptr},
      {"Dede Reri", "BONE_chest", nullptr},
      {"Professor Daruvezizo", "BONE_chest", nullptr},
      {"Zozo Rorud", "BONE_chest", nullptr},
      {"British Soldier", "BONE_chest", nullptr},
      {"British Soldier Equip", "BONE_chest", nullptr},
      {"Female Antiquarian", "BONE_chest", nullptr},
      {"British Sergeant", "BONE_chest", nullptr},
      {"Female Investigator", "BONE_chest", nullptr},
      {"Male Dilettante", "BONE_chest", nullptr},
      {"Male Investigator", "BONE_chest", nullptr},
      {"Sapper Dezov", "BONE_chest", nullptr},
      {"German Soldier", "BONE_chest", nullptr},
      {"German Officer", "BONE_chest", nullptr},
      {"German Dummy 1", "BONE_chest", nullptr},
      {"German Dummy 2", "BONE_chest", nullptr},
      {"German Dummy 3", "BONE_chest", nullptr},
      {"German Storm Trooper", "BONE_chest", nullptr},
      {"Cultist Officer", "BONE_chest", nullptr},
      {"Cultist Soldier Type1", "BONE_chest", nullptr},
      {"Cultist Soldier Type2", "BONE_chest", nullptr},
      {"Cultist Shock Trooper Type1", "BONE_chest", nullptr},
      {"Cultist Shock Trooper Type2", "BONE_chest", nullptr},
      {"Docktor Zedod", "BONE_chest", nullptr},
      {"Zombie Soldier Lv1", "BONE_chest", "BONE_head"},
      {"Zombie Soldier Lv2", "BONE_chest", "BONE_head"},
      {"Zombie Soldier Lv3", "BONE_chest", "BONE_head"},
      {"Zombie Soldier Lv4", "BONE_chest", "BONE_head"},
      {"VulmothidZom", "BONE_vlm_top", "BONE_vlm20"},
      {"Leng Spider Lv 1", "BONE_chest", nullptr},
      {"Leng Spider Lv 2", "BONE_chest", nullptr},
      {"Leng Spider Mage", "BONE_chest", nullptr},
      {"Star Spawn Of Vulmoth", "BONE_vlm_top", "BONE_vlm20"},
      {"Vulmothid", "BONE_vlm_top", "BONE_vlm20"},
      {"Flying Polyp", "BONE_chest", nullptr},
      {"Tentacle", "BONE_tent_02", "BONE_tent_02"},
      {"Dark Young 2", "BONE_dy_top", "BONE_dy_top"},
      {"Dark Young", "BONE_dy_top", "BONE_dy_top"},
  };
  // A unit type added to the game without a row here stops the test at once, instead of going
  // unchecked.
  ASSERT_EQ(sizeof expected / sizeof expected[0], Vulmoth::kUnitTypeCount);
  std::set<std::string> surnames;
  for (const auto& s : app->surnames) surnames.insert(s.text);
  // The test's own count of each side, kept in step with the spawns to predict the next pick
  // colour. With 39 units neither count reaches 255, so wrapping is left to a test of its own.
  uint8_t players = 0, enemies = 0;
  int i = 0;
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    const Vulmoth::UnitTypeRow* row = Vulmoth::FindUnitTypeRow(e.name);
    ASSERT_NE(row, nullptr);
    // Eight units fill a row before the next begins: the last one, i = 38, lands on (6, 4), so no
    // two share a tile.
    Vulmoth::LevelTile* tile = Tile(i % 8, i / 8);
    ++i;
    Character* unit = level->SpawnCharacter(tile, e.name);
    ASSERT_NE(unit, nullptr);

    // Its class, type and prototype.
    Character* prototype = level->unitPrototypes[row->type - 1];
    // Types count from 1 and the array from 0, so the German Soldier, type 14, has its prototype
    // at index 13.
    ASSERT_NE(prototype, nullptr);
    EXPECT_NE(dynamic_cast<RecordingUnit*>(unit), nullptr);
    // The exact class is compared, because the cast above would also accept a class derived from
    // the expected one.
    EXPECT_EQ(typeid(*unit), typeid(*prototype));
    EXPECT_EQ(unit->prototype, prototype);
    EXPECT_EQ(unit->unitTypeId, static_cast<int32_t>(row->type));

    // Its name: its text, or a name drawn from the lists.
    if (row->nameTextId) {
      const std::string& text = GWTextDatabase::GetString(row->nameTextId, GWTextDatabase::GetInstance());
      // Addresses are compared, not contents: a text that exists but happens to be empty still
      // counts as found, while the shared null string does not.
      EXPECT_NE(&text, &GWTextDatabase::NullString());
      // A unit keeps at most 31 characters of its name, so a longer text is expected cut to its
      // first 31.
      EXPECT_EQ(std::string(unit->GetName()), text.substr(0, 31));
    } else {
      const std::string name = unit->GetName();
      // Room for an initial, the full stop and at least one letter of surname; it also makes
      // reading name[1] valid. For "A.Bcd" the surname looked up is "Bcd".
      ASSERT_GE(name.size(), 3u);
      EXPECT_EQ(name[1], '.');
      EXPECT_TRUE(surnames.count(name.substr(2))) << name;
    }

    // Placed on its tile in its side's next pick colour.
    const bool player = Character::IsPlayerSide(unit);
    // The count before this unit is its colour number: the first enemy is expected in (32, 0, 0),
    // the second in (32, 1, 1), and the first squad member in (16, 0, 0).
    const uint8_t n = player ? players++ : enemies++;
    const uint8_t red = player ? 16 : 32;
    EXPECT_EQ(tile->occupant, unit);
    EXPECT_EQ(unit->tile, tile);
    ASSERT_NE(unit->rootModel, nullptr);
    ASSERT_NE(unit->bodyModel, nullptr);
    ASSERT_NE(unit->headModel, nullptr);
    const GWVector3 at = unit->rootModel->worldMatrix.GetTranslation();
    EXPECT_FLOAT_EQ(at.x, tile->position[0]);
    EXPECT_FLOAT_EQ(at.y, tile->position[1]);
    // Body and head carry the same colour, so a pick on either one leads to the same unit.
    for (const GWNode* m : {unit->bodyModel, unit->headModel}) {
      EXPECT_TRUE(m->entityFlags & GW_ENTITY_PICKABLE);
      EXPECT_EQ(PickColour(m)[0], red);
      EXPECT_EQ(PickColour(m)[1], n);
      EXPECT_EQ(PickColour(m)[2], n);
    }
    EXPECT_EQ(unit->bodyModel->parent, unit->rootModel);
    EXPECT_EQ(NameOf(unit->headModel->parent), "BONE_head");
    EXPECT_NE(unit->bodyModel, prototype->bodyModel) << "a clone of its own";
    // The test's counts were raised above, so they already include this unit, as the level's lists
    // must by now.
    EXPECT_EQ(player ? level->players.count : level->enemies.count, uint32_t(player ? players : enemies));
    // Enemies come out of the factory with the reaction flag set, squad members with it clear.
    EXPECT_EQ(player, !(unit->flags & Character::kFlagReactionReady));

    // Its prototype's animation table holds, at each slot of its list, the set its file
    // names, and nothing elsewhere.
    const Vulmoth::UnitAnimationList* list = Vulmoth::UnitAnimationListOf(row->type);
    ASSERT_NE(list, nullptr);
    auto* recorded = dynamic_cast<RecordingUnit*>(prototype);
    // Counted over the whole table, not just the listed slots, so that a set in a slot the list
    // does not mention is noticed below.
    int filled = 0;
    for (GWAnimationSet* set : recorded->table) filled += set != nullptr;
    // A set, because a slot listed twice fills one place in the table. Both entries would then
    // have to name the same file to pass the name check.
    std::set<int> slots;
    for (uint8_t k = 0; k < list->count; ++k) {
      const Vulmoth::UnitAnimationEntry& entry = list->entries[k];
      slots.insert(entry.index);
      const std::string& file = GWFileDatabase::GetString(entry.fileId, GWFileDatabase::GetInstance());
      ASSERT_NE(recorded->table[entry.index], nullptr) << "slot " << int(entry.index) << ": " << file;
      // The set is named after its file without the extension: a set "walk" would belong to
      // "walk.gfxMob".
      EXPECT_EQ(NameOf(recorded->table[entry.index]) + ".gfxMob", file);
    }
    EXPECT_EQ(filled, int(slots.size()));

    // The death dust and the blood on their bones, each playing its holder's table.
    ASSERT_NE(unit->GetDeathDustSystem(), nullptr);
    EXPECT_EQ(NameOf(unit->GetDeathDustSystem()), "dust_small");
    EXPECT_EQ(NameOf(unit->GetDeathDustSystem()->parent), e.dust);
    EXPECT_TRUE(unit->GetDeathDustSystem()->nodeFlags & GW_NODE_PARENT_TRANSLATION_ONLY);
    ASSERT_NE(unit->GetBloodEffectSystem(), nullptr);
    const std::string bloodBone = NameOf(unit->GetBloodEffectSystem()->parent);
    if (e.blood)
      EXPECT_EQ(bloodBone, e.blood);
    else
      EXPECT_TRUE(bloodBone == "BONE_top" || bloodBone == "BONE_head" || bloodBone == "BONE_chest")
          << bloodBone;
    // The table has no count; an entry with a null systemName ends it. Each entry before that must
    // have been given its system.
    for (GWEffectTableEntry* t = unit->GetDeathDust()->GetTable(); t->systemName; ++t)
      EXPECT_NE(t->system, nullptr) << t->systemName;

    // Weapons in hand (the web on the chest); a creature drops the models of spells.
    for (Vulmoth::Weapon* w : unit->weapons) {
      // Weapon slots may be empty.
      if (!w) continue;
      const Vulmoth::WeaponType* type = Vulmoth::Weapon::FindType(w->typeId);
      // The limit is on the type number: a spell of type 26 or above must have no model, while a
      // spell of type 25 goes on to the checks below like any other weapon.
      if (w->IsSpell() && row->type > 25) {
        EXPECT_EQ(w->model, nullptr) << w->GetName();
        continue;
      }
      // A weapon type that names no model has nothing to hang on a bone.
      if (!type->model) continue;
      ASSERT_NE(w->model, nullptr) << w->GetName();
      EXPECT_EQ(NameOf(w->model->parent),
                w->typeId == Vulmoth::kWeaponLengSpiderWeb ? "BONE_chest" : "BONE_rh");
    }
  }
  EXPECT_EQ(level->allUnits.count, Vulmoth::kUnitTypeCount);
  // Enemies first, then the squad.
  bool seenPlayer = false;
  // Once a squad member has been seen, no enemy may follow: enemy, enemy, squad passes, enemy,
  // squad, enemy fails. The British Soldier was spawned before the German Soldier, so the order
  // cannot simply be that of spawning.
  for (GWList::Node* node = level->allUnits.head; node; node = node->next) {
    const bool player = Character::IsPlayerSide(static_cast<Character*>(node->element));
    EXPECT_FALSE(seenPlayer && !player);
    seenPlayer = seenPlayer || player;
  }
  // Each side is one chain from its first unit to its last.
  for (GWList* side : {&level->players, &level->enemies}) {
    // Starts at 1 for the head, which no link within the count leads to: three units have two
    // links and give 3. The walk needs the last unit's link to be null, and each side to have a
    // unit, which the table above provides.
    int linked = 1;
    for (Character* u = static_cast<Character*>(side->head->element); u->linkedUnit; u = u->linkedUnit)
      ++linked;
    EXPECT_EQ(linked, int(side->count));
  }
}

TEST_F(UnitFactory, UnitsOfOneTypeShareItsPrototypeAndTakeTheNextColour) {
  Character* first = level->SpawnCharacter(Tile(1, 1), "German Dummy 2");
  Character* second = level->SpawnCharacter(Tile(2, 1), "German Dummy 2");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->prototype, second->prototype);
  // Takes the type number itself, not the array index that is one lower.
  EXPECT_EQ(first->prototype, level->GetCharacterTemplate(17));
  EXPECT_EQ(PickColour(first->bodyModel)[0], 32);
  EXPECT_EQ(PickColour(first->bodyModel)[1], 0);
  EXPECT_EQ(PickColour(second->bodyModel)[1], 1);
  EXPECT_EQ(PickColour(second->bodyModel)[2], 1);
  // Units of a side are linked in the order they were spawned.
  EXPECT_EQ(first->linkedUnit, second);
  // Each has a skeleton of its own, under its own root.
  GWRef* firstHead = first->bodyModel->FindChild("BONE_head", GW_TYPE_BONE);
  GWRef* secondHead = second->bodyModel->FindChild("BONE_head", GW_TYPE_BONE);
  ASSERT_NE(firstHead, nullptr);
  // If the clones shared bones, posing one unit would move the other, and both heads would hang
  // from the same neck.
  EXPECT_NE(firstHead, secondHead);
  EXPECT_EQ(first->headModel->parent, firstHead);
  EXPECT_EQ(second->headModel->parent, secondHead);
  // The enemy faces the grid's centre while the squad is empty; the next one faces the
  // squad's first unit.
  EXPECT_NE(first->yaw, 0.0f);
  // Spawned before the third enemy, which needs someone to face, and in the same column, x = 4, so
  // that the direction between them has no sideways part.
  Character* squad = level->SpawnCharacter(Tile(4, 5), "British Soldier");
  Character* third = level->SpawnCharacter(Tile(4, 1), "German Dummy 2");
  ASSERT_NE(squad, nullptr);
  ASSERT_NE(third, nullptr);
  // Rows run towards -y: straight down its column, which is where a unit faces at yaw 0.
  EXPECT_NEAR(third->yaw, 0.0f, 1e-5f) << "straight down the grid towards the squad";
  // The two sides count their spawns separately; the squad member between the second and third
  // enemy does not use up an enemy colour.
  EXPECT_EQ(level->enemySpawnCount, 3);
  EXPECT_EQ(level->playerSpawnCount, 1);
  // Valid types run from 1 to 39, the number of rows in the table of the first test; 0 lies just
  // below and 40 just above.
  EXPECT_EQ(level->GetCharacterTemplate(0), nullptr);
  EXPECT_EQ(level->GetCharacterTemplate(40), nullptr);
  EXPECT_EQ(level->GetCharacterTemplate(42), nullptr);
}

TEST_F(UnitFactory, AColourStillWornOnTheFieldIsNotGivenAgainWhenTheCountWraps) {
  Character* a = level->SpawnCharacter(Tile(0, 0), "German Soldier");
  // Puts the byte counter on its last value: the next enemy takes 255 and the counter wraps to 0,
  // which the first enemy still wears.
  level->enemySpawnCount = 255;
  Character* b = level->SpawnCharacter(Tile(1, 0), "German Soldier");
  Character* c = level->SpawnCharacter(Tile(2, 0), "German Soldier");
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(PickColour(a->bodyModel)[1], 0);
  EXPECT_EQ(PickColour(b->bodyModel)[1], 255);
  EXPECT_EQ(PickColour(c->bodyModel)[1], 1) << "0 is still worn";
  // The skipped number is used up as well: the third enemy passed over 0, took 1 and left 2 for
  // the next.
  EXPECT_EQ(level->enemySpawnCount, 2);
}

TEST_F(UnitFactory, NamesAndTheSpawnEffect) {
  Character* young2 = level->SpawnCharacter(Tile(0, 0), "Dark Young 2");
  Character* young = level->SpawnCharacter(Tile(1, 0), "Dark Young");
  Character* captain = level->SpawnCharacter(Tile(2, 0), "Captain Zuve");
  Character* polyp = level->SpawnCharacter(Tile(3, 0), "Flying Polyp");
  ASSERT_TRUE(young2 && young && captain && polyp);
  // Both kinds of dark young show this one text, although they are separate types.
  const std::string& darkYoung = GWTextDatabase::GetString(0x20049, GWTextDatabase::GetInstance());
  EXPECT_EQ(std::string(young2->GetName()), darkYoung);
  EXPECT_EQ(std::string(young->GetName()), darkYoung);
  EXPECT_EQ(std::string(captain->GetName()),
            GWTextDatabase::GetString(0x20052, GWTextDatabase::GetInstance()));
  // The polyp's own effect plays under a copy of the Level's dummy on its top bone; the
  // dark young's second kind has its dummy on its crown.
  GWRef* top = polyp->bodyModel->FindChild("BONE_top", GW_TYPE_BONE);
  ASSERT_NE(top, nullptr);
  GWRef* perpetual = top->FindChild("polyp_perpetual", GW_TYPE_DUMMY);
  ASSERT_NE(perpetual, nullptr);
  EXPECT_EQ(NameOf(perpetual->parent), "BONE_top");
  // The level's loaded dummy stays where it is as the master; hanging it on a unit directly would
  // leave none for the next polyp.
  EXPECT_NE(perpetual, level->loader.FindAsset(GW_TYPE_DUMMY, "polyp_perpetual"));
  GWEffectTableEntry* table = static_cast<RecordingUnit*>(polyp)->perpetual.GetTable();
  ASSERT_NE(table->system, nullptr);
  EXPECT_EQ(table->system->parent, perpetual);
  GWRef* crown = young2->bodyModel->FindChild("BONE_dy_top", GW_TYPE_BONE);
  ASSERT_NE(crown, nullptr);
  GWRef* vlm = crown->FindChild("vlm_particle", GW_TYPE_DUMMY);
  ASSERT_NE(vlm, nullptr);
  EXPECT_EQ(vlm->parent, crown);
  EXPECT_EQ(
      young->bodyModel->FindChild("BONE_dy_top", GW_TYPE_BONE)->FindChild("vlm_particle", GW_TYPE_DUMMY),
      nullptr);
}

TEST_F(UnitFactory, TheAmbientLightTintsTheModels) {
  // Set before the spawn, so that the unit is made under this light. The three channels differ, so
  // a mixed-up order would show.
  level->ambient[0] = 255;
  level->ambient[1] = 128;
  level->ambient[2] = 0;
  Character* unit = level->SpawnCharacter(Tile(0, 0), "German Soldier");
  ASSERT_NE(unit, nullptr);
  for (GWNode* node : {unit->bodyModel, unit->headModel, unit->weapons[0]->model}) {
    auto* model = dynamic_cast<GWTriangleModel*>(node);
    ASSERT_NE(model, nullptr);
    auto* material = dynamic_cast<GWFixedMaterial*>(model->mesh->materialList->Entry(0));
    ASSERT_NE(material, nullptr) << NameOf(node);
    // Four values are filled in, but the test leaves the fourth alone.
    float c[4];
    material->GetDiffuseColour(c);
    EXPECT_FLOAT_EQ(c[0], 1.0f);
    // The light's bytes are scaled from 0..255 to 0..1, so 128 becomes about 0.502. That is not
    // exact in a float, hence the tolerance.
    EXPECT_NEAR(c[1], 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(c[2], 0.0f);
  }
}

TEST_F(UnitFactory, ANameOfNoTypeOrATypeWithoutAPrototypeMakesNoUnit) {
  for (const char* name : {"german soldier", "Anyone", "", "Nobody"}) {
    // Cleared for each name, so that the box of the name before cannot stand in for a missing one.
    GlimmerwickPlatform::GWClearMessageBoxLog();
    EXPECT_EQ(level->SpawnCharacter(Tile(0, 0), name), nullptr) << name;
    EXPECT_TRUE(LastBox("LevelAI,3974")) << name;
  }
  EXPECT_EQ(level->SpawnCharacter(Tile(0, 0), nullptr), nullptr);
  // A failed spawn leaves no trace: the tile stays free and no unit is counted.
  EXPECT_EQ(Tile(0, 0)->occupant, nullptr);
  EXPECT_EQ(level->allUnits.count, 0u);
}

TEST_F(UnitFactory, ATypeWhoseStatsFileNeverLoadedHasNoPrototypeToCopy) {
  // A "Json" mount without the unit files: the factory has nothing to copy from.
  const std::string empty = testing::TempDir() + "gw_battle_no_units";
  // No error when the folder is already there from an earlier run.
  std::filesystem::create_directories(empty);
  GlimmerwickFramework::g_JsonMount =
      GlimmerwickFramework::GWFileSystem::Instance()->Mount(nullptr, empty, "X", true);
  // Cleared after the mount has been swapped, so that the box found below comes from the spawn.
  GlimmerwickPlatform::GWClearMessageBoxLog();
  EXPECT_EQ(level->SpawnCharacter(Tile(0, 0), "German Soldier"), nullptr);
  EXPECT_TRUE(LastBox("LevelAI,3974"));
  // Index 13 is the German Soldier's place; the failed load must leave it null rather than holding
  // a half-made prototype.
  EXPECT_EQ(level->unitPrototypes[13], nullptr);
  EXPECT_EQ(Tile(0, 0)->occupant, nullptr);
}

TEST(Roster, BareUnitsAreOfThePlainClassWithoutModels) {
  // No level and no recorded classes here, just the sample data. Declared first, so it outlives
  // the units made from it.
  BattleTest::SampleApp data;
  // The caller owns the unit it gets back.
  std::unique_ptr<Character> soldier(Vulmoth::CreateCharacterByName("German Soldier"));
  ASSERT_NE(soldier, nullptr);
  // Compared exactly, since a cast to Character would accept a unit of any derived class.
  EXPECT_EQ(typeid(*soldier), typeid(Character));
  EXPECT_EQ(soldier->unitTypeId, 14);
  EXPECT_EQ(soldier->rootModel, nullptr);
  EXPECT_EQ(soldier->bodyModel, nullptr);
  EXPECT_STRNE(soldier->GetName(), "NoName");
  std::unique_ptr<Character> captain(Vulmoth::CreateCharacterByName("Captain Zuve"));
  ASSERT_NE(captain, nullptr);
  // Unlike a spawned captain, a bare one is not given his text; the soldier above, whose name is
  // drawn from the lists, already has one.
  EXPECT_STREQ(captain->GetName(), "NoName");
  EXPECT_EQ(Vulmoth::CreateCharacterByName("captain zuve"), nullptr);
  EXPECT_EQ(Vulmoth::CreateCharacterByName("Anyone"), nullptr);
}
