// The battle section as built and torn down, its sound table, and the battle's item
// templates and weapon prototypes over the sample data (no window: textures stay empty).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWParticleSystem.h"
#include "engine/gfx/GWTriangleModel.h"
#include "engine/platform/GWMessageBox.h"
#include "game/battle/Level.h"
#include "game/shell/DataMounts.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Character.h"
#include "game/units/ItemFactories.h"
#include "game/units/WeaponClasses.h"
#include "tests/battle/BattleFixtures.h"

using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWFileSystem;
using Vulmoth::Level;
using Vulmoth::Weapon;

namespace {

// An application (the battle reaches it for the current level) over the sample data.
class Battle : public testing::Test {
 protected:
  static void LoadSharedGraphics(Level& level) { BattleTest::LoadSharedGraphics(level); }
  // Makes the "Json" mount a fresh folder holding only the given files.
  void JsonFolderWith(std::initializer_list<std::pair<const char*, const char*>> files) {
    // The running test's name is part of the path, so two tests of this fixture do not write into
    // one folder.
    json = testing::TempDir() + "gw_battle_json_" +
           testing::UnitTest::GetInstance()->current_test_info()->name();
    // Files left by an earlier run go first, because some tests depend on a file being absent.
    std::filesystem::remove_all(json);
    std::filesystem::create_directories(json);
    for (const auto& [name, text] : files) std::ofstream(json + "/" + name) << text;
    // Item files are then looked for in this folder alone, so a test calls this before it loads
    // templates or makes its first weapon.
    GlimmerwickFramework::g_JsonMount = GWFileSystem::Instance()->Mount(nullptr, json, "TestJson", true);
  }

  BattleTest::SampleApp data;
  // Borrowed from data, which is declared first and so is built before this initialiser reads it;
  // data keeps the ownership.
  Vulmoth::VulmothApp* app = data.app.get();
  std::string json;
};

// Climbs the parent links from node. A node counts as under itself, and a null node is under
// nothing.
bool Under(const GWRef* node, const GWRef* ancestor) {
  for (; node; node = node->parent)
    if (node == ancestor) return true;
  return false;
}

}  // namespace

TEST_F(Battle, ALevelNeverLoadedHoldsWhatItsConstructionMadeAndLeavesCleanly) {
  {
    // The inner block ends this Level's life before the application's pointer is checked again
    // below.
    Level level(7);
    EXPECT_EQ(app->currentLevel, &level);
    EXPECT_EQ(level.name, "LEVEL");
    EXPECT_EQ(level.flags, Level::kSectionFlags);
    EXPECT_EQ(level.levelNumber, 7u);
    EXPECT_EQ(level.artilleryAvailable, 1);
    EXPECT_EQ(level.ambient[0] + level.ambient[1] + level.ambient[2], 3 * 255);
    // Capacity, not size: the path has its room reserved while it may still be empty.
    EXPECT_GE(level.grid.path.capacity(), 100u);
    for (uint8_t cost : level.grid.terrainCost) EXPECT_EQ(cost, 1);
    for (GWFixedMaterial* m : {level.objectiveMaterial, level.routeMaterial}) ASSERT_NE(m, nullptr);
    // The level's pointers and the loader's entries of these names must be the same objects, not
    // equal copies.
    EXPECT_EQ(level.loader.FindAsset(GW_TYPE_FIXED_MATERIAL, "ObjMat"), level.objectiveMaterial);
    EXPECT_EQ(level.loader.FindAsset(GW_TYPE_FIXED_MATERIAL, "SelRMat"), level.routeMaterial);
    EXPECT_EQ(level.objectiveMaterial->materialFlags, 0x23u);
    EXPECT_EQ(level.routeMaterial->materialFlags, 0x21u);
    // The call fills four floats; only the three colour parts are summed below, and the fourth is
    // left unchecked.
    float white[4];
    level.objectiveMaterial->GetDiffuseColour(white);
    EXPECT_EQ(white[0] + white[1] + white[2], 3.0f);
    // Prototypes are not part of construction: the first CreateWeapon of a type fills its slot.
    for (Weapon* w : level.weaponPrototypes) EXPECT_EQ(w, nullptr);
    for (auto* sound : level.sounds) EXPECT_EQ(sound, nullptr);
  }
  // Destroying the Level takes it out of the application, so nothing reached through currentLevel
  // can outlive it.
  EXPECT_EQ(app->currentLevel, nullptr);
  // A Level for the application's own level number.
  app->levelId = 6;
  // With no argument the constructor reads app->levelId, which therefore has to be set first.
  Level level;
  EXPECT_EQ(level.levelNumber, 6u);
}

