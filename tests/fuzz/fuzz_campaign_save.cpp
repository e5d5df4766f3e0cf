// Campaign saves over arbitrary bytes: the reader of everything before the section's
// state, with an application whose name lists the roster's units draw from and unit
// files for a squad type and an enemy type, so that readable roster records make their
// units. A save is read whole or refused; nothing is read past the image.
#include <cstdint>
#include <cstdlib>

#include "engine/framework/GWFile.h"
#include "game/shell/CampaignSave.h"
#include "game/shell/VulmothApp.h"
#include "tests/fuzz/FuzzUnitStats.h"

namespace {
Vulmoth::VulmothApp* g_app = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Files the stand-in data does not have would ask for a message box.
  setenv("GW_HEADLESS", "1", 1);
  g_app = new Vulmoth::VulmothApp();
  g_app->surnames = {{"Hale", 0}, {"Crane", 0}};
  g_app->firstInitials = {{"A", 0}};
  MountUnitStats("gw_fuzz_campaign_save");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GlimmerwickFramework::GWFile file;
  file.OpenMemory(data, static_cast<uint32_t>(size > 1u << 20 ? 1u << 20 : size));
  Vulmoth::CampaignSave save;
  if (Vulmoth::ReadCampaignSave(file, save)) Vulmoth::ResumeSectionByName(save.sectionName);
  return 0;
}
