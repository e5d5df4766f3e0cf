// The window fixture of the GL tests.
#include "tests/support/GLFrameTest.h"

#include <GL/gl.h>

#include <cstdio>
#include <string>

#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWNode.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/platform/GWWindow.h"

using namespace GlimmerwickGfx;

namespace GLTest {

// Wraps the shared renderer for one test at a time. Open has to succeed first, because the other
// methods use the renderer pointer and window size it stores. Sprites are placed in layout pixels,
// converted to units, while the reading methods turn layout positions back into window pixels and
// read the back buffer. Whatever passes through Keep lives until TearDown.
bool GLFrameTest::Open(uint32_t w, uint32_t h, float grey) {
  r = GWRenderer::Instance();
  r->SetFullScreen(false);
  if (!r->Init(w, h, 1024, 600, 512.0f, 300.0f, 10.0f)) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  Clear(grey);
  return true;
}

void GLFrameTest::Clear(float grey) {
  const float c[4] = {grey, grey, grey, 1.0f};
  r->BeginFrame(c);
}

void GLFrameTest::TearDown() {
  // The picture is taken first, while the window and the drawn objects still exist. The objects
  // are then released before the renderer is destroyed.
  if (HasFailure() && r && r->Window()) {
    const std::string shot = std::string(GW_TEST_BINARY_DIR) + "/" +
                             testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
    r->Window()->SaveFrame(shot);
    std::printf("picture written to %s\n", shot.c_str());
  }
  for (auto it = held.rbegin(); it != held.rend(); ++it) GWRef::Release(*it);
  held.clear();
  GWRenderer::DestroyInstance();
  r = nullptr;
  GlimmerwickFramework::GWFileSystem::DeleteInstance();
}

GWFixedMaterial* GLFrameTest::Flat(float red, float green, float blue) {
  GWFixedMaterial* m = Keep(new GWFixedMaterial());
  m->materialFlags = GW_MATERIAL_TRANSPARENT | GW_MATERIAL_NO_DEPTH_TEST | GW_MATERIAL_NO_DEPTH_WRITE;
  m->SetDiffuseColour(red, green, blue, 1.0f);
  return m;
}

GWSprite2D* GLFrameTest::Sprite(float x0, float y0, float x1, float y1, GWFixedMaterial* material) {
  GWSprite2D* s = Keep(new GWSprite2D());
  // Half of the size at 10 units a pixel: x from 100 to 300 gives a half width of 1000 around x =
  // 2000. Layout rows count downwards, hence the negative z.
  s->halfWidth = (x1 - x0) * 5.0f;
  s->halfHeight = (y1 - y0) * 5.0f;
  GWNode::SetPosition(s, (x0 + x1) * 5.0f, 0.0f, -(y0 + y1) * 5.0f);
  s->SetMaterial(material);
  return s;
}

Colour GLFrameTest::At(int x, int y) {
  unsigned char p[4] = {};
  glReadBuffer(GL_BACK);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2]};
}

void GLFrameTest::WindowPixel(float x, float y, int& wx, int& wy) const {
  // The viewport starts at the whole pixel GL was given; one layout pixel is 10 units.
  const float scale = 10.0f / r->unitFactor;
  // With a unitFactor of 20, no offsets and a height of 300, layout pixel (100, 50) lands at 50.25
  // and 274.75, cut to (50, 274).
  wx = static_cast<int>(static_cast<float>(static_cast<int>(r->viewportOffsetX)) + (x + 0.5f) * scale);
  wy = static_cast<int>(static_cast<float>(height) -
                        static_cast<float>(static_cast<int>(r->viewportOffsetY)) - (y + 0.5f) * scale);
}

Colour GLFrameTest::AtLayout(float x, float y) const {
  int wx = 0, wy = 0;
  WindowPixel(x, y, wx, wy);
  return At(wx, wy);
}

std::vector<uint8_t> GLFrameTest::ReadFrame() const {
  std::vector<uint8_t> p(static_cast<size_t>(width) * height * 4);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  return p;
}

}  // namespace GLTest
