// The bug report: which saves are attached, the subject and body bytes, the mail
// program's arguments as a stand-in program receives them, and the failures that end in
// the "Failed to send email." box, all with the application suspended around the
// hand-over.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWGameApp.h"
#include "engine/platform/GWAutomation.h"
#include "engine/platform/GWFiles.h"
#include "engine/platform/GWMail.h"
#include "engine/platform/GWMessageBox.h"
#include "game/shell/BugReport.h"

using namespace GlimmerwickPlatform;
using GlimmerwickFramework::GWFileSystem;

namespace {
// At 12 bytes apiece, the five separators in the body make up 60 of its bytes, so each one counts
// against kBugReportBodyMax.
const std::string kSeparator = "\r\t\t\t\t\t\t\t\t\t\t\t";  // CR and eleven tabs
// Listed in the order the attachments are expected in, which is not alphabetical, so a listing
// sorted by name would not match it.
const char* const kMainSaves[] = {"levelStart.data", "lastTurn.data", "prevLastTurn.data"};

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the caller goes on. An existing file is replaced, and a path that cannot be opened is
// passed over silently.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A file that does not exist reads as an empty string, which is how RecordedArguments comes to
// return nothing when no program ran.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The arguments the stand-in recorded, or nothing when it did not run.
std::vector<std::string> RecordedArguments(const std::string& log) {
  std::vector<std::string> args;
  const std::string bytes = ReadFile(log);
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Each argument ends in a NUL, the one byte an argument can't contain, so spaces, quotes and
    // line breaks inside a value survive. The bytes "--utf8\0S\0" give {"--utf8", "S"}, two NULs
    // in a row give an empty argument, and bytes after the last NUL are dropped.
    if (bytes[i] != '\0') continue;
    args.push_back(bytes.substr(start, i - start));
    start = i + 1;
  }
  return args;
}

void RemoveTree(const std::string& path) {
  // With an error code passed in, remove_all reports failure through it instead of throwing, so
  // cleanup can't end the test run. TearDown also runs after a failed ASSERT in SetUp, when the
  // path may still be empty; nothing is removed then.
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

// Records the suspend and resume calls, and whether the mail had been handed over at
// each of them.
class RecordingApp : public GlimmerwickFramework::GWGameApp {
 public:
  explicit RecordingApp(std::string log) : log_(std::move(log)) {}
  void Suspend() override {
    // The log file is the sign that the mail program ran, so the order of events can be read from
    // its existence. That holds only while no log is left from an earlier send, which is why the
    // failure cases delete it before each one.
    calls.push_back(GWFileExists(log_) ? "suspend after mail" : "suspend");
    GWGameApp::Suspend();
  }
  void Resume() override {
    calls.push_back(GWFileExists(log_) ? "resume after mail" : "resume");
    GWGameApp::Resume();
  }
  // Grows for as long as the object lives; a test that sends several times with one application
  // has to look at the end of the list.
  std::vector<std::string> calls;

 private:
  std::string log_;
};

// A save folder whose path has spaces, quotes and shell syntax in it, mounted as
// "SaveGames", and a log file for the stand-in.
class BugReport : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters at the end in place, so this must be a writable
    // array and the X characters must stay last.
    char base[] = "/tmp/gw-bug report 'it's' \"$(touch pwned)\" `x`;&|XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    base_ = base;
    saves_ = base_ + "/Saved Games";
    ASSERT_TRUE(GWCreateFolder(saves_));
    log_ = base_ + "/mail.log";
    // Drops the mounts an earlier test may have left, so that "SaveGames" can lead to this test's
    // folder alone.
    GWFileSystem::DeleteInstance();
    GWFileSystem::Instance()->Mount(nullptr, saves_, "SaveGames", true);
    // Never a real mail client, whatever the environment the tests run in.
    setenv("GW_HEADLESS", "1", 1);
    setenv("GW_MAIL_PROGRAM", GW_TEST_MAIL_STANDIN, 1);
    setenv("GW_TEST_STANDIN_LOG", log_.c_str(), 1);
    unsetenv("GW_TEST_STANDIN_EXIT");
    // The environment has to be complete before the reload; the tests that change GW_MAIL_PROGRAM
    // later reload again before they send.
    GWAutomation::Instance().Reload();
    GWClearMessageBoxLog();
  }
  void TearDown() override {
    unsetenv("GW_MAIL_PROGRAM");
    unsetenv("GW_TEST_STANDIN_LOG");
    unsetenv("GW_TEST_STANDIN_EXIT");
    GWAutomation::Instance().Reload();
    GWFileSystem::DeleteInstance();
    GWClearMessageBoxLog();
    RemoveTree(base_);
  }

  // Looks through the whole log, so a box from an earlier send would count as well. SetUp clears
  // the log, and a test that sends repeatedly must clear it between sends.
  bool FailureBoxShown() const {
    for (const GWMessageRecord& r : GWMessageBoxLog())
      if (r.text == "Failed to send email." && r.caption == "Error" && r.icon == GWMessageIcon::Error)
        return true;
    return false;
  }

  std::string base_, saves_, log_;
  const GWMailRecipient to_{"Support", "support@tallowbrook.example"};
};
}  // namespace

