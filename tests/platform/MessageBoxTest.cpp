// The headless message-box sink: the box goes to standard error and to the log.
#include <gtest/gtest.h>

#include "engine/platform/GWMessageBox.h"

using namespace GlimmerwickPlatform;

// Sends boxes through GWMessageBox and checks both places they end up: a line on standard error
// and a record in a log shared by the whole process. Since the log and its running count outlive a
// single test, each test clears them first and again at the end.
TEST(MessageBox, HeadlessBoxGoesToStandardErrorAndTheLog) {
  ASSERT_TRUE(GWIsHeadless());  // the test environment sets GW_HEADLESS=1
  GWClearMessageBoxLog();
  testing::internal::CaptureStderr();
  GWMessageBox("Duskcall: The Marrowfen is already running.", "Information", GWMessageIcon::Information);
  GWMessageBox("cpp\\GWJson,166", "", GWMessageIcon::None);
  const std::string err = testing::internal::GetCapturedStderr();
  // An empty caption keeps its colon and space, which is why the second line reads "message box: :
  // ".
  EXPECT_EQ(err,
            "message box: Information: Duskcall: The Marrowfen is already running.\n"
            "message box: : cpp\\GWJson,166\n");
  ASSERT_EQ(GWMessageBoxLog().size(), 2u);
  EXPECT_EQ(GWMessageBoxLog()[0].caption, "Information");
  EXPECT_EQ(GWMessageBoxLog()[0].icon, GWMessageIcon::Information);
  EXPECT_EQ(GWMessageBoxLog()[1].text, "cpp\\GWJson,166");
  GWClearMessageBoxLog();
  EXPECT_TRUE(GWMessageBoxLog().empty());
}

TEST(MessageBox, TheLogKeepsTheLatestBoxesAndCountsThemAll) {
  GWClearMessageBoxLog();
  const size_t shown = kGWMessageBoxLogLimit + 10;
  testing::internal::CaptureStderr();
  for (size_t i = 0; i < shown; ++i) GWMessageBox(std::to_string(i), "", GWMessageIcon::None);
  testing::internal::GetCapturedStderr();
  // Only an upper bound is checked, so the log may drop more than one old record at a time.
  EXPECT_LE(GWMessageBoxLog().size(), kGWMessageBoxLogLimit);
  EXPECT_EQ(GWMessageBoxCount(), shown);
  EXPECT_EQ(GWMessageBoxLog().back().text, std::to_string(shown - 1));

  // The running count serves as a bookmark. It stands at the limit plus 10 here, beyond any index
  // in the trimmed log, so GWMessageBoxesSince has to allow for the records already dropped.
  const size_t before = GWMessageBoxCount();
  testing::internal::CaptureStderr();
  GWMessageBox("a", "", GWMessageIcon::None);
  GWMessageBox("b", "", GWMessageIcon::None);
  testing::internal::GetCapturedStderr();
  const std::vector<GWMessageRecord> since = GWMessageBoxesSince(before);
  ASSERT_EQ(since.size(), 2u);
  EXPECT_EQ(since[0].text, "a");
  EXPECT_EQ(since[1].text, "b");
  EXPECT_TRUE(GWMessageBoxesSince(GWMessageBoxCount()).empty());
  GWClearMessageBoxLog();
  EXPECT_EQ(GWMessageBoxCount(), 0u);
}
