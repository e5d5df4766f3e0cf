// The fuzz targets that make units from saved records: a "Json" mount of a folder of the
// target's own with a statistics file for a squad type and an enemy type and one weapon,
// so that a readable record makes its unit with its fields and items.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/framework/GWFileSystem.h"

inline void MountUnitStats(const char* folderName) {
  const std::string dir = std::filesystem::temp_directory_path().string() + "/" + folderName;
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/CharacterBritishSergeant.json")
      << R"({"British Sergeant": {"HP": 20, "MaxHP": 20, "POW": 10, "WeaponSlot1": "Bayonet"}})";
  std::ofstream(dir + "/EnemyGermanSoldier.json") << R"({"German Soldier": {"HP": 20, "MaxHP": 20, "AP": 6}})";
  std::ofstream(dir + "/WeaponBayonet.json") << R"({"Bayonet": {"DAMAGEmax": 9, "APcost": 3}})";
  GlimmerwickFramework::g_JsonMount =
      GlimmerwickFramework::GWFileSystem::Instance()->Mount(nullptr, dir, "Json", true);
}
