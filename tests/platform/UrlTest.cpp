// Opening a web page: which addresses reach the browser program, and how they are handed
// over (the address as the one argument, never a command line).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/GWAutomation.h"
#include "engine/platform/GWUrl.h"

using namespace GlimmerwickPlatform;

namespace {

class OpenUrl : public testing::Test {
 protected:
  void SetUp() override {
    log_ = testing::TempDir() + "gw_url_standin.log";
    std::remove(log_.c_str());
    setenv("GW_HEADLESS", "1", 1);
    setenv("GW_URL_PROGRAM", GW_TEST_URL_STANDIN, 1);
    setenv("GW_TEST_STANDIN_LOG", log_.c_str(), 1);
    unsetenv("GW_TEST_STANDIN_EXIT");
    GWAutomation::Instance().Reload();
  }
  void TearDown() override {
    unsetenv("GW_URL_PROGRAM");
    unsetenv("GW_TEST_STANDIN_LOG");
    unsetenv("GW_TEST_STANDIN_EXIT");
    GWAutomation::Instance().Reload();
    std::remove(log_.c_str());
  }
  // The arguments the stand-in was given; none when it did not run.
  std::vector<std::string> Arguments(bool& ran) const {
    std::ifstream in(log_, std::ios::binary);
    ran = in.good();
    std::vector<std::string> args;
    std::string a;
    while (std::getline(in, a, '\0')) args.push_back(a);
    return args;
  }
  std::string log_;
};

}  // namespace

TEST(WebAddress, OnlyHttpAndHttpsAddressesWithAHostPass) {
  const struct {
    const char* url;
    bool web;
  } cases[] = {
      {"https://tallowbrook.example.com/news", true},
      {"http://tallowbrook.example.com", true},
      {"HTTPS://Tallowbrook.example.com/a?b=c&d=e#f", true},
      {"https://example.com/$(touch%20pwned);`x`|y", true},  // shell syntax means nothing here
      {"", false},
      {"https://", false},
      {"http:///etc/passwd", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:support@example.com", false},
      {"--help", false},
      {"-https://example.com", false},
      {"/usr/bin/xterm", false},
      {"ftp://example.com", false},
      {"httpx://example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\nfile:///etc/passwd", false},
      {"https://example.com/\t", false},
      {"https://example.com/\x7f", false},
  };
  for (const auto& c : cases) EXPECT_EQ(GWIsWebAddress(c.url), c.web) << c.url;
}

TEST_F(OpenUrl, AWebAddressReachesTheProgramAsItsOneArgument) {
  const std::string url = "https://example.com/a b?x=$(touch pwned)&y=';rm -rf ~'";
  // Not a web address (a space): refused before any program runs.
  EXPECT_FALSE(GWOpenUrl(url));
  bool ran = true;
  Arguments(ran);
  EXPECT_FALSE(ran);

  const std::string good = "https://example.com/q?x=$(touch%20pwned)&y=';rm'";
  EXPECT_TRUE(GWOpenUrl(good));
  const std::vector<std::string> args = Arguments(ran);
  ASSERT_TRUE(ran);
  EXPECT_EQ(args, std::vector<std::string>{good});
  EXPECT_EQ(GWUrlArguments(good), std::vector<std::string>{good});
}

TEST_F(OpenUrl, FailuresOfTheProgramAreReported) {
  setenv("GW_TEST_STANDIN_EXIT", "3", 1);
  EXPECT_FALSE(GWOpenUrl("https://example.com"));
  unsetenv("GW_TEST_STANDIN_EXIT");
  std::remove(log_.c_str());

  setenv("GW_URL_PROGRAM", "/nonexistent/browser", 1);
  GWAutomation::Instance().Reload();
  EXPECT_FALSE(GWOpenUrl("https://example.com"));

  // A headless run without a stand-in never starts a real browser.
  unsetenv("GW_URL_PROGRAM");
  GWAutomation::Instance().Reload();
  EXPECT_EQ(GWUrlProgram(), "");
  EXPECT_FALSE(GWOpenUrl("https://example.com"));
  bool ran = true;
  Arguments(ran);
  EXPECT_FALSE(ran);
}
