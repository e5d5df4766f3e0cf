// The unit type table: for each unit type id its class, statistics file, display name,
// unit name and model files. Display names are compared byte for byte.
#include "game/units/UnitTypes.h"

#include <cstddef>
#include <cstring>

namespace Vulmoth {
namespace {
// A row's place is its type id minus one, because UnitTypeRowById indexes the array without
// comparing ids; a new type goes at the end, together with a higher kUnitTypeCount. Every row
// needs a display name, since the name search hands it to strcmp. The last number says how many
// model files count: the Flying Polyp has 262 and 259 with a 2, while a row with a 1 leaves its
// second file at 0. Types may share a name text, as 30 and 35 do with 0x20050.
const UnitTypeRow kRows[kUnitTypeCount] = {
    {1, "CaptainHill", "CharacterCaptainHill.json", "Captain Zuve", 0x20052, {94}, 1},
    {2, "ZidododGreen", "CharacterZidododGreen.json", "Zidodod Dodov", 0x20051, {125, 94}, 2},
    {3, "DedeGold", "CharacterDedeGold.json", "Dede Reri", 0x20047, {124}, 1},
    {4, "ProfessorDaruvezizo", "CharacterProfessorDaruvezizo.json", "Professor Daruvezizo", 0x2003A, {92}, 1},
    {5, "BillRorud", "CharacterBillRorud.json", "Zozo Rorud", 0x20056, {125, 94}, 2},
    {6, "BritishSoldier", "CharacterBritishSoldier.json", "British Soldier", 0, {125, 94}, 2},
    {7, "BritishSoldierEquip", "CharacterBritishSoldierEquip.json", "British Soldier Equip", 0, {125, 94}, 2},
    {8, "FemaleAntiquarian", "CharacterFemaleAntiquarian.json", "Female Antiquarian", 0, {173}, 1},
    {9, "BritishSergeant", "CharacterBritishSergeant.json", "British Sergeant", 0, {125, 94}, 2},
    {10, "FemaleInvest", "CharacterFemaleInvestigator.json", "Female Investigator", 0, {173}, 1},
    {11, "MaleDilettante", "CharacterMaleDilettante.json", "Male Dilettante", 0, {174}, 1},
    {12, "MaleInvest", "CharacterMaleInvestigator.json", "Male Investigator", 0, {174}, 1},
    {13, "SapperBrown", "CharacterSapperBrown.json", "Sapper Dezov", 0x20039, {125, 94}, 2},
    {14, "GermanSoldier", "EnemyGermanSoldier.json", "German Soldier", 0x20040, {176, 125}, 2},
    {15, "GermanOfficer", "EnemyGermanOfficer.json", "German Officer", 0x20041, {176, 125}, 2},
    {16, "GermanDummy1", "EnemyGermanDummy1.json", "German Dummy 1", 0x20044, {176, 125}, 2},
    {17, "GermanDummy2", "EnemyGermanDummy2.json", "German Dummy 2", 0x20043, {176, 125}, 2},
    {18, "GermanDummy3", "EnemyGermanDummy3.json", "German Dummy 3", 0x20042, {176, 125}, 2},
    {19, "GermanStormTrooper", "EnemyGermanStormTrooper.json", "German Storm Trooper", 0x2003F, {175}, 1},
    {20, "CultistOfficer", "EnemyCultistOfficer.json", "Cultist Officer", 0x2004E, {105}, 1},
    {21, "CultistSoldierType1", "EnemyCultistSoldierType1.json", "Cultist Soldier Type1", 0x2004B, {239}, 1},
    {22, "CultistSoldierType2", "EnemyCultistSoldierType2.json", "Cultist Soldier Type2", 0x2004A, {239}, 1},
    {23,
     "CultistShockTrooperType1",
     "EnemyCultistShockTrooperType1.json",
     "Cultist Shock Trooper Type1",
     0x2004D,
     {106},
     1},
    {24,
     "CultistShockTrooperType2",
     "EnemyCultistShockTrooperType2.json",
     "Cultist Shock Trooper Type2",
     0x2004C,
     {106},
     1},
    {25, "DocktorZedod", "EnemyDocktorZedod.json", "Docktor Zedod", 0x20048, {122}, 1},
    {26, "ZombieSoldierLv1", "EnemyZombieLevel1.json", "Zombie Soldier Lv1", 0x20034, {314}, 1},
    {27, "ZombieSoldierLv2", "EnemyZombieLevel2.json", "Zombie Soldier Lv2", 0x20033, {315}, 1},
    {28, "ZombieSoldierLv3", "EnemyZombieLevel3.json", "Zombie Soldier Lv3", 0x20032, {316}, 1},
    {29, "ZombieSoldierLv4", "EnemyZombieLevel4.json", "Zombie Soldier Lv4", 0x20031, {317}, 1},
    {30, "VulmothIdZom", "EnemyVulmothidZom.json", "VulmothidZom", 0x20050, {104}, 1},
    {31, "LengSpiderLv1", "EnemyLengSpiderLevel1.json", "Leng Spider Lv 1", 0x2003D, {217}, 1},
    {32, "LengSpiderLv2", "EnemyLengSpiderLevel2.json", "Leng Spider Lv 2", 0x2003C, {218}, 1},
    {33, "LengSpiderMage", "EnemyLengSpiderMage.json", "Leng Spider Mage", 0x2003B, {219}, 1},
    {34, "StarSpawn", "EnemyStarSpawnOfVulmoth.json", "Star Spawn Of Vulmoth", 0x20037, {280}, 1},
    {35, "VulmothId", "EnemyVulmothid.json", "Vulmothid", 0x20050, {103}, 1},
    {36, "Polyp", "EnemyFlyingPolyp.json", "Flying Polyp", 0x20045, {262, 259}, 2},
    {37, "Tentacle", "EnemyTentacle.json", "Tentacle", 0x20036, {281}, 1},
    {38, "DarkYoung2", "EnemyDarkYoung2.json", "Dark Young 2", 0x20049, {108}, 1},
    {39, "DarkYoung", "EnemyDarkYoung.json", "Dark Young", 0x20049, {107}, 1},
};

// The eight animation lists. The squad's is kept in the order its files are loaded in;
// the order only decides which file comes first.
const UnitAnimationEntry kSquad[] = {{4, 187},  {5, 7},    {6, 295},  {7, 186},  {8, 6},    {19, 4},
                                     {9, 294},  {10, 256}, {0, 208},  {1, 209},  {14, 304}, {15, 305},
                                     {11, 188}, {13, 246}, {12, 307}, {16, 242}, {17, 243}, {18, 95},
                                     {20, 212}, {21, 178}, {3, 5},    {2, 95}};
// Slot numbers mean something only within their own list: file 187 sits in slot 4 for the squad
// but in slot 2 here, so an index must not be carried from one family to another.
const UnitAnimationEntry kHumanEnemies[] = {{0, 208},  {1, 209},  {2, 187}, {3, 7},   {4, 295},  {5, 186},
                                            {6, 6},    {7, 5},    {8, 294}, {9, 117}, {10, 304}, {11, 305},
                                            {12, 242}, {13, 243}, {14, 95}, {15, 4}};
// Slots 8 and 9 are left out, so ten entries reach up to slot 11. The entry count is therefore no
// bound for the slot numbers.
const UnitAnimationEntry kZombies[] = {{0, 208}, {1, 189}, {2, 296}, {3, 8},    {4, 117},
                                       {5, 256}, {6, 304}, {7, 244}, {10, 180}, {11, 212}};
// One file may serve two slots: 191 fills both 1 and 8. Slot 5 has no entry.
const UnitAnimationEntry kSpiders[] = {{0, 210}, {1, 191}, {2, 298}, {3, 10},
                                       {4, 119}, {6, 308}, {7, 247}, {8, 191}};
// The one creature list that fills slots 0 to 11 without a gap; file 2 is used for both 3 and 8.
const UnitAnimationEntry kVulmothids[] = {{0, 206}, {1, 184}, {2, 292}, {3, 2},  {4, 109},  {5, 257},
                                          {6, 302}, {7, 240}, {8, 2},   {9, 88}, {10, 177}, {11, 211}};
// Neither slot 0 nor slot 5 has an entry, so code that plays a slot cannot count on 0 being filled
// for every family.
const UnitAnimationEntry kPolyp[] = {{1, 190}, {2, 297}, {3, 9}, {4, 118}, {6, 306}, {7, 245}, {8, 9}};
// The shortest list, with five entries in slots 1, 3, 4, 6 and 7.
const UnitAnimationEntry kTentacle[] = {{1, 192}, {3, 11}, {4, 120}, {6, 309}, {7, 248}};
// Serves types 38 and 39 alike, although their model files differ (108 and 107).
const UnitAnimationEntry kDarkYoung[] = {{0, 207}, {1, 185}, {2, 293}, {3, 3}, {4, 116}, {6, 303}, {7, 241}};

// The length is deduced from the array, so the count follows when entries are added. It is stored
// in one byte, which limits a list to 255 entries.
template <size_t N>
constexpr UnitAnimationList List(const UnitAnimationEntry (&entries)[N]) {
  return {entries, static_cast<uint8_t>(N)};
}
// UnitAnimationListOf picks from this array by fixed position, so reordering it or inserting in
// the middle would give families the wrong animations.
const UnitAnimationList kLists[] = {List(kSquad),    List(kHumanEnemies), List(kZombies),
                                    List(kSpiders),  List(kVulmothids),   List(kPolyp),
                                    List(kTentacle), List(kDarkYoung)};
}  // namespace

// The ranges do not overlap, so the order of the tests does not affect the answer.
const UnitAnimationList* UnitAnimationListOf(uint32_t type) {
  // Types above 39 count as player side here but fail the human test on the next line, as does
  // type 0. The two together leave just 1 to 13 for the squad's list.
  const bool playerSide = type < 14 || type > 39;
  const bool human = type >= 1 && type <= 25;
  if (playerSide && human) return &kLists[0];
  if (type >= 14 && type <= 25) return &kLists[1];
  if (type >= 26 && type <= 29) return &kLists[2];
  if (type >= 31 && type <= 33) return &kLists[3];
  // Type 30 lies between the zombies (26 to 29) and the spiders (31 to 33) but shares its list
  // with 34 and 35, so it must stay out of both neighbouring ranges.
  if (type == 30 || type == 34 || type == 35) return &kLists[4];
  if (type == 36) return &kLists[5];
  if (type == 37) return &kLists[6];
  if (type == 38 || type == 39) return &kLists[7];
  // Reached by 0 and by ids above 39, such as kUnitTypeAnyone (42).
  return nullptr;
}

// Gives the first of kUnitTypeCount rows; the caller keeps its index below that count.
const UnitTypeRow* UnitTypeRows() { return kRows; }

// Searches from the top and returns the first match, so display names have to be unique for each
// type to be found.
const UnitTypeRow* FindUnitTypeRow(const char* displayName) {
  if (!displayName) return nullptr;
  for (const UnitTypeRow& row : kRows)
    if (std::strcmp(row.displayName, displayName) == 0) return &row;
  return nullptr;
}

const UnitTypeRow* UnitTypeRowById(uint32_t type) {
  // The check comes before the subtraction because the id is unsigned: 0 minus 1 would wrap to a
  // huge index. Type 39 reads kRows[38], and 40 gives null.
  if (type < 1 || type > kUnitTypeCount) return nullptr;
  return &kRows[type - 1];
}

}  // namespace Vulmoth