TEST_F(Battle, SoundTables) {
  // Unit types: the squad, each creature family, the human enemies (none), and types
  // outside the enemy range (the player side).
  const std::pair<uint32_t, int> units[] = {{1, 40},  {13, 40}, {40, 40}, {0, 40},  {14, -1}, {25, -1},
                                            {26, 39}, {29, 39}, {30, 35}, {35, 35}, {34, 34}, {31, 37},
                                            {33, 37}, {36, 31}, {37, 31}, {38, 32}, {39, 32}};
  // A slot of -1 means the type has no sound. Several types may share one slot, as 1, 13 and 0 all
  // give 40.
  for (const auto& [type, slot] : units) EXPECT_EQ(Level::UnitSoundSlot(type), slot) << type;
  const std::pair<uint32_t, int> weapons[] = {{1, 3},   {14, 3},  {4, 4},   {6, 5},   {7, 5},   {5, 6},
                                              {2, 7},   {3, 8},   {12, 10}, {13, 10}, {8, 21},  {9, 21},
                                              {10, 22}, {11, 22}, {17, 9},  {22, 9},  {15, -1}, {16, -1},
                                              {23, -1}, {25, -1}, {30, -1}, {0, -1}};
  // Types 1 and 14 share slot 3, while 15 and 0 have none and give -1.
  for (const auto& [type, slot] : weapons) EXPECT_EQ(Level::WeaponSoundSlot(type), slot) << type;
  // What Load reads where: the track and two slots stay without a file of their own.
  const std::pair<int, int> files[] = {{0, -1},  {1, 35},  {2, 50},  {3, 82},  {9, 51},  {23, 45}, {24, -1},
                                       {25, 60}, {29, 70}, {31, 22}, {40, 49}, {42, 28}, {43, -1}, {44, -1}};
  // This maps a slot to a file id, a step after the two tables above: weapon type 1 gives slot 3,
  // and slot 3 reads file 82.
  for (const auto& [slot, id] : files) EXPECT_EQ(Level::SoundFileId(slot), id) << slot;

  Level level(2);
  // A made-up address that is only compared, never followed. It has to leave the table again
  // before the Level is destroyed, so that the teardown never meets it.
  auto* rifleShot = reinterpret_cast<GlimmerwickFramework::GWSound*>(0x10);
  // Slot 3 is filled by hand because nothing has been loaded; the other slots stay null, so only a
  // weapon that maps to 3 can find a sound.
  level.sounds[3] = rifleShot;
  Vulmoth::LeeEnfield rifle;
  Vulmoth::Pigeon pigeon;
  EXPECT_EQ(level.GetWeaponSound(&rifle), rifleShot);
  EXPECT_EQ(level.GetWeaponSound(&pigeon), nullptr);
  EXPECT_EQ(level.GetWeaponSound(nullptr), nullptr);
  level.sounds[3] = nullptr;
  // A death cry by the unit's type: the tentacle has the polyp's.
  auto* polypCry = reinterpret_cast<GlimmerwickFramework::GWSound*>(0x20);
  level.sounds[31] = polypCry;
  // Type 37 maps to slot 31, filled just above, so the tentacle gets that pointer. The officer,
  // type 15, has no sound to find and gets null.
  Vulmoth::Character tentacle(37), officer(15);
  EXPECT_EQ(level.GetUnitSound(&tentacle), polypCry);
  EXPECT_EQ(level.GetUnitSound(&officer), nullptr);
  EXPECT_EQ(level.GetUnitSound(nullptr), nullptr);
  // Emptied for the same reason as slot 3, before level goes out of scope.
  level.sounds[31] = nullptr;
}

