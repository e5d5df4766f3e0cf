// The unit type table: for each unit type id its class, statistics file, display name,
// unit name and model files. Display names are compared byte for byte.
#include "game/units/UnitTypes.h"

#include <cstring>

namespace Vulmoth {
namespace {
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
    {23, "CultistShockTrooperType1", "EnemyCultistShockTrooperType1.json", "Cultist Shock Trooper Type1", 0x2004D, {106}, 1},
    {24, "CultistShockTrooperType2", "EnemyCultistShockTrooperType2.json", "Cultist Shock Trooper Type2", 0x2004C, {106}, 1},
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
}  // namespace

const UnitTypeRow* UnitTypeRows() { return kRows; }

const UnitTypeRow* FindUnitTypeRow(const char* displayName) {
  if (!displayName) return nullptr;
  for (const UnitTypeRow& row : kRows)
    if (std::strcmp(row.displayName, displayName) == 0) return &row;
  return nullptr;
}

const UnitTypeRow* UnitTypeRowById(uint32_t type) {
  if (type < 1 || type > kUnitTypeCount) return nullptr;
  return &kRows[type - 1];
}

}  // namespace Vulmoth
