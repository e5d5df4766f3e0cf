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
  // A battle that was deleted has cleared the application's record of it.
  return level_ && App() && App()->currentLevel == level_ ? level_ : nullptr;
}

void KeptBattle::Release(const GlimmerwickFramework::GWGameSection* pending) {
  Level* level = Get();
  if (!level || handedBack_ || pending == level) return;
  if (App()->currentSection == level) return;
  level_ = nullptr;
  delete level;
}

}  // namespace Vulmoth
