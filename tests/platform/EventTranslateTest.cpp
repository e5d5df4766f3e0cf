// The window system's events to engine events, as one table. The raw values are the
// window system's own numbers (its event types and key codes are a stable ABI).
#include <gtest/gtest.h>

#include "engine/platform/GWWindowEvent.h"

using namespace GlimmerwickPlatform;

namespace {
// Feeds hand-built raw events through GWTranslateEvent and checks both its return value and the
// event it fills in. Small builders make the input and the expected output, each starting from a
// default-constructed struct and setting the fields its kind of event needs. A row of the table
// therefore reads as one input and its result, and a new case is normally one more row.
constexpr uint32_t kQuit = 0x100, kWindow = 0x200, kKeyDown = 0x300, kKeyUp = 0x301;
constexpr uint32_t kMotion = 0x400, kButtonDown = 0x401, kButtonUp = 0x402, kWheel = 0x403;
constexpr uint32_t kTextInput = 0x303;
constexpr uint8_t kShown = 1, kMinimized = 7, kRestored = 9, kClose = 14, kMoved = 4;
constexpr int32_t kEscape = 27, kSpace = 32, kA = 'a';
// Keys with a character carry that character's code, as kA does, while these start at 0x40000000.
// The codes are far too sparse to index an array with directly.
constexpr int32_t kRight = 0x4000004F, kLeft = 0x40000050, kDown = 0x40000051, kUp = 0x40000052;
constexpr int32_t kF1 = 0x4000003A, kF2 = 0x4000003B;
// As the `which` of a mouse event this marks one that came from touch; the rows using it expect
// `touch` to be true.
constexpr uint32_t kTouchMouse = 0xFFFFFFFFu;

// Fields not set by a builder keep what GWRawEvent's default construction gives them, so the rows
// depend on those defaults.
GWRawEvent Raw(uint32_t type) {
  GWRawEvent r;
  r.type = type;
  return r;
}
// Window events share one type and differ in this second code, so the translation has to look at
// both. Closing the window arrives here yet gives the same Quit as the separate quit event.
GWRawEvent Window(uint8_t which) {
  GWRawEvent r = Raw(kWindow);
  r.windowEvent = which;
  return r;
}
GWRawEvent Key(uint32_t type, int32_t code) {
  GWRawEvent r = Raw(type);
  r.keycode = code;
  return r;
}
// The defaults describe a plain move: no button, and a source other than touch. Button rows pass 1
// for left, 2 for middle and 3 for right.
GWRawEvent Mouse(uint32_t type, int x, int y, uint8_t button = 0, uint32_t which = 0) {
  GWRawEvent r = Raw(type);
  r.x = x;
  r.y = y;
  r.button = button;
  r.which = which;
  return r;
}
// Direction 1 means the wheel reports flipped values, so the sign is turned back: y = 1 becomes a
// delta of -120 instead of 120.
GWRawEvent Wheel(int y, uint32_t direction = 0) {
  GWRawEvent r = Raw(kWheel);
  r.y = y;
  r.wheelDirection = direction;
  return r;
}
GWWindowEvent Ev(GWWindowEventKind kind) {
  GWWindowEvent e;
  e.kind = kind;
  return e;
}
GWWindowEvent KeyEv(GWWindowEventKind kind, GWKey key) {
  GWWindowEvent e = Ev(kind);
  e.key = key;
  return e;
}
GWWindowEvent MouseEv(GWWindowEventKind kind, int x, int y, GWMouseButton b = GWMouseButton::None,
                      bool touch = false) {
  GWWindowEvent e = Ev(kind);
  e.x = x;
  e.y = y;
  e.button = b;
  e.touch = touch;
  return e;
}
// The delta is 120 a notch, positive forward, so two notches back make -240.
GWWindowEvent WheelEv(int delta) {
  GWWindowEvent e = Ev(GWWindowEventKind::Wheel);
  e.wheelDelta = delta;
  return e;
}

// `used` is the return value expected from the translation. Where it is false, `expected` is never
// compared and the rows leave it empty.
struct Case {
  const char* what;
  GWRawEvent raw;
  bool used;
  GWWindowEvent expected;
};
}  // namespace

