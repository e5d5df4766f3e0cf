// Campaign saves over arbitrary bytes: the reader of everything before the section's
// state, with an application whose name lists the roster's units draw from and unit
// files for a squad type and an enemy type, so that readable roster records make their
// units. A save is read whole or refused; nothing is read past the image.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileSystem.h"
#include "game/shell/CampaignSave.h"
#include "game/shell/VulmothApp.h"

namespace {
Vulmoth::VulmothApp* g_app = nullptr;

void MountStats() {
  const std::string dir = std::filesystem::temp_directory_path().string() + "/gw_fuzz_campaign_save";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/CharacterBritishSergeant.json")
      << R"({"British Sergeant": {"HP": 20, "MaxHP": 20, "POW": 10, "WeaponSlot1": "Bayonet"}})";
  std::ofstream(dir + "/EnemyGermanSoldier.json")
      << R"({"German Soldier": {"HP": 20, "MaxHP": 20, "AP": 6}})";
  std::ofstream(dir + "/WeaponBayonet.json") << R"({"Bayonet": {"DAMAGEmax": 9, "APcost": 3}})";
  GlimmerwickFramework::g_JsonMount =
      GlimmerwickFramework::GWFileSystem::Instance()->Mount(nullptr, dir, "Json", true);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Files the stand-in data does not have would ask for a message box.
  setenv("GW_HEADLESS", "1", 1);
  g_app = new Vulmoth::VulmothApp();
  g_app->surnames = {{"Hale", 0}, {"Crane", 0}};
  g_app->firstInitials = {{"A", 0}};
  MountStats();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GlimmerwickFramework::GWFile file;
  file.OpenMemory(data, static_cast<uint32_t>(size > 1u << 20 ? 1u << 20 : size));
  Vulmoth::CampaignSave save;
  if (Vulmoth::ReadCampaignSave(file, save)) Vulmoth::ResumeSectionByName(save.sectionName);
  return 0;
}
