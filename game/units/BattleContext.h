// What the unit code asks of the battle it stands in: the application's current Level,
// its interface, and its clock. All of them are absent outside a battle (the roster, the
// squad screens, a test of the rules), and the rules then leave out what only a battle
// shows.
#pragma once
#include <cstdint>

#include "game/battle/Level.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/shell/VulmothApp.h"

namespace Vulmoth {

inline Level* CurrentLevel() { return App() ? App()->currentLevel : nullptr; }

inline LevelCharacterHUD* CurrentHUD() {
  Level* level = CurrentLevel();
  return level ? level->hud : nullptr;
}

// The Level clock's current time in milliseconds, 0 outside a battle.
inline uint32_t BattleNow() {
  Level* level = CurrentLevel();
  return level ? level->frameClock.now : 0;
}

// The application's level number, 0 without an application.
inline uint32_t CurrentLevelId() { return App() ? App()->levelId : 0; }

}  // namespace Vulmoth
