// The battle kept behind a screen opened from it.
#include "game/squad/KeptBattle.h"

#include "game/battle/Level.h"
#include "game/shell/VulmothApp.h"

namespace Vulmoth {

void KeptBattle::Keep() {
  level_ = App() ? App()->currentLevel : nullptr;
  handedBack_ = false;
}

Level* KeptBattle::Get() const {
  // A battle that was deleted has cleared the application's record of it. While the
  // application itself goes (its record of the game is gone first), nothing else can
  // have deleted a battle that was never handed back.
  if (!App()) return handedBack_ ? nullptr : level_;
  return App()->currentLevel == level_ ? level_ : nullptr;
}

void KeptBattle::Release(const GlimmerwickFramework::GWGameSection* pending) {
  Level* level = Get();
  if (!level || handedBack_ || pending == level) return;
  if (App() && App()->currentSection == level) return;
  level_ = nullptr;
  delete level;
}

}  // namespace Vulmoth
