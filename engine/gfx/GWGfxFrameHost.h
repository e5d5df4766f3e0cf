// The graphics library's side of the application's frame: the renderer clears each frame,
// gives the display height and minimises and restores the window, and the graphics
// services go with the application. Installed when the renderer or the particle manager
// is first made, so that any program that has them gets it.
#pragma once

namespace GlimmerwickGfx {

void GWInstallGfxFrameHost();

}  // namespace GlimmerwickGfx
