// The input of the menus over the sample data without a window: what comes while a screen
// is not active is dropped, and a click is used up whatever it hits.
#include <functional>
#include <memory>

#include "game/frontend/About.h"
#include "game/frontend/Options.h"
#include "tests/frontend/MenuFixture.h"

using namespace Vulmoth;

namespace {

class MenuInput : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    LoadFrontEndTexts();
  }
  // The screens whose input is tested, each made and loaded as the menus make them.
  static std::vector<std::function<MenuScreen*()>> Screens() {
    return {[] { return new Options(); }, [] { return new About(0); }};
  }
  void Click(float x, float y) {
    app->pointerEvent.x = x;
    app->pointerEvent.y = y;
    app->pointerPhase = GlimmerwickFramework::GW_POINTER_CLICK;
  }
};

}  // namespace

TEST_F(MenuInput, InputWhileAScreenIsNotActiveIsDropped) {
  for (const auto& make : Screens()) {
    std::unique_ptr<MenuScreen> screen(make());
    screen->Load();
    SCOPED_TRACE(screen->name);
    ASSERT_FALSE(screen->IsActive());  // until the appear animation has ended
    Click(100.0f, 100.0f);
    PressKey(GlimmerwickFramework::GW_KEY_ESCAPE);
    screen->Begin(1000);
    screen->Tick(1016);
    EXPECT_EQ(app->pointerPhase, GlimmerwickFramework::GW_POINTER_IDLE);
    EXPECT_EQ(app->keyCount, 0u);
    EXPECT_EQ(app->keyQueue[0].code, 0u);
    EXPECT_EQ(app->keyWritePosition, 0u);
    EXPECT_EQ(screen->nextSection, nullptr);
    // Active, the same screen takes what comes.
    screen->SetActive(true);
    PressKey(GlimmerwickFramework::GW_KEY_ESCAPE);
    screen->Tick(1032);
    EXPECT_EQ(app->keyCount, 0u);
    EXPECT_NE(screen->nextSection, nullptr);
  }
}

TEST_F(MenuInput, AClickThatPicksNothingIsUsedUp) {
  for (const auto& make : Screens()) {
    std::unique_ptr<MenuScreen> screen(make());
    screen->Load();
    SCOPED_TRACE(screen->name);
    screen->SetActive(true);
    // Without a window the pick pass sees no button under any point.
    Click(5.0f, 5.0f);
    screen->Update();
    EXPECT_EQ(app->pointerPhase, GlimmerwickFramework::GW_POINTER_IDLE);
    EXPECT_EQ(screen->nextSection, nullptr);
  }
}
