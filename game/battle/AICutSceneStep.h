// One line of a scripted cut scene: who speaks it (whose portrait the interface's message
// box shows, and the unit the camera turns to) and its text.
#pragma once
#include <cstdint>
#include <string>

namespace Vulmoth {

class Character;

struct AICutSceneStep {
  uint8_t flag = 0;               // kept in saves, otherwise unused
  int32_t portraitType = 0;       // the speaker's unit type, 0 when none was recognised
  Character* speaker = nullptr;   // not owned; null for none
  int32_t textId = -1;            // the line's text, or -1 for `text`
  std::string text;
};

}  // namespace Vulmoth
