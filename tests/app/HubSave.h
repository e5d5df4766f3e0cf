// A main-campaign save as the game writes it, for whole-game runs that resume one: built
// from the save format's bytes so that a change to the reader shows in the runs.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace GameRun {
inline std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
inline std::string Str(const std::string& s) { return U32(static_cast<uint32_t>(s.size() + 1)) + s + '\0'; }

// A campaign save taken in the hub after level 2, with an empty roster.
inline std::string HubSave() {
  std::string save = U32(0x00010204) + Str("TEAM_MANAGEMENT");
  for (uint32_t counter : {0u, 0u, 300u, 5u, 1u, 900u, 100u, 0u, 450u, 0u}) save += U32(counter);
  const float speed = 1.0f;
  save += U32(2) + Str("LevelTheBattleOfPuddingLane.json") + U32(0) +
          std::string(reinterpret_cast<const char*>(&speed), 4) + std::string(42, '\0') + U32(0) + U32(0) +
          U32(0);
  return save;
}

// The save folder of the run's home under `dir`, made anew with the hub save as the main
// campaign's level-start save; returns the folder.
inline std::string WriteHubSave(const std::string& dir) {
  const std::string folder = dir + "/home/Documents/Tallowbrook Ltd";
  std::system(("rm -rf '" + dir + "/home'; mkdir -p '" + folder + "'").c_str());
  std::ofstream(folder + "/levelStart.data", std::ios::binary) << HubSave();
  return folder;
}
}  // namespace GameRun
