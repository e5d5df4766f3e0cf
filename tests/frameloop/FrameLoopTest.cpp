// The frame loop: switches at the start of the next frame, Load once, timers, children.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/GWParticleManager.h"
#include "tests/frameloop/RecordingSection.h"

using Log = std::vector<std::string>;

class FrameLoop : public testing::Test {
 protected:
  Log log;
  TestApp app;
};

TEST_F(FrameLoop, SwitchRequestedInUpdateHappensAtTheNextFrameWhichDoesNothingElse) {
  auto* a = new RecordingSection("A", &log);
  auto* b = new RecordingSection("B", &log);
  app.now = 5000;
  app.Start(a);
  a->onUpdate = [&] { app.ChangeSection(b, true); };
  log.clear();

  app.FrameAt(5016);
  // The requesting frame renders the new section, not yet begun.
  EXPECT_EQ(log, (Log{"A.Tick", "A.Update", "B.Render(unbegun)"}));
  EXPECT_EQ(app.currentSection, b);
  EXPECT_EQ(app.previousSectionName, "A");
  log.clear();

  app.pointerPhase = GlimmerwickFramework::GW_POINTER_CLICK;
  app.keyCount = 2;
  app.keyQueue[0].code = GlimmerwickFramework::GW_KEY_ESCAPE;
  app.FrameAt(5032);
  // The switch frame: old section deleted, new one begun, loaded and entered; no Tick, no Render.
  EXPECT_EQ(log, (Log{"A.~", "B.Begin", "B.Load", "B.OnEnter"}));
  EXPECT_EQ(app.pointerPhase, GlimmerwickFramework::GW_POINTER_IDLE);
  EXPECT_EQ(app.keyCount, 0u);
  EXPECT_EQ(app.keyQueue[0].code, 0u);
  EXPECT_EQ(app.switchPending, 0);
  log.clear();

  app.FrameAt(5048);
  EXPECT_EQ(log, (Log{"B.Tick", "B.Update", "B.Render"}));
}

TEST_F(FrameLoop, AKeptSectionReturnsWithoutASecondLoad) {
  auto* a = new RecordingSection("A", &log);
  auto* b = new RecordingSection("B", &log);
  app.Start(a);
  app.ChangeSection(b, false);  // A is kept by its owner (the test)
  app.FrameAt(1100);
  app.ChangeSection(a, true);  // B goes
  log.clear();
  app.FrameAt(1200);
  EXPECT_EQ(log, (Log{"B.~", "A.Begin", "A.OnEnter"}));
}

TEST_F(FrameLoop, TheLiveSectionIsNeverDeletedAndOvertakenRequestsStillDelete) {
  auto* a = new RecordingSection("A", &log);
  auto* b = new RecordingSection("B", &log);
  auto* c = new RecordingSection("C", &log);
  app.Start(a);
  // Two requests before a frame: A (deleted by the first) must not be forgotten.
  app.ChangeSection(b, true);
  app.ChangeSection(c, true);
  log.clear();
  app.FrameAt(1100);
  EXPECT_EQ(log, (Log{"B.~", "A.~", "C.Begin", "C.Load", "C.OnEnter"}));
  // A switch to the current section with delete-old keeps it alive.
  app.ChangeSection(c, true);
  log.clear();
  app.FrameAt(1200);
  EXPECT_EQ(log, (Log{"C.Begin", "C.OnEnter"}));
  EXPECT_EQ(app.currentSection, c);
}

TEST_F(FrameLoop, ASectionThatAsksForAnotherWhileItLoadsIsLeftAtTheNextFrame) {
  auto* a = new RecordingSection("A", &log);
  auto* b = new RecordingSection("B", &log);
  auto* menu = new RecordingSection("Menu", &log);
  app.Start(a);
  // B cannot load and leads back to the menu.
  b->onLoad = [&] { app.ChangeSection(menu, true); };
  app.ChangeSection(b, true);
  log.clear();
  app.FrameAt(1100);
  EXPECT_EQ(log, (Log{"A.~", "B.Begin", "B.Load", "B.OnEnter"}));
  EXPECT_EQ(app.switchPending, 1);
  EXPECT_EQ(app.currentSection, menu);
  log.clear();
  app.FrameAt(1200);
  EXPECT_EQ(log, (Log{"B.~", "Menu.Begin", "Menu.Load", "Menu.OnEnter"}));
  EXPECT_EQ(app.switchPending, 0);
}

TEST_F(FrameLoop, FirstFrameOfTheFirstSectionIsOneFrameLong) {
  auto* a = new RecordingSection("A", &log);
  app.now = 4000000;  // a long uptime
  app.Start(a);
  app.FrameAt(4000016);
  EXPECT_FLOAT_EQ(a->frameClock.frameSeconds, 0.016f);
}

