// The game window's procedure: window events to the application's input state (pointer
// phase and record, key queue, Space-held modifier, touch flag), plus the idle frame.
#pragma once
#include <cstdint>

#include "engine/framework/GWGameApp.h"
#include "engine/platform/GWWindowEvent.h"

namespace Vulmoth {

// 1 from a Space key-down to its key-up: clicks are then secondary.
extern uint8_t SpaceHeld;
// Milliseconds of frame time the pointer has been dragged without interruption.
extern float DragHoldMs;

// Below this many milliseconds of dragging, a drag still counts as a click.
constexpr float kClickHoldLimitMs = 100.0f;

// Handles one window event for `app`; `touch` is the application's touch flag.
void MainWindowProc(GlimmerwickFramework::GWGameApp& app, uint8_t& touch,
                    const GlimmerwickPlatform::GWWindowEvent& e);
void PushKeyEvent(GlimmerwickFramework::GWGameApp& app, const GlimmerwickFramework::GWKeyEvent& key);
// One idle frame: keeps the drag hold time, then runs the application's frame.
void OnIdle(GlimmerwickFramework::GWGameApp* app);

// The title the window gets when it is shown.
const char* WindowTitle();

}  // namespace Vulmoth
