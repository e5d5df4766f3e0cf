// The battle a screen opened from inside it (the character sheet, the trade screen) keeps
// alive while it is up: the battle's interface switches to such a screen without
// deleting the battle, and the screen switches back to it. Should the game end on the
// screen instead, nobody else holds the battle, so it goes with the screen.
#pragma once

namespace GlimmerwickFramework {
class GWGameSection;
}

namespace Vulmoth {

class Level;

class KeptBattle {
 public:
  // The application's current battle, taken as the one to go back to.
  void Keep();
  // The battle, while it is still the application's current one (null once it is gone).
  Level* Get() const;
  // The switch back to the battle has been asked for: from now on it is the
  // application's again.
  void HandBack() { handedBack_ = true; }
  bool HandedBack() const { return handedBack_; }
  // When the screen goes: deletes the battle unless it was handed back, is the section
  // about to be deleted with the screen (`pending`), or is no longer there.
  void Release(const GlimmerwickFramework::GWGameSection* pending);

 private:
  Level* level_ = nullptr;
  bool handedBack_ = false;
};

}  // namespace Vulmoth
