// The pointer phase machine and key queue, as one table of event sequences.
#include <gtest/gtest.h>

#include "engine/gfx/GWRenderer.h"
#include "game/shell/WindowProc.h"
#include "tests/frameloop/RecordingSection.h"

using namespace GlimmerwickPlatform;
using GlimmerwickFramework::GWPointerPhase;

namespace {
// One entry of a sequence: a window event to deliver, or an idle frame that lasts ms. An Idle step
// carries a default event that is not sent.
struct Step {
  enum Kind { Event, Idle } kind;
  GWWindowEvent event;
  uint32_t ms = 0;  // for Idle: frame length
};
// Positions are window pixels counted from the top, while the table expects them from the bottom:
// with a height of 600, y 20 comes out as 580.
Step Ev(GWWindowEventKind k, int x = 0, int y = 0, GWMouseButton b = GWMouseButton::Left, bool touch = false) {
  GWWindowEvent e;
  e.kind = k;
  e.x = x;
  e.y = y;
  e.button = b;
  e.touch = touch;
  return Step{Step::Event, e};
}
Step Key(GWWindowEventKind k, GWKey key) {
  GWWindowEvent e;
  e.kind = k;
  e.key = key;
  return Step{Step::Event, e};
}
// One wheel step is 120 units, so -240 is expected as -2 steps.
Step Wheel(int delta) {
  GWWindowEvent e;
  e.kind = GWWindowEventKind::Wheel;
  e.wheelDelta = delta;
  return Step{Step::Event, e};
}
Step Idle(uint32_t ms) { return Step{Step::Idle, GWWindowEvent{}, ms}; }

using K = GWWindowEventKind;
// Left is the default button, so the sequences name a button only where it is another one. Moves
// carry Left too, whether or not it is down.
const auto Down = [](int x, int y, GWMouseButton b = GWMouseButton::Left) { return Ev(K::ButtonDown, x, y, b); };
const auto Up = [](int x, int y, GWMouseButton b = GWMouseButton::Left) { return Ev(K::ButtonUp, x, y, b); };
const auto Move = [](int x, int y) { return Ev(K::MouseMove, x, y); };

// The values expected after the last step. In the rows, phase 1 is a press, 2 a click, 3 a drag, 4
// a wheel or zoom step and 0 none of these; button 1 is the primary and 2 the secondary.
struct Case {
  const char* what;
  std::vector<Step> steps;
  uint32_t phase;
  uint32_t button;
  float x, y;          // y from the bottom of a 600-pixel display
  float wheelSteps;
  uint32_t keyCount;
  // Later arrow keys change entry 0 while the count still rises: Left then Up leaves 4 there with
  // a count of 2, and a sequence ending in Down leaves 5 with a count of 4.
  uint32_t firstKey;
};
}  // namespace

