// The frame: clear, then either carry out a pending section switch (and nothing else)
// or tick the current section and render the one current afterwards.
#include "engine/framework/GWGameApp.h"

#include <algorithm>

#include "engine/framework/GWAchievementService.h"
#include "engine/framework/GWAudio.h"
#include "engine/framework/GWFileDatabase.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWFrameHost.h"
#include "engine/framework/GWGameSection.h"
#include "engine/framework/GWJson.h"
#include "engine/framework/GWRand.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/platform/GWAutomation.h"
#include "engine/platform/GWClock.h"

namespace GlimmerwickFramework {
namespace {
GWGameApp* g_App = nullptr;
GWFrameHost* g_FrameHost = nullptr;
}  // namespace

GWFrameHost* GWGetFrameHost() { return g_FrameHost; }
void GWSetFrameHost(GWFrameHost* host) { g_FrameHost = host; }

GWGameApp* GWGameApp::Get() { return g_App; }

uint32_t GWGameApp::ReadTickCount() const { return GlimmerwickPlatform::GWGetTickCount(); }

GWGameApp::GWGameApp() : GWGameApp("Unknown", "Unknown", "Unknown") {}

GWGameApp::GWGameApp(const std::string& app, const std::string& company, const std::string& shortN)
    : applicationName(app), companyName(company), shortName(shortN) {
  GWSeedRand(1234);
  g_App = this;
}

GWGameApp::~GWGameApp() {
  // Teardown order matters: the section may still release engine objects into the
  // services below it.
  GWGameSection* const current = currentSection;
  if (current) {
    current->Unload();
    delete current;
    currentSection = nullptr;
  }
  // A switch still pending would have deleted its old section: nobody else will.
  if (switchPending && deleteOld && previousSection) DeferDelete(previousSection);
  previousSection = nullptr;
  for (GWGameSection* s : deferredDeletes_)
    if (s != current) delete s;
  deferredDeletes_.clear();
  // Then, in this order, as each service comes to exist: the file-name database, the
  // text database, the audio service (shut down, then deleted), the achievement service,
  // the JSON service; the mount table; the particle manager; last the renderer.
  GWFileDatabase::DestroyInstance();
  GWTextDatabase::DestroyInstance();
  GWAudio::DestroyInstance();
  GWAchievementService::DestroyInstance();
  GWJson::DestroyService();
  GWFileSystem::DeleteInstance();
  if (GWFrameHost* host = GWGetFrameHost()) host->DestroyServices();
  if (g_App == this) g_App = nullptr;
}

void GWGameApp::Start(GWGameSection* first) {
  currentSection = first;
  // Stamp the time before the first Begin, so that the first frame's length is one
  // frame and not the whole time since the clock began.
  frameTime = ReadTickCount();
  GlimmerwickPlatform::GWAutomation::Instance().TraceSection(first->name);
  first->Begin(frameTime);
  first->Load();
  frameTime = ReadTickCount();
}

void GWGameApp::DeferDelete(GWGameSection* section) {
  if (std::find(deferredDeletes_.begin(), deferredDeletes_.end(), section) == deferredDeletes_.end())
    deferredDeletes_.push_back(section);
}

void GWGameApp::KeepSection(GWGameSection* section) {
  deferredDeletes_.erase(std::remove(deferredDeletes_.begin(), deferredDeletes_.end(), section),
                         deferredDeletes_.end());
}

void GWGameApp::ChangeSection(GWGameSection* next, bool del) {
  if (switchPending && deleteOld && previousSection && previousSection != next) {
    // A second request before the first was carried out: the first request's old
    // section must still go, or it would be forgotten.
    DeferDelete(previousSection);
  }
  // A section that comes back before the switch is no longer one to delete: requests
  // that go round in a circle would otherwise delete it twice, or delete the live one.
  KeepSection(next);
  KeepSection(currentSection);
  deleteOld = del ? 1 : 0;
  switchPending = 1;
  previousSection = currentSection;
  previousSectionName = currentSection ? currentSection->name : std::string();
  currentSection = next;
}

void GWGameApp::CarryOutSwitch() {
  pointerPhase = GW_POINTER_IDLE;
  keyWritePosition = 0;
  for (GWKeyEvent& k : keyQueue) k = GWKeyEvent{};
  keyCount = 0;
  // Each old section once, the last request's first, and never the live one.
  std::vector<GWGameSection*> doomed;
  if (deleteOld) {
    deleteOld = 0;
    if (previousSection && previousSection != currentSection) doomed.push_back(previousSection);
    previousSection = nullptr;
  }
  for (GWGameSection* s : deferredDeletes_)
    if (s != currentSection && std::find(doomed.begin(), doomed.end(), s) == doomed.end())
      doomed.push_back(s);
  deferredDeletes_.clear();
  for (GWGameSection* s : doomed) delete s;
  if (GWGameSection* s = currentSection) {
    // A section that asks for another while it begins or loads (one that cannot load, say)
    // keeps that request for the next frame.
    switchPending = 0;
    GlimmerwickPlatform::GWAutomation::Instance().TraceSection(s->name);
    s->Begin(frameTime);
    if (!(s->flags & GWGameSection::kFlagLoaded)) s->Load();
    s->OnEnter(frameTime);
  }
}

void GWGameApp::Tick() {
  frameTime = ReadTickCount();
  static const float kBlack[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  if (GWFrameHost* host = GWGetFrameHost())
    host->BeginFrame(currentSection ? currentSection->clearColour : kBlack);
  if (switchPending) {
    CarryOutSwitch();
    return;
  }
  if (!currentSection) return;
  currentSection->Tick(frameTime);
  // Tick may have requested a switch: render whatever is current now.
  if (currentSection) currentSection->Render();
}

void GWGameApp::PauseClock() {
  if (currentSection) currentSection->frameClock.Pause();
}

void GWGameApp::ResumeClock() {
  if (currentSection) currentSection->frameClock.Resume();
}

void GWGameApp::Suspend() {
  PauseClock();
  // A service not yet created has nothing to pause: it is not created for that.
  if (GWAudio* audio = GWAudio::PeekInstance()) audio->PauseAll();
  if (GWFrameHost* host = GWGetFrameHost()) host->Minimise();
}

void GWGameApp::Resume() {
  ResumeClock();
  if (GWAudio* audio = GWAudio::PeekInstance()) audio->ResumeAll();
  if (GWFrameHost* host = GWGetFrameHost()) host->Restore();
}

void GWGameApp::SetInputEvent(const GWPointerEvent& e) {
  GWFrameHost* host = GWGetFrameHost();
  const float H = static_cast<float>(host ? host->DisplayHeight() : 0);
  pointerEvent = e;
  pointerEvent.x = e.x;
  pointerEvent.rawX = e.x;
  pointerEvent.rawY = e.y;
  pointerEvent.y = H - e.y;
  pointerEvent.prevX = e.prevX;
  pointerEvent.prevY = H - e.prevY;
}

}  // namespace GlimmerwickFramework