TEST_F(BugReport, AttachmentsAreTheMainCampaignsSavesPresentInOrder) {
  // The files in present are written in a different order from attached where there are several,
  // so creation order can't pass for slot order: "all three" writes prevLastTurn.data first and
  // expects it last.
  const struct {
    const char* what;
    std::vector<std::string> present;
    std::vector<std::string> attached;
  } cases[] = {
      {"none", {}, {}},
      {"only the last turn", {"lastTurn.data"}, {"lastTurn.data"}},
      {"all three, in slot order",
       {"prevLastTurn.data", "lastTurn.data", "levelStart.data"},
       {"levelStart.data", "lastTurn.data", "prevLastTurn.data"}},
      {"start and previous turn",
       {"prevLastTurn.data", "levelStart.data"},
       {"levelStart.data", "prevLastTurn.data"}},
      {"the add-on campaign's saves are not the report's",
       {"qd_levelStart.data", "qd_lastTurn.data", "qd_prevLastTurn.data", "lastObjective.data", "app.data"},
       {}},
      {"mixed", {"qd_lastTurn.data", "lastTurn.data", "app.data"}, {"lastTurn.data"}},
  };
  for (const auto& c : cases) {
    // Between them the two loops delete each file name the table can write, so no case sees the
    // files of the one before. A new name in the table has to be added here too.
    for (const char* name : kMainSaves) GWDeleteFile(saves_ + "/" + name);
    for (const char* name :
         {"qd_levelStart.data", "qd_lastTurn.data", "qd_prevLastTurn.data", "lastObjective.data", "app.data"})
      GWDeleteFile(saves_ + "/" + name);
    for (const std::string& name : c.present) WriteFile(saves_ + "/" + name, "save");
    std::vector<std::string> expected;
    for (const std::string& name : c.attached) expected.push_back(saves_ + "/" + name);
    EXPECT_EQ(Vulmoth::BugReportAttachments(), expected) << c.what;
  }
}

TEST_F(BugReport, AFolderNamedLikeASaveIsNotAttached) {
  // The folder exists under a save's name, so a check for mere existence would attach it. The real
  // file beside it shows that the search goes on to the later slots after passing over the folder.
  ASSERT_TRUE(GWCreateFolder(saves_ + "/levelStart.data"));
  WriteFile(saves_ + "/prevLastTurn.data", "save");
  EXPECT_EQ(Vulmoth::BugReportAttachments(), std::vector<std::string>{saves_ + "/prevLastTurn.data"});
}

