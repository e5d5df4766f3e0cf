// Fixtures of the campaign tests: an application over the sample data with a save folder
// of the test's own and short name lists, a section that stands in for a screen, and
// roster units made as a campaign makes them.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWGameSection.h"
#include "engine/platform/GWMessageBox.h"
#include "game/shell/CampaignSave.h"
#include "game/shell/DataMounts.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Character.h"

namespace CampaignTest {

// A screen that keeps nothing of its own, or writes the bytes it is given as its state.
class StandInSection : public GlimmerwickFramework::GWGameSection {
 public:
  explicit StandInSection(const std::string& name, std::string state = "")
      : GWGameSection(name, 8), state_(std::move(state)) {}
  bool Update() override { return false; }
  void Render() override {}
  void SaveState(GlimmerwickFramework::GWFile* f) override {
    if (!state_.empty()) f->Write(state_.data(), static_cast<uint32_t>(state_.size()));
  }

 private:
  std::string state_;
};

class CampaignApp : public testing::Test {
 protected:
  void SetUp() override {
    ResetSettings();
    app = new Vulmoth::VulmothApp();
    GlimmerwickFramework::GWFileSystem::Instance()->root = GW_TEST_DATA_DIR;
    Vulmoth::MountDataFolders();
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    saves = testing::TempDir() + "gw_campaign_" + info->test_suite_name() + "_" + info->name();
    std::filesystem::remove_all(saves);
    std::filesystem::create_directories(saves);
    GlimmerwickFramework::GWFileSystem::Instance()->Mount(nullptr, saves, "SaveGames", true);
    app->surnames = {{"Hale", 0}, {"Crane", 0}, {"Marsh", 0}, {"Tollard", 0}};
    app->firstInitials = {{"A", 0}, {"B", 0}, {"C", 0}};
    GlimmerwickPlatform::GWClearMessageBoxLog();
    for (int i = 0; i < 5; ++i)
      makers_[i] = Vulmoth::GetResumeSectionMaker(static_cast<Vulmoth::ResumeSection>(i));
  }
  void TearDown() override {
    for (int i = 1; i < 5; ++i)
      Vulmoth::SetResumeSectionMaker(static_cast<Vulmoth::ResumeSection>(i), makers_[i]);
    delete app;
    std::filesystem::remove_all(saves);
    ResetSettings();
  }

  // The global settings a load changes, back at their start values.
  static void ResetSettings() {
    Vulmoth::GameSettings::difficultyFactor = 0.75f;
    Vulmoth::GameSettings::DifficultyNormal = 0.75f;
    Vulmoth::GameSettings::DifficultyHard = 1.0f;
    Vulmoth::GameSettings::gameSpeed = 1.0f;
  }

  // A roster unit of a display name, as the recruit screen makes it; the story's
  // investigators, whom the factory leaves to their callers to name, by their type's name.
  Vulmoth::Character* Unit(const char* typeName) {
    Vulmoth::Character* unit = Vulmoth::CreateCharacterByName(typeName);
    EXPECT_NE(unit, nullptr) << typeName;
    if (unit && Vulmoth::Character::IsStoryInvestigator(unit)) unit->SetTypeName(typeName);
    return unit;
  }
  int32_t Hire(const char* typeName) { return app->AddRosterEntry(Vulmoth::RosterEntryFor(Unit(typeName))); }

  std::string SlotBytes(const std::string& name) const {
    std::ifstream in(saves + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void WriteSlot(const std::string& name, const std::string& bytes) const {
    std::ofstream(saves + "/" + name, std::ios::binary | std::ios::trunc) << bytes;
  }
  // Makes the current section one named `name`, owned by the application.
  void SetSection(const std::string& name, const std::string& state = "") {
    delete app->currentSection;
    app->currentSection = new StandInSection(name, state);
  }

  Vulmoth::VulmothApp* app = nullptr;
  std::string saves;

 private:
  Vulmoth::ResumeSectionMaker makers_[5] = {};
};

}  // namespace CampaignTest
