// The status glyphs of the units' labels: single icon characters of the interface font
// (code points 0x80, 0x81, 0x83 and 0x84) that the action-point display strings together.
// The battle rebuilds them at its first Begin; until then they are built on first use.
#pragma once
#include <string>

namespace Vulmoth {

struct StatusGlyphs {
  static void Build();
  static const std::string& SN();  // insane
  static const std::string& CV();  // in cover
  static const std::string& NH();  // out of reach, or out of play
  static const std::string& WK();  // at an objective

 private:
  static void EnsureBuilt();
  static std::string sn_, cv_, nh_, wk_;
  static bool built_;
};

}  // namespace Vulmoth
