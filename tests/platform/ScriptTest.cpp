// GW_SCRIPT: parsing, refusal of bad lines, and playback frame by frame.
#include <gtest/gtest.h>

#include "engine/platform/GWScript.h"

using namespace GlimmerwickPlatform;

// Feeds script text to GWParseScript and plays the resulting commands through GWScriptPlayer, one
// frame number after another. Parsing yields either a command list or an error text. The player
// hands out window events through NextEvent, and screenshot paths separately through ShotsFor. It
// remembers what it has already given out, so the frames are asked for in rising order.
TEST(Script, PlaysTheSameEventsAtTheirFrames) {
  const std::string text =
      "# a comment\n"
      "\n"
      "3 move 100 200\n"
      "0 key escape up\n"
      "3 down 100 200\n"
      "3 up 101 201 right\r\n"
      "5 wheel -240\n"
      "5 shot out.png\n"
      "7 key space down\n"
      "9 quit\n";
  std::vector<GWScriptCommand> cmds;
  std::string error;
  ASSERT_TRUE(GWParseScript(text, cmds, error)) << error;
  GWScriptPlayer player(cmds);

  auto drain = [&](uint32_t frame) {
    std::vector<GWWindowEvent> got;
    GWWindowEvent e;
    while (player.NextEvent(frame, e)) got.push_back(e);
    return got;
  };
  // The frame 0 line stands after a frame 3 line in the text, so this holds only if commands are
  // ordered by frame.
  auto f0 = drain(0);
  ASSERT_EQ(f0.size(), 1u);
  EXPECT_EQ(f0[0].kind, GWWindowEventKind::KeyUp);
  EXPECT_EQ(f0[0].key, GWKey::Escape);
  EXPECT_TRUE(drain(1).empty());
  EXPECT_TRUE(drain(2).empty());
  auto f3 = drain(3);
  // Events of one frame keep the order of their lines: move, down, up.
  ASSERT_EQ(f3.size(), 3u);
  EXPECT_EQ(f3[0].kind, GWWindowEventKind::MouseMove);
  EXPECT_EQ(f3[0].x, 100);
  EXPECT_EQ(f3[0].y, 200);
  EXPECT_EQ(f3[1].kind, GWWindowEventKind::ButtonDown);
  EXPECT_EQ(f3[1].button, GWMouseButton::Left);
  EXPECT_EQ(f3[2].kind, GWWindowEventKind::ButtonUp);
  EXPECT_EQ(f3[2].button, GWMouseButton::Right);
  EXPECT_EQ(f3[2].x, 101);
  auto f5 = drain(5);
  // Frame 5 has two commands, but the shot is not a window event, so only the wheel arrives here.
  ASSERT_EQ(f5.size(), 1u);
  EXPECT_EQ(f5[0].wheelDelta, -240);
  EXPECT_EQ(player.ShotsFor(5), std::vector<std::string>{"out.png"});
  EXPECT_TRUE(player.ShotsFor(4).empty());
  // A frame skipped by the caller still hands out what was due.
  auto late = drain(9);
  ASSERT_EQ(late.size(), 2u);
  EXPECT_EQ(late[0].key, GWKey::Space);
  EXPECT_EQ(late[1].kind, GWWindowEventKind::Quit);
  EXPECT_TRUE(drain(100).empty());
}

TEST(Script, BadLinesAreRefusedWithTheirNumber) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"x quit", "line 1: "},
      {"1 jump", "line 1: unknown command 'jump'"},
      {"# ok\n1 quit\n2 key tab down", "line 3: unknown key 'tab'"},
      {"1 key escape sideways", "line 1: "},
      {"1 move 10", "line 1: "},
      {"1 move -1 5", "line 1: "},
      {"1 down 1 2 fourth", "line 1: "},
      {"1 wheel", "line 1: "},
      {"1 wheel 1.5", "line 1: "},
      {"1 shot", "line 1: "},
      {"1 quit now", "line 1: "},
      {"-1 quit", "line 1: "},
      {"99999999999 quit", "line 1: "},
      {"\n\n1", "line 3: "},
  };
  for (const auto& c : cases) {
    std::vector<GWScriptCommand> cmds;
    std::string error;
    EXPECT_FALSE(GWParseScript(c.text, cmds, error)) << c.text;
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.text << " gave: " << error;
    // In the third case a valid quit precedes the bad line, and it must not be left behind either.
    EXPECT_TRUE(cmds.empty());
  }
}