TEST_F(FrameLoop, ZeroTimerFiresOnTheFirstFrameWithTimeAndNeverWhilePaused) {
  auto* a = new RecordingSection("A", &log);
  app.Start(a);
  a->SetTimer(0.0f, 7);
  log.clear();
  app.FrameAt(1000);  // no time has passed: 0 - 0 is not below 0
  EXPECT_EQ(log, (Log{"A.Tick", "A.Render"}));
  log.clear();
  app.PauseClock();
  app.FrameAt(1016);
  app.FrameAt(1032);
  EXPECT_EQ(log, (Log{"A.Tick", "A.Render", "A.Tick", "A.Render"}));
  log.clear();
  app.ResumeClock();
  app.FrameAt(1048);
  EXPECT_EQ(log, (Log{"A.Tick", "A.OnTimer 7", "A.Render"}));
  log.clear();
  app.FrameAt(1064);
  EXPECT_EQ(log, (Log{"A.Tick", "A.Update", "A.Render"}));
}

TEST_F(FrameLoop, AChildSectionNeverUpdatesItselfAndFollowsBegin) {
  auto* parent = new RecordingSection("P", &log);
  RecordingSection child("C", &log);
  parent->childSection = &child;
  child.parentSection = parent;
  app.Start(parent);
  EXPECT_TRUE(child.flags & GlimmerwickFramework::GWGameSection::kFlagBegun);
  log.clear();
  child.Tick(1100);
  EXPECT_EQ(log, (Log{"C.Tick"}));
  parent->childSection = nullptr;  // the test owns the child
  delete app.currentSection;
  EXPECT_EQ(app.currentSection, nullptr);  // a deleted section leaves the application
}

namespace {
// Notes, when it is deleted, whether the services it may still release into are there.
class ServiceCheckingSection : public GlimmerwickFramework::GWGameSection {
 public:
  explicit ServiceCheckingSection(bool* servicesThere)
      : GWGameSection("CHECK", 8), servicesThere_(servicesThere) {}
  ~ServiceCheckingSection() override {
    *servicesThere_ = GlimmerwickGfx::GWParticleManager::Instance()->clock == 7.0f &&
                      GlimmerwickFramework::GWFileSystem::Instance()->root == "kept";
  }
  bool Update() override { return false; }
  void Render() override {}

 private:
  bool* servicesThere_;
};
}  // namespace

TEST(AppTeardown, TheSectionGoesBeforeTheServicesAndNoServiceOutlivesTheApp) {
  bool servicesThere = false;
  auto* app = new TestApp;
  GlimmerwickGfx::GWParticleManager::Instance()->clock = 7.0f;
  GlimmerwickFramework::GWFileSystem::Instance()->root = "kept";
  app->Start(new ServiceCheckingSection(&servicesThere));
  delete app;
  EXPECT_TRUE(servicesThere);
  // Each service asked for again is a new one.
  EXPECT_EQ(GlimmerwickGfx::GWParticleManager::Instance()->clock, 0.0f);
  EXPECT_TRUE(GlimmerwickFramework::GWFileSystem::Instance()->root.empty());
  GlimmerwickGfx::GWParticleManager::DestroyInstance();
  GlimmerwickFramework::GWFileSystem::DeleteInstance();
}

namespace {
// How often each section's destructor ran.
int Deletions(const Log& log, const std::string& name) {
  return static_cast<int>(std::count(log.begin(), log.end(), name + ".~"));
}
}  // namespace

TEST_F(FrameLoop, RequestsThatComeBackToASectionDeleteEveryOldSectionOnce) {
  auto* a = new RecordingSection("A", &log);
  auto* b = new RecordingSection("B", &log);
  auto* c = new RecordingSection("C", &log);
  app.Start(a);
  // A to B, B to C, C to A, A to B in one frame, each deleting the old section.
  app.ChangeSection(b, true);
  app.ChangeSection(c, true);
  app.ChangeSection(a, true);
  app.ChangeSection(b, true);
  app.FrameAt(1100);
  EXPECT_EQ(Deletions(log, "A"), 1);
  EXPECT_EQ(Deletions(log, "B"), 0);
  EXPECT_EQ(Deletions(log, "C"), 1);
  EXPECT_EQ(app.currentSection, b);
  // Later switches delete nothing more.
  log.clear();
  app.FrameAt(1200);
  EXPECT_EQ(log, (Log{"B.Tick", "B.Update", "B.Render"}));
}

TEST(AppTeardown, PendingRequestsThatComeBackDeleteEachSectionOnceAtTheEnd) {
  Log log;
  auto* app = new TestApp;
  auto* a = new RecordingSection("A", &log);
  auto* b = new RecordingSection("B", &log);
  auto* c = new RecordingSection("C", &log);
  app->Start(a);
  app->ChangeSection(b, true);
  app->ChangeSection(c, true);
  app->ChangeSection(a, true);
  delete app;
  EXPECT_EQ(Deletions(log, "A"), 1);
  EXPECT_EQ(Deletions(log, "B"), 1);
  EXPECT_EQ(Deletions(log, "C"), 1);
}