TEST_F(Battle, TemplatesFromTheirFilesAndCopiesByName) {
  // The third file exists and parses, but its member is not called Chitin, so its AV of 9 must not
  // reach any template.
  JsonFolderWith({{"ArmourSteelHelmet.json", R"({"Steel Helmet": {"AV": 4, "APcost": 1, "Value": 120}})"},
                  {"EquipmentGasMask.json", R"({"Gas Mask": {"UsageCount": 3, "Value": 90}})"},
                  {"ArmourChitin.json", R"({"Something Else": {"AV": 9}})"}});
  Level level(2);
  level.LoadItemTemplates();
  // A loaded template carries its index plus one as its id: index 6 holds 7 here, and equipment
  // index 3 holds kind 4. That leaves 0 free to mean not loaded.
  EXPECT_EQ(level.armourTemplates[6].armourId, 7u);
  EXPECT_EQ(level.armourTemplates[6].AV, 4);
  // The template itself stays nameless; the copy made by name below is what carries the name.
  EXPECT_STREQ(level.armourTemplates[6].GetName(), "");
  EXPECT_EQ(level.equipmentTemplates[3].kind, 4u);
  // A missing file and a file without the member both leave kind 0 and the defaults.
  for (int missing : {0, 8}) {
    EXPECT_EQ(level.armourTemplates[missing].armourId, 0u) << missing;
    EXPECT_EQ(level.armourTemplates[missing].AV, 0) << missing;
  }
  EXPECT_EQ(level.equipmentTemplates[0].kind, 0u);
  EXPECT_EQ(level.equipmentTemplates[0].Amount0, 255);

  // The caller owns what the create calls return, hence the unique_ptr around each copy.
  std::unique_ptr<Vulmoth::Armour> helmet(level.CreateArmourByName("Steel Helmet"));
  ASSERT_NE(helmet, nullptr);
  EXPECT_STREQ(helmet->GetName(), "Steel Helmet");
  EXPECT_EQ(helmet->AV, 4);
  EXPECT_EQ(helmet->Value, 120u);
  // A known name gives a copy even though its template was never loaded: it has the name, id 0 and
  // the defaults. Weapons differ, as they give null without a prototype.
  std::unique_ptr<Vulmoth::Armour> chitin(level.CreateArmourByName("Chitin"));
  ASSERT_NE(chitin, nullptr);
  EXPECT_STREQ(chitin->GetName(), "Chitin");
  EXPECT_EQ(chitin->armourId, 0u);
  std::unique_ptr<Vulmoth::Equipment> mask(level.CreateEquipmentByName("Gas Mask"));
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->UsageCount, 3);
  // Names are matched whole and by case, so a small letter or a trailing space is enough to find
  // nothing.
  for (const char* none : {"None", "steel helmet", "", "Steel Helmet "}) {
    EXPECT_EQ(level.CreateArmourByName(none), nullptr) << none;
    EXPECT_EQ(level.CreateEquipmentByName(none), nullptr) << none;
  }
  EXPECT_EQ(level.CreateArmourByName(nullptr), nullptr);
}