// The two timed drags lie on either side of the click limit. Each idle call adds the frame before
// it, so the short drag has 16 + 50 = 66 ms at its release and still clicks, while the long one
// has 60 + 50 = 110 ms and does not.
TEST(WindowProc, PointerPhaseTable) {
  const Case cases[] = {
      {"press", {Down(10, 20)}, 1, 1, 10, 580, 0, 0, 0},
      {"press and release is a click at the release", {Down(10, 20), Up(12, 22)}, 2, 1, 12, 578, 0, 0, 0},
      {"press then move drags", {Down(10, 20), Move(15, 25)}, 3, 1, 15, 575, 0, 0, 0},
      {"short drag is a click at the last move",
       {Down(10, 20), Idle(16), Move(15, 25), Idle(50), Idle(40), Up(30, 40)}, 2, 1, 15, 575, 0, 0, 0},
      {"long drag ends without a click",
       {Down(10, 20), Move(15, 25), Idle(60), Idle(50), Idle(50), Up(30, 40)}, 0, 1, 15, 575, 0, 0, 0},
      {"space makes the click secondary",
       {Key(K::KeyDown, GWKey::Space), Down(5, 5), Up(5, 5)}, 2, 2, 5, 595, 0, 0, 0},
      {"space released before the button gives a primary click",
       {Key(K::KeyDown, GWKey::Space), Key(K::KeyUp, GWKey::Space), Down(5, 5), Up(5, 5)}, 2, 1, 5, 595, 0, 0, 0},
      {"right button up is a secondary click, whatever the phase",
       {Down(1, 1), Move(2, 2), Up(7, 8, GWMouseButton::Right)}, 2, 2, 7, 592, 0, 0, 0},
      {"right button down alone does nothing", {Down(7, 8, GWMouseButton::Right)}, 0, 0, 0, 0, 0, 0, 0},
      {"middle button clicks like the left", {Down(3, 4, GWMouseButton::Middle), Up(3, 4, GWMouseButton::Middle)},
       2, 1, 3, 596, 0, 0, 0},
      {"wheel -240 is two steps back and keeps the position", {Move(40, 50), Wheel(-240)}, 4, 1, 40, 550, -2, 0, 0},
      {"F1 zooms in", {Key(K::KeyUp, GWKey::F1)}, 4, 1, 0, 0, 1, 0, 0},
      {"F2 zooms out", {Key(K::KeyUp, GWKey::F2)}, 4, 1, 0, 0, -1, 0, 0},
      {"a move keeps a pending click", {Down(1, 1), Up(1, 1), Move(9, 9)}, 2, 1, 9, 591, 0, 0, 0},
      {"arrow keys queue in the first entry",
       {Key(K::KeyDown, GWKey::Left), Key(K::KeyDown, GWKey::Up)}, 0, 0, 0, 0, 0, 2, 4},
      {"the fifth key is dropped, Escape included",
       {Key(K::KeyDown, GWKey::Left), Key(K::KeyDown, GWKey::Right), Key(K::KeyDown, GWKey::Up),
        Key(K::KeyDown, GWKey::Down), Key(K::KeyUp, GWKey::Escape)},
       0, 0, 0, 0, 0, 4, 5},
      {"escape is queued on release", {Key(K::KeyDown, GWKey::Escape), Key(K::KeyUp, GWKey::Escape)}, 0, 0, 0, 0, 0,
       1, 1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    TestApp app;
    // The renderer is a single shared instance, so the height is set here rather than relied on
    // from another test.
    GlimmerwickGfx::GWRenderer::Instance()->displayHeight = 600;
    app.Start(new RecordingSection("S", &log));
    // These two live outside the app, so a new TestApp does not clear them. The case that makes a
    // secondary click never releases Space, and its state would otherwise carry over into later
    // cases.
    Vulmoth::SpaceHeld = 0;
    Vulmoth::DragHoldMs = 0.0f;
    uint8_t touch = 0;
    for (const Step& s : c.steps) {
      if (s.kind == Step::Idle) {
        // The clock moves before the idle call, which sees the step as the length of the new
        // frame.
        app.now += s.ms;
        Vulmoth::OnIdle(&app);
      } else {
        Vulmoth::MainWindowProc(app, touch, s.event);
      }
    }
    EXPECT_EQ(app.pointerPhase, c.phase) << c.what;
    EXPECT_EQ(app.pointerEvent.button, c.button) << c.what;
    EXPECT_FLOAT_EQ(app.pointerEvent.x, c.x) << c.what;
    EXPECT_FLOAT_EQ(app.pointerEvent.y, c.y) << c.what;
    EXPECT_FLOAT_EQ(app.pointerEvent.wheelSteps, c.wheelSteps) << c.what;
    EXPECT_EQ(app.keyCount, c.keyCount) << c.what;
    // Entry 0 is read even when the count is 0; it is then expected to hold code 0.
    EXPECT_EQ(app.keyQueue[0].code, c.firstKey) << c.what;
  }
}

// The previous position is that of the move before the last, already flipped: y 120 becomes 600 -
// 120 = 480. rawY keeps the last move's y as counted from the top, 150.
TEST(WindowProc, DragRecordsPreviousPositionAndHoldTime) {
  std::vector<std::string> log;
  TestApp app;
  GlimmerwickGfx::GWRenderer::Instance()->displayHeight = 600;
  app.Start(new RecordingSection("S", &log));
  Vulmoth::DragHoldMs = 0.0f;
  uint8_t touch = 0;
  Vulmoth::MainWindowProc(app, touch, Down(100, 100).event);
  Vulmoth::MainWindowProc(app, touch, Move(110, 120).event);
  Vulmoth::MainWindowProc(app, touch, Move(130, 150).event);
  EXPECT_FLOAT_EQ(app.pointerEvent.prevX, 110);
  EXPECT_FLOAT_EQ(app.pointerEvent.prevY, 480);
  EXPECT_FLOAT_EQ(app.pointerEvent.rawY, 150);
  // Each idle frame adds the length of the frame before it.
  for (uint32_t ms : {30u, 40u, 10u}) {
    app.now += ms;
    Vulmoth::OnIdle(&app);
  }
  // The first idle call adds 0, the next two add 30 and 40. The last frame's 10 ms are not counted
  // yet.
  EXPECT_FLOAT_EQ(app.pointerEvent.holdTime, 70.0f);
  // The event's touch flag is handed back through the touch argument, which goes from 0 to 1.
  Vulmoth::MainWindowProc(app, touch, Ev(K::MouseMove, 131, 151, GWMouseButton::None, true).event);
  EXPECT_EQ(touch, 1);
  EXPECT_FLOAT_EQ(app.pointerEvent.holdTime, 70.0f);  // a drag keeps its hold time
}

// The pause is kept in the clock of the current section, so a section must have been started
// before these events are sent.
TEST(WindowProc, MinimiseAndRestorePauseAndResumeTheSectionClock) {
  std::vector<std::string> log;
  TestApp app;
  app.Start(new RecordingSection("S", &log));
  uint8_t touch = 0;
  GWWindowEvent e;
  e.kind = K::Minimised;
  Vulmoth::MainWindowProc(app, touch, e);
  EXPECT_EQ(app.currentSection->frameClock.paused, 1);
  e.kind = K::Restored;
  Vulmoth::MainWindowProc(app, touch, e);
  EXPECT_EQ(app.currentSection->frameClock.paused, 0);
}
