// The frame the squad screens share between missions, over the menu screen frame: clicks
// only (the key queue is never read), a help overlay that its button shows and hides and
// that blocks every other click while shown, the "are you sure" box that asks before a
// choice is carried out, greyed covers shown and hidden as a screen's state changes, the
// selection markers moved onto a chosen button, tinted text materials, and the way back
// to the screen a squad screen was opened from, by that screen's section name.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

#include "game/frontend/MenuScreen.h"

namespace GlimmerwickGfx {
class GWFixedMaterial;
}

namespace Vulmoth {

// The text colours the squad screens and the battle interface tint their texts with (RGB
// bytes; a material takes them divided by 255).
struct TextColour {
  uint8_t r, g, b;
};
constexpr TextColour kAPTextColour{32, 200, 255};
constexpr TextColour kHPTextColour{255, 200, 83};
constexpr TextColour kSanityTextColour{226, 23, 239};
constexpr TextColour kRedTextColour{255, 0, 0};

class SquadScreen : public MenuScreen {
 public:
  explicit SquadScreen(const std::string& sectionName);

  // A help text panel below the overlay and the text it shows.
  struct HelpText {
    const char* panel;
    uint32_t textId;
  };

  // Whether the help overlay, or the confirm box, is shown.
  bool HelpShown() const;
  bool ConfirmBoxShown() const;

  GlimmerwickGfx::GWNode* helpOverlay = nullptr;
  GlimmerwickGfx::GWSprite2D* helpButton = nullptr;
  GlimmerwickGfx::GWSprite2D* confirmBox = nullptr;  // "are_you_sure_backg"
  GlimmerwickGfx::GWSprite2D* confirmTick = nullptr;
  GlimmerwickGfx::GWSprite2D* confirmCross = nullptr;

 protected:
  // The overlay (a dummy of that name) hidden with its subtree, its panels given their
  // texts, and the help button given its colour.
  void SetUpHelp(const char* overlayName, const char* buttonName, uint8_t buttonGreen,
                 std::initializer_list<HelpText> texts);
  // Shows the overlay when hidden, hides it when shown.
  void ToggleHelp();
  // "are_you_sure_backg" hidden with its subtree, its text 0x200D9, and the tick and the
  // cross made buttons of these colours.
  void SetUpConfirmBox(uint8_t tickGreen, uint8_t crossGreen);
  void ShowConfirmBox(bool shown);
  // A cover of "greyed_button" made at the button, hidden; none without either.
  GlimmerwickGfx::GWSprite2D* MakeCover(GlimmerwickGfx::GWSprite2D* button);
  // Hides `other` and puts `marker`, shown, onto the button: the button's world x and z,
  // the marker's own y.
  static void MarkButton(GlimmerwickGfx::GWNode* marker, GlimmerwickGfx::GWNode* other,
                         GlimmerwickGfx::GWNode* button);
  // A fixed material of the loader with that diffuse colour and those material flags.
  GlimmerwickGfx::GWFixedMaterial* MakeTextMaterial(const char* name, float r, float g, float b, float a,
                                                    uint32_t materialFlags);
  static GlimmerwickGfx::GWFixedMaterial* Tint(GlimmerwickGfx::GWFixedMaterial* material, TextColour colour);

  // After the frame's BeginPickPass: a colour in the pick pixels, and the pass's end.
  static bool ColourPicked(uint8_t r, uint8_t g, uint8_t b);
  static void EndPickPass();
};

// The screen a squad screen goes back to: a new screen of the application's previous
// section name ("TEAM_MANAGEMENT", "CHARACTER_TRADE", "QUARTERMASTER", "LEVEL_UP",
// "RECRUIT"). A name of none of them shows the engine's box naming the caller and its
// line and gives a new hub, so that there is always a screen to go to.
GlimmerwickFramework::GWGameSection* CreateSquadScreenByName(const char* caller, int line);

}  // namespace Vulmoth
