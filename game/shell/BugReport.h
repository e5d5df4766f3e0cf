// The bug report: a mail to the support mailbox with a fixed text, the game's version in
// the subject and the main campaign's last saves attached, handed to the desktop's mail
// client while the game is suspended.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/GWMail.h"

namespace GlimmerwickFramework {
class GWGameApp;
}

namespace Vulmoth {

// The longest subject and body the mail carries; longer texts are cut.
constexpr size_t kBugReportSubjectMax = 259;
constexpr size_t kBugReportBodyMax = 2599;

// Full paths of the main campaign's "levelStart.data", "lastTurn.data" and
// "prevLastTurn.data" in the save folder, in this order, each only when the file
// exists. The save folder is made absolute, since another program opens the files. The
// add-on campaign's saves are not part of the report.
std::vector<std::string> BugReportAttachments();

// "The Marrowfen [v<major>.<minor>.<patch>]: Debug Report".
std::string BugReportSubject(uint8_t major, uint8_t minor, uint8_t patch);

// The fixed text of the mail.
const std::string& BugReportBody();

// The support mailbox, as the build was configured.
GlimmerwickPlatform::GWMailRecipient BugReportRecipient();

// Hands the mail to the mail client. On any failure shows "Failed to send email." and
// returns false.
bool SendBugReportMail(const std::string& subject, const std::vector<std::string>& paths);
// The same, to a given recipient.
bool SendBugReportMail(const GlimmerwickPlatform::GWMailRecipient& to, const std::string& subject,
                       const std::vector<std::string>& paths);

// The options screen's report: suspends the application, sends the mail with the
// attachments and the subject of the application's version, and resumes the application
// whatever the outcome.
void SendBugReport(GlimmerwickFramework::GWGameApp& app);
// The same, to a given recipient.
void SendBugReport(GlimmerwickFramework::GWGameApp& app, const GlimmerwickPlatform::GWMailRecipient& to);
// The same for the one application object (nothing is suspended when there is none).
void SendBugReport();

}  // namespace Vulmoth
