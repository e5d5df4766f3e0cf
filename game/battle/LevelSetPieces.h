// The names the level-9 buttons' set piece reads, shared by the battle and the data check
// so that both look for the same files.
#pragma once
#include <cstdint>
#include <string>

namespace Vulmoth {

constexpr uint32_t kButtonsLevel = 9;
// Objectives 1 to kButtonCount each switch off their own button.
constexpr uint32_t kButtonCount = 4;

// "<prefix>0<n><suffix>": "L6_button01A", "L6button01_off".
inline std::string ButtonName(const char* prefix, uint32_t n, const char* suffix) {
  return std::string(prefix) + "0" + std::to_string(n) + suffix;
}
// The level's model of button n.
inline std::string ButtonModelName(uint32_t n) { return ButtonName("L6_button", n, "A"); }
// The animation set that switches button n off; its own asset file is this name and ".gfxMob".
inline std::string ButtonOffSetName(uint32_t n) { return ButtonName("L6button", n, "_off"); }

}  // namespace Vulmoth
