// The GLX extension string of the display a window is on. Kept in a file of its own
// because the X11 headers define macros (None, Bool, Status) that clash with our names.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <string>

namespace GlimmerwickPlatform {

std::string GWQueryGLXExtensions(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!window) return std::string();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::string();
  // Looked up through SDL's GL library: libGL's GLX half need not be linked to the game.
  using QueryFn = const char* (*)(Display*, int);
  auto query = reinterpret_cast<QueryFn>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
  if (!query) return std::string();
  const char* list = query(info.info.x11.display, DefaultScreen(info.info.x11.display));
  return list ? std::string(list) : std::string();
#else
  (void)window;
  return std::string();
#endif
}

}  // namespace GlimmerwickPlatform
