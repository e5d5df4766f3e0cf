// A real window for the screens outside battle: an application whose clock moves 16 ms a
// frame and that keeps the picture of a frame when asked for, and a fixture that runs its
// frames until a screen is reached or takes input, clicks a node's centre and counts the
// pixels of the last picture.
#pragma once
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/platform/GWWindow.h"
#include "game/shell/DataMounts.h"
#include "game/shell/Databases.h"
#include "game/shell/VulmothApp.h"
#include "tests/support/AppRun.h"

namespace ScreenRun {

using namespace Vulmoth;
using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWGameSection;

constexpr int kWidth = 1024, kHeight = 600;

// The application with a clock that moves 16 ms a frame, and the picture of a frame kept
// when asked for, before it is shown.
class SteppedApp : public VulmothApp {
 public:
  uint32_t ReadTickCount() const override { return now; }
  void Tick() override {
    now += 16;
    GWGameApp::Tick();
    GWRenderer* r = GWRenderer::Instance();
    if (!shot.empty()) {
      pixels.assign(size_t(kWidth) * kHeight * 4, 0);
      glReadBuffer(GL_BACK);
      glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
      r->Window()->SaveFrame(shot);
      shot.clear();
    }
    r->Present();
  }
  uint32_t now = 1000;
  std::string shot;
  std::vector<uint8_t> pixels;  // the last picture, rows from the bottom
};

class Screens : public AppRun::Fixture<SteppedApp> {
 protected:
  void SetUp() override { OpenApp("gw_screens_gl_", kWidth, kHeight); }

  // A click at the centre of a 2D node, as the window reports it.
  void Click(const GWSprite2D* node) {
    ASSERT_NE(node, nullptr);
    const float x = (node->worldMatrix.m[12] + node->offsetX) / 10.0f;
    const float y = -(node->worldMatrix.m[14] + node->offsetY) / 10.0f;
    GlimmerwickFramework::GWPointerEvent e;
    e.button = 1;
    e.x = e.prevX = x;
    e.y = e.prevY = y;
    app->SetInputEvent(e);
    app->pointerPhase = GlimmerwickFramework::GW_POINTER_CLICK;
    Run(1);
  }
  // Takes the picture of the next frame into the build folder.
  void Shot(const std::string& name) {
    app->shot = std::string(GW_TEST_BINARY_DIR) + "/frontend_" + name + ".png";
    Run(1);
    ASSERT_TRUE(std::filesystem::exists(std::string(GW_TEST_BINARY_DIR) + "/frontend_" + name + ".png"));
  }
  // Pixels of the last picture in the layout rectangle [x0, x1) x [y0, y1) (rows from the
  // top) that the test accepts.
  int Count(int x0, int y0, int x1, int y1, const std::function<bool(const uint8_t*)>& accept) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += accept(&app->pixels[(size_t(kHeight - 1 - y) * kWidth + x) * 4]);
    return n;
  }
  int Bright(int x0, int y0, int x1, int y1, int level = 180) const {
    return Count(x0, y0, x1, y1,
                 [&](const uint8_t* p) { return p[0] > level && p[1] > level && p[2] > level; });
  }
  void Touch(const char* name) { std::ofstream(saves + "/" + name) << "x"; }
};

}  // namespace ScreenRun
