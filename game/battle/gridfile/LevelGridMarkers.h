// What the texts of a grid file's records mean to the battle: a marker names a flag, a
// prop, an effect, a spawn message or an objective area (without regard to case); a name
// is a squad start slot (exactly) or the unit a spawner makes.
#pragma once
#include <cstdint>

namespace Vulmoth {

struct GridMarker {
  enum Kind {
    kNone,  // means nothing: ignored
    kSpawnObjective,
    kGuestStart,
    kGuestEnd,
    kDressingStation,
    kDressingStationTable,
    kMustardGas,
    kEnvSmoke,
    kMachineSmoke,
    kSpawnMessage,
    kObjective,
  };
  static constexpr uint32_t kSpawnObjectives = 20;
  static constexpr uint32_t kSpawnMessages = 10;
  static constexpr uint32_t kObjectives = 20;

  Kind kind = kNone;
  uint32_t number = 0;  // of a spawn objective, spawn message or objective
};

GridMarker ClassifyGridMarker(const char* text);

constexpr int kPlayerSlots = 10;
// The squad start slot (1 to 10) a tile's name gives, or 0. "player slot 1" is no slot.
int PlayerSlotOfName(const char* name);

}  // namespace Vulmoth
