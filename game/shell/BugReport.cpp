// Composing the bug report and handing it over.
#include "game/shell/BugReport.h"

#include <cstdio>

#include "BugReportSettings.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWGameApp.h"
#include "engine/platform/GWFiles.h"
#include "engine/platform/GWMessageBox.h"

namespace Vulmoth {
namespace {
// The main campaign's slots 3, 1 and 2 of the save folder.
const char* const kAttachedSaves[] = {"levelStart.data", "lastTurn.data", "prevLastTurn.data"};

// Gathers the save files, builds the subject and body, and passes them to the mail client through
// GWSendMail. The SendBugReport overloads differ in whether the application and the recipient are
// given, and both SendBugReportMail overloads end in one function that trims the texts and shows
// the error box. Attachments depend on the "SaveGames" mount; without it the list is empty and the
// mail is still handed over.
std::string SaveFolder() {
  using GlimmerwickFramework::GWFileSystem;
  GWFileSystem* fs = GWFileSystem::Instance();
  const GlimmerwickFramework::GWMountEntry* mount = fs->FindMount("SaveGames");
  if (!mount) return std::string();
  if (!mount->path.empty() && mount->path[0] == '/') return mount->path;
  // The fallback save folder lies under the data folder, relative to the game's own
  // working folder, which the mail client does not share.
  const std::string current = GlimmerwickPlatform::GWGetCurrentFolder();
  // An unknown working folder leaves the path relative rather than dropping the attachments.
  return current.empty() ? mount->path : GlimmerwickPlatform::GWJoinPath(current, mount->path);
}
}  // namespace

std::vector<std::string> BugReportAttachments() {
  std::vector<std::string> paths;
  const std::string folder = SaveFolder();
  if (folder.empty()) return paths;
  for (const char* name : kAttachedSaves) {
    const std::string path = GlimmerwickPlatform::GWJoinPath(folder, name);
    // A missing save is skipped, so the list can hold fewer entries than there are names, down to
    // none.
    if (GlimmerwickPlatform::GWFileExists(path)) paths.push_back(path);
  }
  return paths;
}

std::string BugReportSubject(uint8_t major, uint8_t minor, uint8_t patch) {
  // The longest result, with 255 in all three places, is 42 characters and the terminator, well
  // inside the buffer.
  char text[96];
  std::snprintf(text, sizeof text, "The Marrowfen [v%d.%d.%d]: Debug Report", major, minor, patch);
  return text;
}

const std::string& BugReportBody() {
  // Built once on the first call; later calls return a reference to the same string, which lives
  // until the program ends.
  static const std::string body = [] {
    const std::string separator = "\r" + std::string(11, '\t');
    const char* const paragraphs[] = {
        "Hi there! We're sorry the game has had a problem for you. We will look at this and try to figure "
        "out "
        "what happened. Also, thanks for taking the time to report a bug. Attached are files that will help "
        "us "
        "to figure out what went wrong. Please don't delete them! Also if below this text you can tell us "
        "any "
        "additional information that might help us track down the problem, such as;",
        "- What type of PC you are using (model, processor and how much RAM it has etc)",
        "- What version of Windows you are running (if you know it)",
        ("- What happened in the game when the bug occurred? (Such as were you using a spell? Upgrading an "
         "investigator?)"),
    };
    std::string text;
    for (const char* p : paragraphs) text += p + separator;
    // The last paragraph already ends in a separator, so this second one leaves an empty line
    // before the closing words.
    return text + separator + "Thanks again, Tallowbrook";
  }();
  return body;
}

GlimmerwickPlatform::GWMailRecipient BugReportRecipient() {
  return GlimmerwickPlatform::GWMailRecipient{GW_SUPPORT_MAIL_NAME, GW_SUPPORT_MAIL_ADDRESS};
}

bool SendBugReportMail(const std::string& subject, const std::vector<std::string>& paths) {
  return SendBugReportMail(BugReportRecipient(), subject, paths);
}

bool SendBugReportMail(const GlimmerwickPlatform::GWMailRecipient& to, const std::string& subject,
                       const std::vector<std::string>& paths) {
  // substr cuts by bytes and leaves shorter texts whole: a subject of 300 bytes goes out as its
  // first 259.
  const bool sent = GlimmerwickPlatform::GWSendMail(to, subject.substr(0, kBugReportSubjectMax),
                                                    BugReportBody().substr(0, kBugReportBodyMax), paths);
  if (!sent)
    GlimmerwickPlatform::GWMessageBox("Failed to send email.", "Error",
                                      GlimmerwickPlatform::GWMessageIcon::Error);
  return sent;
}

void SendBugReport(GlimmerwickFramework::GWGameApp& app) { SendBugReport(app, BugReportRecipient()); }

void SendBugReport(GlimmerwickFramework::GWGameApp& app, const GlimmerwickPlatform::GWMailRecipient& to) {
  app.Suspend();
  const std::vector<std::string> paths = BugReportAttachments();
  // The result is not needed here, since the failure box has been shown by then and Resume must
  // follow either way.
  SendBugReportMail(to, BugReportSubject(app.version[0], app.version[1], app.version[2]), paths);
  app.Resume();
}

void SendBugReport() {
  if (GlimmerwickFramework::GWGameApp* app = GlimmerwickFramework::GWGameApp::Get()) {
    SendBugReport(*app);
    return;
  }
  // Without an application there is no version to read, so the subject carries a fixed 1.2.4.
  SendBugReportMail(BugReportSubject(1, 2, 4), BugReportAttachments());
}

}  // namespace Vulmoth