TEST(EventTranslate, Table) {
  using K = GWWindowEventKind;
  // Unknown keys and unknown buttons differ: a key outside the known set still comes through as
  // Other, while button 4 is dropped. A wheel event with y = 0 is dropped too, not passed on with
  // a delta of zero.
  const Case cases[] = {
      {"quit", Raw(kQuit), true, Ev(K::Quit)},
      {"close button", Window(kClose), true, Ev(K::Quit)},
      {"minimised", Window(kMinimized), true, Ev(K::Minimised)},
      {"restored", Window(kRestored), true, Ev(K::Restored)},
      {"shown", Window(kShown), true, Ev(K::Shown)},
      {"moved is not used", Window(kMoved), false, {}},
      {"escape down", Key(kKeyDown, kEscape), true, KeyEv(K::KeyDown, GWKey::Escape)},
      {"escape up", Key(kKeyUp, kEscape), true, KeyEv(K::KeyUp, GWKey::Escape)},
      {"left", Key(kKeyDown, kLeft), true, KeyEv(K::KeyDown, GWKey::Left)},
      {"right", Key(kKeyDown, kRight), true, KeyEv(K::KeyDown, GWKey::Right)},
      {"up", Key(kKeyDown, kUp), true, KeyEv(K::KeyDown, GWKey::Up)},
      {"down", Key(kKeyUp, kDown), true, KeyEv(K::KeyUp, GWKey::Down)},
      {"space", Key(kKeyDown, kSpace), true, KeyEv(K::KeyDown, GWKey::Space)},
      {"f1", Key(kKeyUp, kF1), true, KeyEv(K::KeyUp, GWKey::F1)},
      {"f2", Key(kKeyUp, kF2), true, KeyEv(K::KeyUp, GWKey::F2)},
      {"other key", Key(kKeyDown, kA), true, KeyEv(K::KeyDown, GWKey::Other)},
      {"text input is not used", Raw(kTextInput), false, {}},
      {"move", Mouse(kMotion, 10, 20), true, MouseEv(K::MouseMove, 10, 20)},
      {"touch move", Mouse(kMotion, 1, 2, 0, kTouchMouse), true, MouseEv(K::MouseMove, 1, 2, GWMouseButton::None, true)},
      {"left down", Mouse(kButtonDown, 5, 6, 1), true, MouseEv(K::ButtonDown, 5, 6, GWMouseButton::Left)},
      {"middle up", Mouse(kButtonUp, 5, 6, 2), true, MouseEv(K::ButtonUp, 5, 6, GWMouseButton::Middle)},
      {"right up", Mouse(kButtonUp, 7, 8, 3), true, MouseEv(K::ButtonUp, 7, 8, GWMouseButton::Right)},
      {"touch left down", Mouse(kButtonDown, 3, 4, 1, kTouchMouse), true,
       MouseEv(K::ButtonDown, 3, 4, GWMouseButton::Left, true)},
      {"side button is not used", Mouse(kButtonDown, 3, 4, 4), false, {}},
      {"wheel two notches back", Wheel(-2), true, WheelEv(-240)},
      {"wheel one notch forward", Wheel(1), true, WheelEv(120)},
      {"flipped wheel", Wheel(1, 1), true, WheelEv(-120)},
      {"horizontal wheel only", Wheel(0), false, {}},
  };
  for (const Case& c : cases) {
    // A fresh event for each row, so nothing left by an earlier translation can make a later row
    // pass.
    GWWindowEvent got;
    EXPECT_EQ(GWTranslateEvent(c.raw, got), c.used) << c.what;
    if (c.used) {
      EXPECT_EQ(got, c.expected) << c.what;
    }
  }
}