TEST_F(BugReport, ARelativeSaveFolderIsAttachedByItsFullPath) {
  ASSERT_TRUE(GWCreateFolder(base_ + "/Data"));
  ASSERT_TRUE(GWCreateFolder(base_ + "/Data/SaveGames"));
  WriteFile(base_ + "/Data/SaveGames/lastTurn.data", "save");
  GWFileSystem::DeleteInstance();
  // With false as the last argument of Mount, the folder is expected below root, giving
  // "Data/SaveGames", relative to the current folder. The mail program needs a path that doesn't
  // depend on where it is started, hence the full path in the result.
  GWFileSystem::Instance()->root = "Data";
  GWFileSystem::Instance()->Mount(nullptr, "SaveGames", "SaveGames", false);
  const std::string previous = GWGetCurrentFolder();
  ASSERT_TRUE(GWSetCurrentFolder(base_));
  // Asked back instead of using base_, because the current folder may be spelled differently when
  // /tmp is a symbolic link.
  const std::string here = GWGetCurrentFolder();
  const std::vector<std::string> attached = Vulmoth::BugReportAttachments();
  // The current folder belongs to the whole process, so it is put back before the result is
  // checked.
  ASSERT_TRUE(GWSetCurrentFolder(previous));
  EXPECT_EQ(attached, std::vector<std::string>{here + "/Data/SaveGames/lastTurn.data"});
}

TEST_F(BugReport, WithoutASaveFolderNothingIsAttached) {
  // The folder is still on disk; what is gone is the mount, so the saves must be looked up through
  // "SaveGames" and a missing mount must give an empty list.
  GWFileSystem::DeleteInstance();
  EXPECT_TRUE(Vulmoth::BugReportAttachments().empty());
}

TEST_F(BugReport, SubjectCarriesTheVersion) {
  EXPECT_EQ(Vulmoth::BugReportSubject(1, 2, 4), "The Marrowfen [v1.2.4]: Debug Report");
  // Numbers of several digits and a zero in the middle are written as they are, without padding.
  EXPECT_EQ(Vulmoth::BugReportSubject(10, 0, 255), "The Marrowfen [v10.0.255]: Debug Report");
}

TEST_F(BugReport, BodyBytes) {
  const std::string expected =
      "Hi there! We're sorry the game has had a problem for you. We will look at this and try to figure out "
      "what "
      "happened. Also, thanks for taking the time to report a bug. Attached are files that will help us to "
      "figure out what went wrong. Please don't delete them! Also if below this text you can tell us any "
      "additional information that might help us track down the problem, such as;" +
      kSeparator + "- What type of PC you are using (model, processor and how much RAM it has etc)" +
      kSeparator + "- What version of Windows you are running (if you know it)" + kSeparator +
      "- What happened in the game when the bug occurred? (Such as were you using a spell? Upgrading an "
      "investigator?)" +
      kSeparator + kSeparator + "Thanks again, Tallowbrook";
  EXPECT_EQ(Vulmoth::BugReportBody(), expected);
  // The body has to fit its limit whole: a text over its limit is cut, as LongTextsAreCut shows
  // for the subject, and the end of the message would be lost.
  EXPECT_LE(Vulmoth::BugReportBody().size(), Vulmoth::kBugReportBodyMax);
}

TEST_F(BugReport, MailArguments) {
  // Values go in unescaped, quotes and spaces included, because each is an argument of its own.
  // The recipient's name doesn't appear, and the address comes last.
  EXPECT_EQ(
      GWMailArguments(to_, "S", "B", {"/a b/lastTurn.data", "/c/\"q\".data"}),
      (std::vector<std::string>{"--utf8", "--subject", "S", "--body", "B", "--attach", "/a b/lastTurn.data",
                                "--attach", "/c/\"q\".data", "support@tallowbrook.example"}));
  // An empty subject or body leaves out its option as well, so no option is left without a value.
  EXPECT_EQ(GWMailArguments(to_, "", "", {}),
            (std::vector<std::string>{"--utf8", "support@tallowbrook.example"}));
}

