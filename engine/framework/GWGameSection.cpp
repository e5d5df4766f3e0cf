// Section life: Begin resets input and the clock; Tick runs the timer or Update.
#include "engine/framework/GWGameSection.h"

#include "engine/framework/GWGameApp.h"

namespace GlimmerwickFramework {

// Ties a section to the application's input state and to a frame clock. Begin must run before
// ticking, since it sets the clock's start time, and it passes on to the child. Tick advances the
// clock first, because the timer counts down by that frame's length.
GWGameSection::GWGameSection(const std::string& sectionName, uint32_t initialFlags)
    : name(sectionName), flags(initialFlags) {
  frameClock.framesPerSecond = 30;
}

GWGameSection::~GWGameSection() { DetachFromApplication(); }

void GWGameSection::DetachFromApplication() {
  GWGameApp* app = GWGameApp::Get();
  if (app && app->currentSection == this) app->currentSection = nullptr;
  if (childSection) childSection->Unload();
}

void GWGameSection::Unload() { DetachFromApplication(); }

void GWGameSection::Load() { flags |= kFlagLoaded; }

void GWGameSection::Begin(uint32_t t) {
  if (GWGameApp* app = GWGameApp::Get()) {
    app->pointerPhase = GW_POINTER_IDLE;
    app->keyWritePosition = 0;
  }
  flags |= kFlagBegun;
  frameClock.Reset(t);
  frameClock.Tick(t);
  if (childSection) childSection->Begin(t);
}

void GWGameSection::SetTimer(float ms, uint32_t event) {
  flags |= kFlagTimerArmed;
  timer = ms;
  timerEvent = event;
}

void GWGameSection::Tick(uint32_t t) {
  frameClock.Tick(t);
  if (flags & kFlagTimerArmed) {
    timer -= frameClock.frameSeconds * 1000.0f;
    if (timer < 0.0f) {
      // Disarmed before the call, so that OnTimer can arm the timer again through SetTimer.
      flags &= ~kFlagTimerArmed;
      OnTimer(timerEvent);
    }
    // Update is held back while the timer is armed, the tick that fires it included.
    return;
  }
  if (!parentSection && IsActive()) Update();
}

}  // namespace GlimmerwickFramework
