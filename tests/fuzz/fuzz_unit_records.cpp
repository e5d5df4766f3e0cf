// Unit records of saves over arbitrary bytes, read one after the other until the image
// ends: each makes its roster unit (from a small statistics file of its own, so that the
// fields and items of a readable record are set), makes nothing for an unknown type, or
// reports the end inside a record; nothing is read past the image.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileSystem.h"
#include "game/units/Character.h"

namespace {
// A "Json" mount with a statistics file for a squad type and an enemy type and one weapon.
void MountStats() {
  const std::string dir = std::filesystem::temp_directory_path().string() + "/gw_fuzz_unit_records";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/CharacterBritishSergeant.json")
      << R"({"British Sergeant": {"HP": 20, "MaxHP": 20, "POW": 10, "WeaponSlot1": "Bayonet"}})";
  std::ofstream(dir + "/EnemyGermanSoldier.json") << R"({"German Soldier": {"HP": 20, "MaxHP": 20, "AP": 6}})";
  std::ofstream(dir + "/WeaponBayonet.json") << R"({"Bayonet": {"DAMAGEmax": 9, "APcost": 3}})";
  GlimmerwickFramework::g_JsonMount =
      GlimmerwickFramework::GWFileSystem::Instance()->Mount(nullptr, dir, "Json", true);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Files the stand-in data does not have would ask for a message box.
  setenv("GW_HEADLESS", "1", 1);
  MountStats();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GlimmerwickFramework::GWFile file;
  file.OpenMemory(data, static_cast<uint32_t>(size > 1u << 20 ? 1u << 20 : size));
  // Each record takes at least its type word, so the loop ends.
  for (int i = 0; i < 64; ++i) {
    Vulmoth::Character* unit = nullptr;
    const bool read = Vulmoth::Character::LoadState(file, unit);
    delete unit;
    if (!read || file.Remaining() == 0) break;
  }
  return 0;
}
