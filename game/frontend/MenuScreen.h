// The frame every screen outside battle is built on: its own asset loader and scene, a
// full-screen fade plane that "FadeOut" uncovers when the screen first renders and "FadeIn"
// covers when the screen leaves, input only while active, buttons found by colour picking,
// and the Escape key. A screen adds its nodes, buttons and choices.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/framework/GWGameSection.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWScene.h"

namespace GlimmerwickGfx {
class GWAnimationSet;
class GWNode;
class GWSprite2D;
class GWTextPanel2D;
}  // namespace GlimmerwickGfx

namespace Vulmoth {

class MenuScreen : public GlimmerwickFramework::GWGameSection {
 public:
  // The fade speed the menus share.
  static constexpr float kFadeSpeed = 2.0f;
  // The pick colours of the menus' buttons are (255, green, 0); a greyed button picks white.
  static constexpr uint8_t kGreyedPick = 255;

  explicit MenuScreen(const std::string& sectionName);
  // Deletes a next section still pending, destroys the scene, then the loader with every
  // object it made.
  ~MenuScreen() override;

  // Event 3 of the appear animation makes the screen active; of the leave animation it
  // requests the switch to the next section.
  uint32_t OnAnimationNotify(uint32_t startTime, uint32_t time, uint32_t event,
                             GlimmerwickGfx::GWAnimationSet* set) override;
  void Unload() override {}
  // The first frame starts the appear animation; every frame the camera and the sorted 2D
  // pass over the loader's sprites and text panels, then the child section.
  void Render() override;
  // The section's Tick, then the child's with its own clock; while the screen is not
  // active, the input that came is dropped first.
  void Tick(uint32_t time) override;

  GlimmerwickGfx::AssetLoaderClass loader;
  GlimmerwickGfx::GWScene scene;  // made and destroyed with the screen; the 2D screens draw none
  GlimmerwickGfx::GWSprite2D* fadePlane = nullptr;
  GlimmerwickGfx::GWAnimationSet* appearAnimation = nullptr;
  GlimmerwickGfx::GWAnimationSet* leaveAnimation = nullptr;
  GlimmerwickFramework::GWGameSection* nextSection = nullptr;
  uint8_t appeared = 0;
  // The appear animation's speed (the first splash shows its picture at once).
  float appearSpeed = kFadeSpeed;
  // The leave animation's speed.
  float leaveSpeed = kFadeSpeed;
  // The answer to the end of the leave animation: 2 makes the set drop this screen.
  uint32_t leaveAnswer = 0;
  // The file-name ids of the asset files LoadAssets was given, in order (the data check
  // reads them).
  std::vector<uint32_t> assetFileIds;

 protected:
  // Loads the asset files of these file-name ids, in order, into the loader.
  void LoadAssets(std::initializer_list<uint32_t> fileIds);
  // Finds "fadeplane", "FadeOut" and "FadeIn".
  void FindFadeNodes();
  // A sprite or text panel of the loader by name, made a button with pick colour
  // (255, green, 0); null when the files hold no such node.
  GlimmerwickGfx::GWSprite2D* Button(const char* name, uint8_t green);
  // Shows the text of `textId` on a panel by reference; nothing without a panel.
  static void ShowText(GlimmerwickGfx::GWTextPanel2D* panel, uint32_t textId);
  // A text-panel button that shows the text of `textId` by reference.
  GlimmerwickGfx::GWTextPanel2D* TextButton(const char* name, uint8_t green, uint32_t textId);
  // Covers the button with a shown clone of "greyed_button" and takes its pick flag, so
  // that a click on it picks white and matches no choice.
  void Grey(GlimmerwickGfx::GWSprite2D* button);
  // "greyed_button" made the template the clones copy: hidden, pickable, picking white.
  void PrepareGreyedTemplate();
  // "fe_background_anim" on "background_top_hier", looped from 0.
  void PlayBackground();
  // Binds a set to a node and plays it from `time` (flags: 0x1 loop), with this screen as
  // listener or none. False when it cannot play: no set, no node, a hidden node or a set
  // with nothing of it bound (it would never advance, and never report its end).
  bool PlayOn(GlimmerwickGfx::GWAnimationSet* set, GlimmerwickGfx::GWNode* node, uint32_t time, uint8_t flags,
              float speed, bool notify);
  // The two fades on the fade plane. Where one cannot play (the screen's files lack the
  // fade nodes) the screen goes on at once as if it had ended: it appears, or it leaves,
  // rather than wait for an end that never comes.
  void PlayAppear(float speed);
  void PlayLeave(float speed);
  // The end of the appear fade: the screen takes input.
  virtual void Appeared() { SetActive(true); }
  // The end of the leave fade: the switch to the next section; the set's answer.
  virtual uint32_t Left();
  // The leaving step: the next section is kept, "FadeIn" covers the screen and the screen
  // stops taking input unless it stays active while leaving.
  void Leave(GlimmerwickFramework::GWGameSection* next, bool stayActive = false);

  // Update's shared steps. TakeKey: true when the queue held a key (it is emptied);
  // escape tells whether it was Escape.
  bool TakeKey(bool& escape);
  // The pick pass at the pointer over the loader's 2D nodes: the first of `buttons` whose
  // colour is under the pointer, or null (also when the pointer did not click). A click
  // is used up by it, whatever it hits.
  GlimmerwickGfx::GWSprite2D* PickButton(const std::vector<GlimmerwickGfx::GWSprite2D*>& buttons);
  // The pass itself: true when the click reached it (its pixels are then read back, and
  // the renderer's EndPick must follow). The click is used up either way.
  bool BeginPickPass();
  // The pointer phase and the key queue's write position back to 0.
  void ClearInput();
  // The loader's sprites and text panels in draw order.
  std::vector<GlimmerwickGfx::GWNode*> SortedNodes();
};

}  // namespace Vulmoth
