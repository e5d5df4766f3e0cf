// The automation variables: GW_SETTINGS parsing, refusal of unusable values, and the
// fixed-step tick count.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/platform/GWAutomation.h"
#include "engine/platform/GWClock.h"
#include "engine/platform/GWWindow.h"

using namespace GlimmerwickPlatform;

// Checks how environment variables drive the automation settings. The settings parser is called
// directly with a string, while the fixture tests set a variable, call Reload on the shared
// GWAutomation instance and then read back its error, tick count, trace output or window failure.
// The environment and that instance outlive a single test, so the order of setting, reloading and
// checking matters, and the fixture clears both afterwards.
TEST(Automation, SettingsValues) {
  // Language names match exactly, case included: "English" passes and "english" does not. The size
  // needs two positive numbers and nothing after them, so "English,1024x600x32" is refused
  // although it starts with a usable size.
  const struct {
    const char* value;
    bool ok;
    const char* language;
    int w, h;
  } cases[] = {
      {"English,1024x600", true, "English", 1024, 600},
      {"Français,1920x1080", true, "Français", 1920, 1080},
      {"Italiano,800x480", true, "Italiano", 800, 480},
      {"Klingon,1024x600", false, "", 0, 0},
      {"english,1024x600", false, "", 0, 0},
      {"English", false, "", 0, 0},
      {"English,1024", false, "", 0, 0},
      {"English,1024x", false, "", 0, 0},
      {"English,0x600", false, "", 0, 0},
      {"English,-5x600", false, "", 0, 0},
      {"English,1024x600x32", false, "", 0, 0},
  };
  for (const auto& c : cases) {
    std::string lang, error;
    int w = 0, h = 0;
    EXPECT_EQ(GWParseSettings(c.value, lang, w, h, error), c.ok) << c.value;
    if (c.ok) {
      EXPECT_EQ(lang, c.language);
      EXPECT_EQ(w, c.w);
      EXPECT_EQ(h, c.h);
    } else {
      // The outputs are left unchecked on refusal; only the message counts, and it must name the
      // variable at fault.
      EXPECT_NE(error.find("GW_SETTINGS"), std::string::npos) << error;
    }
  }
}

class AutomationEnv : public testing::Test {
 protected:
  // Runs even after a failed ASSERT. Reload comes after the last unsetenv, so the instance reads
  // an environment with none of these variables left in it.
  void TearDown() override {
    unsetenv("GW_FIXED_STEP_MS");
    unsetenv("GW_SCRIPT");
    unsetenv("GW_SETTINGS");
    unsetenv("GW_TRACE");
    unsetenv("GW_WINDOW_FAILURE");
    GWAutomation::Instance().Reload();
  }
};

TEST_F(AutomationEnv, FixedStepAdvancesExactlyOneStepAFrame) {
  setenv("GW_FIXED_STEP_MS", "16", 1);
  GWAutomation& a = GWAutomation::Instance();
  a.Reload();
  ASSERT_TRUE(a.Error().empty()) << a.Error();
  // The start value is not fixed by the test, so later counts are compared with this one.
  const uint32_t t0 = GWGetTickCount();
  EXPECT_NE(t0, 0u);
  EXPECT_EQ(GWGetTickCount(), t0);  // time stands still within a frame
  a.EndFrame();
  EXPECT_EQ(GWGetTickCount(), t0 + 16);
  a.EndFrame();
  a.EndFrame();
  // Three EndFrame calls in all by now: 3 x 16 = 48.
  EXPECT_EQ(GWGetTickCount(), t0 + 48);
}

TEST_F(AutomationEnv, UnusableValuesAreRefusedWithAReason) {
  const struct {
    const char* name;
    const char* value;
  } cases[] = {
      {"GW_FIXED_STEP_MS", "fast"},
      {"GW_FIXED_STEP_MS", "0"},
      {"GW_TRACE", "yes"},
      {"GW_SETTINGS", "English,huge"},
      {"GW_SCRIPT", "/nonexistent/script.txt"},
      {"GW_WINDOW_FAILURE", "gl"},
      // Set but empty: taken as unset, a headless run would wait on the dialog.
      {"GW_SETTINGS", ""},
  };
  for (const auto& c : cases) {
    setenv(c.name, c.value, 1);
    GWAutomation& a = GWAutomation::Instance();
    a.Reload();
    EXPECT_NE(a.Error().find(c.name), std::string::npos) << c.name << "=" << c.value << ": " << a.Error();
    // Unset before the next case, so that an error can come only from the variable that case sets.
    unsetenv(c.name);
  }
}

TEST_F(AutomationEnv, ScriptWithABadLineIsRefusedAtStart) {
  const std::string path = testing::TempDir() + "bad_script.txt";
  {
    std::ofstream out(path);
    out << "1 move 5 5\n2 fly\n";
  }
  setenv("GW_SCRIPT", path.c_str(), 1);
  GWAutomation& a = GWAutomation::Instance();
  a.Reload();
  EXPECT_NE(a.Error().find("line 2"), std::string::npos) << a.Error();
  // One bad line rejects the whole script; the valid first line is not kept.
  EXPECT_FALSE(a.HasScript());
  std::remove(path.c_str());
}

TEST_F(AutomationEnv, AScriptThatIsNoFileIsRefusedWithoutBeingRead) {
  // A FIFO would block the start, /dev/zero would never end, a folder would read as an
  // empty script that never quits: each is refused, saying what it is.
  alarm(60);
  // The process id keeps the name apart from other runs, as mkfifo fails when the path already
  // exists.
  const std::string fifo = testing::TempDir() + "gw_script_fifo_" + std::to_string(getpid());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const struct {
    std::string path;
    const char* why;
  } cases[] = {
      {testing::TempDir(), "it is a folder, not a file"},
      {"/dev/zero", "it is a device, not a file"},
      {fifo, "it is a FIFO, not a file"},
  };
  for (const auto& c : cases) {
    setenv("GW_SCRIPT", c.path.c_str(), 1);
    GWAutomation& a = GWAutomation::Instance();
    a.Reload();
    EXPECT_EQ(a.Error(), "GW_SCRIPT=\"" + c.path + "\" cannot be used: " + c.why);
    EXPECT_FALSE(a.HasScript());
  }
  std::remove(fifo.c_str());
  // Cancels the pending alarm, which would otherwise kill the test program during a later test.
  alarm(0);
}

TEST_F(AutomationEnv, TraceWritesSectionNames) {
  setenv("GW_TRACE", "1", 1);
  GWAutomation& a = GWAutomation::Instance();
  a.Reload();
  // Capturing starts after Reload, so the comparison sees just what TraceSection writes.
  testing::internal::CaptureStderr();
  a.TraceSection("FE_TALLOW_SPLASH");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "section: FE_TALLOW_SPLASH\n");
}

TEST_F(AutomationEnv, WindowFailureNamesTheStepThatFails) {
  GWAutomation& a = GWAutomation::Instance();
  a.Reload();
  // With the variable unset no step fails; "context" below selects one, while "gl" is among the
  // refused values above.
  EXPECT_EQ(a.WindowFailure(), GWWindowFailure::None);
  setenv("GW_WINDOW_FAILURE", "context", 1);
  a.Reload();
  EXPECT_TRUE(a.Error().empty()) << a.Error();
  EXPECT_EQ(a.WindowFailure(), GWWindowFailure::CreateContext);
}
