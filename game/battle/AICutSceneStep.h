// One line of a scripted cut scene as the interface shows it in its message box.
#pragma once
#include <cstdint>
#include <string>

namespace Vulmoth {

class Character;

struct AICutSceneStep {
  int32_t portraitType = 0;       // the unit type whose portrait shows
  Character* speaker = nullptr;   // the camera turns to it; null for none
  int32_t textId = -1;            // the line's text, or -1 for `text`
  std::string text;
};

}  // namespace Vulmoth
