// What the application's frame needs of the renderer, which lives in a library built on
// this one: the clear at the start of a frame, the display height the pointer is flipped
// by, minimising and restoring the window, and the teardown of the graphics services.
// The graphics library installs its host when its first service is made; without one the
// frame clears nothing and the display height is 0.
#pragma once
#include <cstdint>

namespace GlimmerwickFramework {

class GWFrameHost {
 public:
  virtual ~GWFrameHost() = default;
  // Depth writes on and the depth test at less-or-equal, then the buffers cleared.
  virtual void BeginFrame(const float clearColour[4]) = 0;
  virtual uint32_t DisplayHeight() = 0;
  virtual void Minimise() = 0;
  virtual void Restore() = 0;
  // The application's teardown, after the framework's own services: the particle manager,
  // then the renderer.
  virtual void DestroyServices() = 0;
};

// The installed host, or none.
GWFrameHost* GWGetFrameHost();
void GWSetFrameHost(GWFrameHost* host);

}  // namespace GlimmerwickFramework