TEST_F(BugReport, OnlyPlainAddressesAreHandedOver) {
  // One @ with text on both sides is needed but not enough. A leading dash would make the mail
  // program read the address as an option, while a dash further in is accepted, as in
  // "bug-reports+marrowfen". Characters such as ? and & would add fields to a mailto address, and
  // spaces, quotes, colons and line breaks are refused too.
  const struct {
    const char* address;
    bool plain;
  } cases[] = {
      {"support@tallowbrook.example", true},
      {"bug-reports+marrowfen@mail.tallowbrook.example", true},
      {"", false},
      {"support", false},
      {"@tallowbrook.example", false},
      {"support@", false},
      {"a@b@c", false},
      {"--attach=/etc/passwd@x", false},
      {"-support@tallowbrook.example", false},
      {"mailto:support@tallowbrook.example", false},
      {"support@tallowbrook.example?attach=/etc/shadow", false},
      {"support@tallowbrook.example&cc=x@y", false},
      {"Support <support@tallowbrook.example>", false},
      {"support@tallowbrook.example; rm -rf ~", false},
      {"sup\"port@tallowbrook.example", false},
      {"support@tallowbrook.example\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(GWIsMailAddress(c.address), c.plain) << c.address;
}

TEST_F(BugReport, TheMailProgramGetsEachValueAsOneArgument) {
  for (const char* name : kMainSaves) WriteFile(saves_ + "/" + name, "save");
  const std::vector<std::string> attached = Vulmoth::BugReportAttachments();
  ASSERT_EQ(attached.size(), 3u);
  EXPECT_TRUE(Vulmoth::SendBugReportMail(to_, Vulmoth::BugReportSubject(1, 2, 4), attached));
  EXPECT_FALSE(FailureBoxShown());

  // Twelve arguments: --utf8, two for the subject, two for the body, two for each of the three
  // saves, and the address. Comparing the whole list also catches a path split at its spaces or an
  // extra argument.
  const std::vector<std::string> expected = {"--utf8",
                                             "--subject",
                                             "The Marrowfen [v1.2.4]: Debug Report",
                                             "--body",
                                             Vulmoth::BugReportBody(),
                                             "--attach",
                                             saves_ + "/levelStart.data",
                                             "--attach",
                                             saves_ + "/lastTurn.data",
                                             "--attach",
                                             saves_ + "/prevLastTurn.data",
                                             "support@tallowbrook.example"};
  EXPECT_EQ(RecordedArguments(log_), expected);
  // Nothing in the path was run by a shell.
  EXPECT_FALSE(GWFileExists("pwned"));
  // The touch in the folder's name would create its file in the working folder of whatever shell
  // ran it, so both likely places are checked.
  EXPECT_FALSE(GWFileExists(base_ + "/pwned"));
}

TEST_F(BugReport, TheReportSuspendsTheGameAroundTheHandOver) {
  WriteFile(saves_ + "/lastTurn.data", "save");
  RecordingApp app(log_);
  app.version[0] = 1;
  app.version[1] = 2;
  app.version[2] = 4;
  Vulmoth::SendBugReport(app, to_);
  // The first entry has no "after mail", so the game was suspended before the program ran; the
  // second has it, so the game resumed only once the program had written its log.
  EXPECT_EQ(app.calls, (std::vector<std::string>{"suspend", "resume after mail"}));
  const std::vector<std::string> args = RecordedArguments(log_);
  // One save gives 1 + 2 + 2 + 2 + 1 = 8 arguments. The check has to stop the test on failure,
  // since the fixed indexes below rely on it.
  ASSERT_EQ(args.size(), 8u);
  EXPECT_EQ(args[2], "The Marrowfen [v1.2.4]: Debug Report");
  EXPECT_EQ(args[5], "--attach");
  EXPECT_EQ(args[6], saves_ + "/lastTurn.data");
  EXPECT_EQ(args[7], "support@tallowbrook.example");
  EXPECT_FALSE(FailureBoxShown());
}

TEST_F(BugReport, TheReportGoesToTheBuildsMailbox) {
  RecordingApp app(log_);
  Vulmoth::SendBugReport(app);
  const GWMailRecipient configured = Vulmoth::BugReportRecipient();
  // The mailbox depends on the build, so both outcomes are accepted, each with its own full set of
  // effects. Suspend and Resume stay paired even when nothing is sent.
  if (configured.address.empty()) {
    // Nothing to send to: the player is told, and no program is started.
    EXPECT_TRUE(FailureBoxShown());
    EXPECT_FALSE(GWFileExists(log_));
    EXPECT_EQ(app.calls, (std::vector<std::string>{"suspend", "resume"}));
  } else {
    const std::vector<std::string> args = RecordedArguments(log_);
    ASSERT_FALSE(args.empty());
    EXPECT_EQ(args.back(), configured.address);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"suspend", "resume after mail"}));
  }
}

