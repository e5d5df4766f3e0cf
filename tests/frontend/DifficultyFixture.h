// The menus' fixture with the difficulty factors of the sample rules and a current factor
// neither of them has, and the save files of both campaigns, for the screens that start a
// campaign.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/frontend/MenuFixture.h"

class DifficultyFixture : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    Vulmoth::GameSettings::DifficultyNormal = 0.75f;
    Vulmoth::GameSettings::DifficultyHard = 1.0f;
    Vulmoth::GameSettings::difficultyFactor = 0.5f;
  }
  void Touch(const std::string& name) { std::ofstream(saves + "/" + name) << "x"; }
  bool Exists(const std::string& name) const { return std::filesystem::exists(saves + "/" + name); }
  // Every campaign save file of both campaigns.
  const std::vector<std::string> kAllSaves = {
      "lastObjective.data",    "lastTurn.data",    "prevLastTurn.data",    "levelStart.data",
      "qd_lastObjective.data", "qd_lastTurn.data", "qd_prevLastTurn.data", "qd_levelStart.data"};
};
