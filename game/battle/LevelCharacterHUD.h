// The in-battle interface: the 2D layer over a battle, a section of its own that the
// battle runs as its child. It owns everything it shows through its own asset loader:
// the colours of the units' floating texts and bars, the units' labels cloned from its
// label template, the message box, the weapon slot, the attack indicator and the fade.
// The units reach it for their labels, their messages (panic, frenzy) and their
// selection; the battle hands it its input.
#pragma once
#include <cstdint>
#include <string>

#include "engine/framework/GWGameSection.h"
#include "engine/gfx/AssetLoaderClass.h"

namespace GlimmerwickGfx {
class GWAnimationSet;
class GWFixedMaterial;
class GWNode;
class GWSprite2D;
class GWTextPanel2D;
}  // namespace GlimmerwickGfx

namespace Vulmoth {

class Character;
class Level;
class Weapon;
struct AICutSceneStep;

class LevelCharacterHUD : public GlimmerwickFramework::GWGameSection {
 public:
  static constexpr uint32_t kSectionFlags = 8;
  // Panel modes.
  static constexpr int32_t kModeNone = 0;
  static constexpr int32_t kModeCutScene = 3;
  static constexpr int32_t kModeMessage = 4;  // a text that pauses the battle's clock

  // Section "LEVEL_CHARACTER_HUD"; the four colours of the units' texts and bars are made
  // in its loader.
  explicit LevelCharacterHUD(Level* level);
  ~LevelCharacterHUD() override;

  uint32_t OnAnimationNotify(uint32_t startTime, uint32_t time, uint32_t event,
                             GlimmerwickGfx::GWAnimationSet* set) override;
  // Takes the nodes the units and the battle use from what its loader holds.
  void Load() override;
  // The battle hands the interface its input; nothing of its own.
  bool Update() override;
  // Its 2D nodes, deeper first, while it is visible.
  void Render() override;
  // The base section's tick, while it is visible.
  void Tick(uint32_t time) override;

  // Once per unit: the unit's floating label, a copy of the label template, with its
  // action-point and hit-point texts refreshed (no floating text).
  void CreateHPLabel(Character* unit);
  // The unit whose portrait and statistics are shown; null for none.
  void SelectCharacter(Character* unit, bool force);
  // Opens a panel mode about a unit; the message mode shows the text in the message box
  // and pauses the battle's clock.
  void SetMode(int32_t mode, const char* text, Character* unit);
  // The weapon slot's cost: the weapon's APcost, "X" for a carrier pigeon still on its
  // way back, nothing for no weapon.
  void SetWeaponSlot(const Weapon* weapon);
  // A cut-scene line: the interface is in its cut-scene mode and the battle stands still
  // until the line is confirmed.
  void ShowCutSceneMessage(const AICutSceneStep* step);
  // Leaves the battle: stops it, plays the fade to black at twice the speed and switches
  // to `next` when it ends (at once without a fade).
  void FadeOutTo(GlimmerwickFramework::GWGameSection* next, float speed, bool deleteCurrent);

  GlimmerwickGfx::AssetLoaderClass loader;
  Level* level = nullptr;
  Character* selectedUnit = nullptr;
  Character* modeTarget = nullptr;
  int32_t mode = kModeNone;
  std::string modeText;
  GlimmerwickGfx::GWTextPanel2D* turnCounterText = nullptr;  // "turncount_text"
  // The colours of the units' labels: action points, health, sanity, warning.
  GlimmerwickGfx::GWFixedMaterial* apColour = nullptr;       // "APTextMat"
  GlimmerwickGfx::GWFixedMaterial* healthColour = nullptr;   // "HPTextMat"
  GlimmerwickGfx::GWFixedMaterial* sanityColour = nullptr;   // "SANMat"
  GlimmerwickGfx::GWFixedMaterial* warningColour = nullptr;  // "DamTextMat"
  // "skill_gain_text": its material colours a raised skill's text.
  GlimmerwickGfx::GWSprite2D* skillGainNode = nullptr;
  // "fullscreeneffect_dummy" with "fse_fadein" (an attack begins) and "fse_fadeout".
  GlimmerwickGfx::GWNode* attackIndicator = nullptr;
  GlimmerwickGfx::GWAnimationSet* attackBegin = nullptr;
  GlimmerwickGfx::GWAnimationSet* attackEnd = nullptr;
  GlimmerwickGfx::GWSprite2D* textBoxMainHoriz = nullptr;  // "text_box_main_horiz"
  GlimmerwickGfx::GWSprite2D* hpLabelTemplate = nullptr;   // "HP_line"
  GlimmerwickGfx::GWTextPanel2D* weaponSlotText = nullptr;  // "WeaponSelectFront_text"
  GlimmerwickGfx::GWNode* fadePlane = nullptr;             // "fadeplane"
  GlimmerwickGfx::GWAnimationSet* fadeToBlack = nullptr;   // "FadeIn"
  GlimmerwickFramework::GWGameSection* nextSection = nullptr;
  uint8_t deleteOnSwitch = 0;

 private:
  void FinishFadeOut();
};

}  // namespace Vulmoth