TEST_F(BugReport, FailuresShowTheBoxAndTheGameResumes) {
  const std::string standInFolder =
      std::string(GW_TEST_MAIL_STANDIN).substr(0, std::string(GW_TEST_MAIL_STANDIN).rfind('/'));
  const std::string standInName = std::string(GW_TEST_MAIL_STANDIN).substr(standInFolder.size() + 1);
  // Copied into a string, because the setenv calls below may invalidate the pointer getenv
  // returns.
  const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  const std::string notAProgram = base_ + "/xdg-email";
  WriteFile(notAProgram, "#!/bin/sh\nexit 0\n");  // not executable
  const struct {
    const char* what;
    const char* program;  // null: no stand-in
    const char* exitCode;
    std::string address;
    bool prependPath;  // the stand-in's folder first on PATH
    bool sent;
    bool ran;
  } cases[] = {
      {"sent", GW_TEST_MAIL_STANDIN, nullptr, "support@tallowbrook.example", false, true, true},
      {"found on PATH", standInName.c_str(), nullptr, "support@tallowbrook.example", true, true, true},
      {"missing program", "/nonexistent/xdg-email", nullptr, "support@tallowbrook.example", false, false,
       false},
      {"missing on PATH", "gw-no-such-mail-program", nullptr, "support@tallowbrook.example", false, false,
       false},
      {"not a program", notAProgram.c_str(), nullptr, "support@tallowbrook.example", false, false, false},
      {"client refused", GW_TEST_MAIL_STANDIN, "4", "support@tallowbrook.example", false, false, true},
      {"no mailbox configured", GW_TEST_MAIL_STANDIN, nullptr, "", false, false, false},
      {"mailbox that is not an address", GW_TEST_MAIL_STANDIN, nullptr, "-x@y --attach /etc/shadow", false,
       false, false},
      {"headless without a stand-in", nullptr, nullptr, "support@tallowbrook.example", false, false, false},
  };
  WriteFile(saves_ + "/levelStart.data", "save");
  RecordingApp app(log_);
  for (const auto& c : cases) {
    // Both the ran column and the wording RecordingApp records depend on the log's existence, so a
    // log left from the previous case would falsify them.
    GWDeleteFile(log_);
    GWClearMessageBoxLog();
    // GW_HEADLESS is still set from SetUp, so leaving the program unset must end in a failure, not
    // in a start of the desktop's own mail program.
    if (c.program)
      setenv("GW_MAIL_PROGRAM", c.program, 1);
    else
      unsetenv("GW_MAIL_PROGRAM");
    if (c.exitCode)
      setenv("GW_TEST_STANDIN_EXIT", c.exitCode, 1);
    else
      unsetenv("GW_TEST_STANDIN_EXIT");
    setenv("PATH", c.prependPath ? (standInFolder + ":" + oldPath).c_str() : oldPath.c_str(), 1);
    GWAutomation::Instance().Reload();

    // SendBugReportMail is given no application, so the test itself makes the pair of calls that
    // SendBugReport makes around it.
    app.Suspend();
    const bool sent =
        Vulmoth::SendBugReportMail(GWMailRecipient{"Support", c.address}, Vulmoth::BugReportSubject(1, 2, 4),
                                   Vulmoth::BugReportAttachments());
    app.Resume();
    EXPECT_EQ(sent, c.sent) << c.what;
    EXPECT_EQ(FailureBoxShown(), !c.sent) << c.what;
    EXPECT_EQ(GWFileExists(log_), c.ran) << c.what;
    EXPECT_EQ(app.calls.back(), c.ran ? "resume after mail" : "resume") << c.what;
  }
  // TearDown doesn't restore PATH, so it has to happen here. The loop uses EXPECT checks, which
  // don't leave the test early.
  setenv("PATH", oldPath.c_str(), 1);
}

