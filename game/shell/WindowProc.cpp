// Pointer phase machine, key queue and the idle frame.
#include "game/shell/WindowProc.h"

#include "engine/framework/GWGameSection.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/platform/GWWindow.h"

namespace Vulmoth {

using GlimmerwickFramework::GWGameApp;
using GlimmerwickFramework::GWKeyEvent;
using GlimmerwickFramework::GWPointerEvent;
using namespace GlimmerwickPlatform;

// Turns window events into the input the application's frame reads: one pointer record with a
// phase, and a queue of key codes. A left or middle press gives the pressed phase, the next move
// turns it into a drag, and the release ends in a click or, after a long drag, in idle. OnIdle
// measures the drag in frame time before it runs the frame, and Button compares that measure with
// the click limit when the drag ends.
uint8_t SpaceHeld = 0;
float DragHoldMs = 0.0f;

const char* WindowTitle() { return "Duskcall: The Marrowfen v1.2.4"; }

// A full queue drops the new key and leaves the ones already waiting untouched.
void PushKeyEvent(GWGameApp& app, const GWKeyEvent& key) {
  if (app.keyCount >= GlimmerwickFramework::kGWKeyQueueSize) return;
  app.keyQueue[app.keyWritePosition] = key;
  ++app.keyCount;
}

namespace {
void PushKey(GWGameApp& app, uint32_t code) { PushKeyEvent(app, GWKeyEvent{code, 0}); }

// A new pointer record at (x, y) whose previous position is the last one reported.
GWPointerEvent FromLast(const GWGameApp& app, int x, int y) {
  // The copy carries over every field not set here, button and hold time among them, so callers
  // must overwrite whatever may not survive from the last event.
  GWPointerEvent e = app.pointerEvent;
  e.prevX = e.rawX;
  e.prevY = e.rawY;
  e.x = static_cast<float>(static_cast<uint16_t>(x));
  e.y = static_cast<float>(static_cast<uint16_t>(y));
  return e;
}

void Move(GWGameApp& app, const GWWindowEvent& ev) {
  GWPointerEvent e = FromLast(app, ev.x, ev.y);
  if (app.pointerPhase == GlimmerwickFramework::GW_POINTER_PRESSED) {
    e.button = 1;
    // The first move after a press starts the drag with no travel: pressed at x 100 and moved to
    // 130, the record says 130 for both positions, so the view does not jump by 30.
    e.prevX = e.x;
    e.prevY = e.y;
    e.holdTime = 0.0f;
    app.SetInputEvent(e);
    app.pointerPhase = GlimmerwickFramework::GW_POINTER_DRAG;
    return;
  }
  // During a drag the copied hold time must stay, since Button judges the release by it.
  if (app.pointerPhase != GlimmerwickFramework::GW_POINTER_DRAG) e.holdTime = 0.0f;
  app.SetInputEvent(e);
}

void Button(GWGameApp& app, const GWWindowEvent& ev, bool up) {
  if (app.pointerPhase == GlimmerwickFramework::GW_POINTER_DRAG) {
    // At 16 ms a frame, six idle frames make 96 ms and the release is still a click; a seventh
    // makes 112 ms and the drag just ends. The position is the one the last move recorded.
    if (app.pointerEvent.holdTime < kClickHoldLimitMs) {
      app.pointerPhase = GlimmerwickFramework::GW_POINTER_CLICK;
    } else {
      app.pointerPhase = GlimmerwickFramework::GW_POINTER_IDLE;
      app.keyWritePosition = 0;
      app.pointerEvent.holdTime = 0.0f;
    }
    return;
  }
  GWPointerEvent e = FromLast(app, ev.x, ev.y);
  e.button = SpaceHeld ? 2 : 1;
  e.holdTime = 0.0f;
  e.flag = 0;
  app.SetInputEvent(e);
  app.pointerPhase = up ? GlimmerwickFramework::GW_POINTER_CLICK : GlimmerwickFramework::GW_POINTER_PRESSED;
}

// Needs no press before it and ignores the hold time, so a right release becomes a click even in
// the middle of a drag.
void SecondaryClick(GWGameApp& app, const GWWindowEvent& ev) {
  GWPointerEvent e = FromLast(app, ev.x, ev.y);
  e.button = 2;
  e.holdTime = 0.0f;
  e.flag = 0;
  app.SetInputEvent(e);
  app.pointerPhase = GlimmerwickFramework::GW_POINTER_CLICK;
}

// Wheel and zoom steps keep the pointer where it is.
void WheelStep(GWGameApp& app, float steps) {
  app.pointerEvent.button = 1;
  app.pointerEvent.wheelSteps = steps;
  app.pointerEvent.holdTime = 0.0f;
  app.pointerPhase = GlimmerwickFramework::GW_POINTER_WHEEL;
}
}  // namespace

void MainWindowProc(GWGameApp& app, uint8_t& touch, const GWWindowEvent& e) {
  switch (e.kind) {
    case GWWindowEventKind::Minimised: app.Suspend(); return;
    case GWWindowEventKind::Restored: app.Resume(); return;
    case GWWindowEventKind::Shown:
      if (GWWindow* w = GlimmerwickGfx::GWRenderer::Instance()->Window()) {
        w->SetTitle(WindowTitle());
        w->HideCursor();  // the game draws its own
      }
      return;
    case GWWindowEventKind::KeyDown:
      switch (e.key) {
        case GWKey::Left: PushKey(app, GlimmerwickFramework::GW_KEY_LEFT); break;
        case GWKey::Right: PushKey(app, GlimmerwickFramework::GW_KEY_RIGHT); break;
        case GWKey::Up: PushKey(app, GlimmerwickFramework::GW_KEY_UP); break;
        case GWKey::Down: PushKey(app, GlimmerwickFramework::GW_KEY_DOWN); break;
        case GWKey::Space: SpaceHeld = 1; break;
        default: break;
      }
      return;
    case GWWindowEventKind::KeyUp:
      switch (e.key) {
        case GWKey::Escape: PushKey(app, GlimmerwickFramework::GW_KEY_ESCAPE); break;
        case GWKey::Space: SpaceHeld = 0; break;
        // Zoom keys act on release, so holding one down does not repeat the step.
        case GWKey::F1: WheelStep(app, 1.0f); break;
        case GWKey::F2: WheelStep(app, -1.0f); break;
        default: break;
      }
      return;
    case GWWindowEventKind::MouseMove:
      touch = e.touch ? 1 : 0;
      Move(app, e);
      return;
    case GWWindowEventKind::ButtonDown:
      // A right-button press is left to the system: only its release is a click.
      if (e.button == GWMouseButton::Left || e.button == GWMouseButton::Middle) {
        touch = e.touch ? 1 : 0;
        Button(app, e, false);
      }
      return;
    case GWWindowEventKind::ButtonUp:
      touch = e.touch ? 1 : 0;
      if (e.button == GWMouseButton::Right) SecondaryClick(app, e);
      else if (e.button != GWMouseButton::None) Button(app, e, true);
      return;
    case GWWindowEventKind::Wheel:
      // The division is done in floats so that a fraction of a notch still counts: half a notch
      // gives 0.5 steps.
      WheelStep(app, static_cast<float>(e.wheelDelta) / static_cast<float>(kGWWheelNotch));
      return;
    case GWWindowEventKind::Quit:
    case GWWindowEventKind::None:
      return;
  }
}

void OnIdle(GWGameApp* app) {
  if (!app) return;
  if (app->pointerPhase == GlimmerwickFramework::GW_POINTER_DRAG) {
    // Without a current section there is no frame clock, and the drag gains no time in this frame.
    const float seconds = app->currentSection ? app->currentSection->frameClock.frameSeconds : 0.0f;
    DragHoldMs += seconds * 1000.0f;
    app->pointerEvent.holdTime = DragHoldMs;
  } else {
    DragHoldMs = 0.0f;
    app->pointerEvent.holdTime = 0.0f;
  }
  // The frame runs last so that it sees the hold time just stored.
  app->Tick();
}

}  // namespace Vulmoth