TEST_F(Battle, EachWeaponCopyHasItsOwnModelAndMuzzleEffect) {
  Level level(2);
  // Comes before the first CreateWeapon, since the prototype built there points at the loader's
  // own model and muzzle effect.
  LoadSharedGraphics(level);
  std::unique_ptr<Weapon> first(level.CreateWeapon("Lewis Gun"));
  // Prototypes sit at type id less one. The pointer is taken between the two calls, so the check
  // below shows that the second call did not build another.
  Weapon* prototype = level.weaponPrototypes[Vulmoth::kWeaponLewis - 1];
  std::unique_ptr<Weapon> second(level.CreateWeapon("Lewis Gun"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(prototype, nullptr);
  EXPECT_EQ(level.weaponPrototypes[Vulmoth::kWeaponLewis - 1], prototype) << "built once";
  // The prototype holds the loader's assets themselves, while the copies below must hold clones of
  // them.
  EXPECT_EQ(prototype->model, level.loader.FindAsset(GW_TYPE_TRIANGLE_MODEL, "lewis"));
  EXPECT_EQ(prototype->muzzleNode, level.loader.FindAsset(GW_TYPE_DUMMY, "mgMuzzleFire"));
  for (Weapon* w : {first.get(), second.get()}) {
    EXPECT_EQ(w->prototype, prototype);
    EXPECT_STREQ(w->GetName(), "Lewis Gun");
    EXPECT_EQ(w->typeId, Vulmoth::kWeaponLewis);
    EXPECT_EQ(w->APcost, prototype->APcost);
    EXPECT_EQ(w->DAMAGEmax, prototype->DAMAGEmax);
    ASSERT_NE(w->model, nullptr);
    EXPECT_NE(w->model, prototype->model);
    EXPECT_STREQ(w->model->GetName(), "lewis");
    // Searched from the copy's own model, so the parent check below proves that the effect hangs
    // on this weapon and not on the prototype.
    GWRef* muzzle = w->model->FindChild("lewis_muzzle", GW_TYPE_DUMMY);
    ASSERT_NE(muzzle, nullptr);
    ASSERT_NE(w->muzzleNode, nullptr);
    EXPECT_EQ(w->muzzleNode->parent, muzzle);
    EXPECT_STREQ(w->muzzleNode->GetName(), "mgMuzzleFire");
    int bound = 0;
    // The table ends at an entry with a null systemName. Counting the entries guards against an
    // empty table, which would pass the loop without checking anything.
    for (GWEffectTableEntry* e = w->GetMuzzleFire()->GetTable(); e->systemName; ++e, ++bound) {
      ASSERT_NE(e->system, nullptr) << e->systemName;
      // A cloned table could still point at the prototype's particle systems; each must lie below
      // this copy's muzzle node.
      EXPECT_TRUE(Under(e->system, w->muzzleNode)) << e->systemName;
    }
    EXPECT_EQ(bound, 3);
  }
  // The loop compared each copy with the prototype; this compares the copies with each other.
  EXPECT_NE(first->model, second->model);
  EXPECT_NE(first->muzzleNode, second->muzzleNode);

  // Two types, one model; the pigeon has none and is ready at once, whatever its file says.
  std::unique_ptr<Weapon> gewehr(level.CreateWeapon("Gewehr"));
  std::unique_ptr<Weapon> enfield(level.CreateWeapon("Lee Enfield"));
  for (Weapon* w : {gewehr.get(), enfield.get()}) {
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->model, nullptr);
    EXPECT_STREQ(w->model->GetName(), "lee_enfield_low");
  }
  std::unique_ptr<Weapon> pigeon(level.CreateWeapon("Carrier Pigeon"));
  ASSERT_NE(pigeon, nullptr);
  EXPECT_EQ(pigeon->model, nullptr);
  // The file's value stays on the prototype, 5 as checked next, and only the copy starts at 0.
  EXPECT_EQ(pigeon->ResetTime, 0);
  EXPECT_EQ(level.weaponPrototypes[Vulmoth::kWeaponPigeon - 1]->ResetTime, 5);
  for (const char* none : {"None", "lewis gun", "Lewis", ""})
    EXPECT_EQ(level.CreateWeapon(none), nullptr) << none;
  EXPECT_EQ(level.CreateWeapon(nullptr), nullptr);
}

TEST_F(Battle, AWeaponWhosePrototypeWasNeverBuiltIsNotMade) {
  // Only the club has a file, so every other weapon type is without one in this test.
  JsonFolderWith({{"WeaponClub.json", R"({"Club": {"APcost": 3}})"}});
  Level level(2);
  LoadSharedGraphics(level);
  // With no file there is no prototype, and the call gives null and leaves the slot null instead
  // of making a weapon of defaults.
  EXPECT_EQ(level.CreateWeapon("Lewis Gun"), nullptr);
  EXPECT_EQ(level.weaponPrototypes[Vulmoth::kWeaponLewis - 1], nullptr);
  std::unique_ptr<Weapon> club(level.CreateWeapon("Club"));
  ASSERT_NE(club, nullptr);
  EXPECT_EQ(club->APcost, 3);
  ASSERT_NE(club->model, nullptr);
  EXPECT_STREQ(club->model->GetName(), "shovel");
  // A file changed while the Level runs changes nothing once the prototype exists.
  std::ofstream(json + "/WeaponClub.json") << R"({"Club": {"APcost": 9}})";
  // The stream above was a temporary, closed at the end of its statement, so the 9 is on disk by
  // now. The copy still takes 3 from the prototype.
  std::unique_ptr<Weapon> again(level.CreateWeapon("Club"));
  EXPECT_EQ(again->APcost, 3);
}

TEST_F(Battle, ItemsMadeByNameAreTheCurrentBattlesWhileItLasts) {
  {
    Level level(2);
    LoadSharedGraphics(level);
    // Declared after the Level, so the weapon is destroyed first, while its prototype still
    // exists.
    std::unique_ptr<Weapon> rifle(Vulmoth::FindWeaponByName("Lee Enfield"));
    ASSERT_NE(rifle, nullptr);
    // A prototype from this Level's table shows that the free function went through the current
    // battle.
    EXPECT_EQ(rifle->prototype, level.weaponPrototypes[Vulmoth::kWeaponLeeEnfield - 1]);
    EXPECT_NE(rifle->model, nullptr);
  }
  // Without a battle the item comes from its file, with no model.
  std::unique_ptr<Weapon> rifle(Vulmoth::FindWeaponByName("Lee Enfield"));
  ASSERT_NE(rifle, nullptr);
  // The Level above is gone and its prototypes with it, so an item made now must not refer to one.
  EXPECT_EQ(rifle->prototype, nullptr);
  EXPECT_EQ(rifle->model, nullptr);
  std::unique_ptr<Vulmoth::Armour> helmet(Vulmoth::FindArmourByName("Steel Helmet"));
  EXPECT_NE(helmet, nullptr);
}
