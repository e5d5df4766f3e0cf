// The frame host over the one renderer and the particle manager.
#include "engine/gfx/GWGfxFrameHost.h"

#include "engine/framework/GWFrameHost.h"
#include "engine/gfx/GWParticleManager.h"
#include "engine/gfx/GWRenderer.h"

namespace GlimmerwickGfx {
namespace {

// Holds no state and looks the renderer up on each call, so it keeps no pointer that
// DestroyServices would leave dangling.
class GfxFrameHost : public GlimmerwickFramework::GWFrameHost {
 public:
  void BeginFrame(const float clearColour[4]) override { GWRenderer::Instance()->BeginFrame(clearColour); }
  uint32_t DisplayHeight() override { return GWRenderer::Instance()->displayHeight; }
  void Minimise() override { GWRenderer::Instance()->Minimise(); }
  void Restore() override { GWRenderer::Instance()->Restore(); }
  // The particle manager goes first, while the renderer still exists.
  void DestroyServices() override {
    GWParticleManager::DestroyInstance();
    GWRenderer::DestroyInstance();
  }
};

}  // namespace

void GWInstallGfxFrameHost() {
  // Static because the host's address is handed on and must outlive this call; repeated installs
  // pass the same object.
  static GfxFrameHost host;
  GlimmerwickFramework::GWSetFrameHost(&host);
}

}  // namespace GlimmerwickGfx