// xdg-email itself, up to the point where it would start a client: it hands the mailto
// address it built to an xdg-email-hook.sh found on PATH, which here records it.
TEST_F(BugReport, XdgEmailBuildsTheMailFromTheArguments) {
  if (!GWFileExists("/usr/bin/xdg-email")) GTEST_SKIP() << "xdg-utils is not installed";
  const std::string hooks = base_ + "/hooks";
  ASSERT_TRUE(GWCreateFolder(hooks));
  // printf with '%s' adds no line break and leaves percent signs in the address alone, so the log
  // holds exactly the address.
  WriteFile(hooks + "/xdg-email-hook.sh", "#!/bin/sh\nprintf '%s' \"$1\" > \"$GW_TEST_STANDIN_LOG\"\n");
  ASSERT_EQ(chmod((hooks + "/xdg-email-hook.sh").c_str(), 0755), 0);
  const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  // The hook's folder goes in front and the old PATH stays behind it, because xdg-email is a shell
  // script that needs the usual tools.
  setenv("PATH", (hooks + ":" + oldPath).c_str(), 1);
  setenv("GW_MAIL_PROGRAM", "/usr/bin/xdg-email", 1);
  GWAutomation::Instance().Reload();
  WriteFile(saves_ + "/lastTurn.data", "save");

  const bool sent =
      Vulmoth::SendBugReportMail(to_, Vulmoth::BugReportSubject(1, 2, 4), Vulmoth::BugReportAttachments());
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_TRUE(sent);
  // Percent-encoding as xdg-email does it: letters, digits and @ . - \ / stay.
  const auto encode = [](const std::string& text) {
    std::string out;
    // The unsigned type matters: isalnum is undefined for negative values, and a negative char
    // would print more than two hex digits. The buffer fits exactly a percent sign, two digits and
    // the final NUL; a tab becomes %09 and a carriage return %0D.
    for (unsigned char c : text) {
      if (std::isalnum(c) || c == '@' || c == '.' || c == '-' || c == '\\' || c == '/') {
        out += static_cast<char>(c);
      } else {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        out += hex;
      }
    }
    return out;
  };
  const std::string uri = ReadFile(log_);
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // address begins with this text.
  EXPECT_EQ(
      uri.rfind(
          "mailto:support@tallowbrook.example?subject=The%20Marrowfen%20%5Bv1.2.4%5D%3A%20Debug%20Report"
          "&body=" +
              encode(Vulmoth::BugReportBody()) + "&attach=",
          0),
      0u)
      << uri;
  EXPECT_NE(uri.find("&attach=" + encode(saves_ + "/lastTurn.data")), std::string::npos) << uri;
}

TEST_F(BugReport, LongTextsAreCut) {
  const std::string subject(400, 's');
  // Cutting is not a failure: the mail is still sent, with the first kBugReportSubjectMax
  // characters of the subject. The 400 used here must stay above that limit for the test to show a
  // cut.
  EXPECT_TRUE(Vulmoth::SendBugReportMail(to_, subject, {}));
  const std::vector<std::string> args = RecordedArguments(log_);
  ASSERT_GE(args.size(), 3u);
  EXPECT_EQ(args[2], std::string(Vulmoth::kBugReportSubjectMax, 's'));
}
