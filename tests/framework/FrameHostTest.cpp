// The application over the framework alone: without the graphics library it runs frames
// and tears down, and with a frame host the frame's clear, the pointer's flip, minimising
// and the teardown of the graphics services go through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/GWFrameHost.h"
#include "tests/frameloop/RecordingSection.h"

namespace {

class RecordingHost : public GlimmerwickFramework::GWFrameHost {
 public:
  void BeginFrame(const float c[4]) override { calls.push_back("BeginFrame " + std::to_string(c[0])); }
  uint32_t DisplayHeight() override { return 600; }
  void Minimise() override { calls.push_back("Minimise"); }
  void Restore() override { calls.push_back("Restore"); }
  void DestroyServices() override { calls.push_back("DestroyServices"); }
  std::vector<std::string> calls;
};

}  // namespace

TEST(FrameHost, WithoutOneTheApplicationRunsAndTearsDown) {
  ASSERT_EQ(GlimmerwickFramework::GWGetFrameHost(), nullptr);
  std::vector<std::string> log;
  auto* app = new TestApp;
  app->Start(new RecordingSection("A", &log));
  app->FrameAt(1016);
  GlimmerwickFramework::GWPointerEvent e;
  e.y = 100.0f;
  app->SetInputEvent(e);
  EXPECT_EQ(app->pointerEvent.y, -100.0f);
  delete app;
  EXPECT_EQ(log.back(), "A.~");
}

TEST(FrameHost, TheFrameAndTheTeardownGoThroughTheHost) {
  RecordingHost host;
  GlimmerwickFramework::GWSetFrameHost(&host);
  std::vector<std::string> log;
  auto* app = new TestApp;
  auto* a = new RecordingSection("A", &log);
  a->clearColour[0] = 0.5f;
  app->Start(a);
  app->FrameAt(1016);
  GlimmerwickFramework::GWPointerEvent e;
  e.y = 100.0f;
  e.prevY = 50.0f;
  app->SetInputEvent(e);
  EXPECT_EQ(app->pointerEvent.y, 500.0f);
  EXPECT_EQ(app->pointerEvent.prevY, 550.0f);
  app->Suspend();
  app->Resume();
  delete app;
  GlimmerwickFramework::GWSetFrameHost(nullptr);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"BeginFrame " + std::to_string(0.5f), "Minimise", "Restore",
                                                  "DestroyServices"}));
}
