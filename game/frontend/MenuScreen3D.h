// The menu screen frame in its 3D form, for the screens outside battle that draw an
// animated scene under their 2D nodes (the credits, the game intro, the game complete
// screen): a scene of their own seen through its camera "Camera02" set up for the window,
// a streamed track of their own that fades out with the picture while the menu music
// fades out as the screen appears, and the loading text table in place of the front-end
// one.
#pragma once
#include <cstdint>

#include "game/frontend/MenuScreen.h"

namespace GlimmerwickFramework {
struct GWSound;
}
namespace GlimmerwickGfx {
class GWCamera;
}

namespace Vulmoth {

class MenuScreen3D : public MenuScreen {
 public:
  // Makes the scene.
  explicit MenuScreen3D(const std::string& sectionName);
  // Unloads, then the frame lets go of the loader.
  ~MenuScreen3D() override;

  // The end of the leave animation requests the switch; the end of the appear animation
  // lets the menu music go and makes the screen active (answering 2). While the screen
  // leaves its track fades, while it appears the menu music does.
  uint32_t OnAnimationNotify(uint32_t startTime, uint32_t time, uint32_t event,
                             GlimmerwickGfx::GWAnimationSet* set) override;
  // Releases the track, deletes the scene and empties the loading text table.
  void Unload() override;
  // The frame's first-frame fade; every frame the camera, the scene through "Camera02",
  // the sorted 2D pass and the child section.
  void Render() override;

  GlimmerwickGfx::GWScene* scene3D = nullptr;
  GlimmerwickGfx::GWCamera* camera = nullptr;
  GlimmerwickGfx::GWAnimationSet* sceneAnimation = nullptr;
  GlimmerwickFramework::GWSound* music = nullptr;

 protected:
  // The menu music, still fading, stops; the screen takes input.
  void Appeared() override;
  // Finds "Camera02" and sets it up for the window: perspective, the window's aspect,
  // near 1 and far 8000, and (on a display that is not rotated) the field of view
  // widened by the aspect; it becomes the scene's camera.
  void SetUpCamera();
  // Registers the tree of "FE_anim_top" in the scene and plays the set of that name on it,
  // looped from 0, with this screen as listener.
  void PlaySceneAnimation(const char* name);
  // 1 at the start of a fade, 0 at its end.
  static float Remaining(uint32_t startTime, uint32_t time, GlimmerwickGfx::GWAnimationSet* set);
};

}  // namespace Vulmoth
