// The mail hand-over over xdg-email (xdg-utils).
#include "engine/platform/GWMail.h"

#include "engine/platform/GWAutomation.h"
#include "engine/platform/GWMessageBox.h"
#include "engine/platform/GWProcesses.h"

namespace GlimmerwickPlatform {
namespace {
// Explicit ranges keep the result independent of the locale and reject every byte of a non-ASCII
// UTF-8 character.
bool IsAddressCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '+' || c == '-';
}
}  // namespace

// Needs exactly one '@' with text on both sides: "a@b" passes, while "@b", "a@" and "a@b@c" fail.
bool GWIsMailAddress(const std::string& address) {
  const size_t at = address.find('@');
  if (at == std::string::npos || at == 0 || at + 1 == address.size()) return false;
  if (address.find('@', at + 1) != std::string::npos) return false;
  // xdg-email would read a leading '-' as an option.
  if (address[0] == '-') return false;
  for (size_t i = 0; i < address.size(); ++i)
    if (i != at && !IsAddressCharacter(address[i])) return false;
  return true;
}

std::vector<std::string> GWMailArguments(const GWMailRecipient& to, const std::string& subject,
                                         const std::string& body,
                                         const std::vector<std::string>& attachments) {
  // Our texts and paths are UTF-8 whatever the locale says. xdg-email refuses an empty
  // subject or body, so an empty one is left out.
  std::vector<std::string> args = {"--utf8"};
  // Option and value are separate elements, so spaces, quotes or line breaks in the text need no
  // escaping.
  if (!subject.empty()) args.insert(args.end(), {"--subject", subject});
  if (!body.empty()) args.insert(args.end(), {"--body", body});
  for (const std::string& path : attachments) {
    args.push_back("--attach");
    args.push_back(path);
  }
  // The address goes in unchecked here; GWSendMail validates it first, and another caller has to
  // do the same.
  args.push_back(to.address);
  return args;
}

std::string GWMailProgram() {
  const std::string& standIn = GWAutomation::Instance().MailProgram();
  if (!standIn.empty()) return standIn;
  if (GWIsHeadless()) return std::string();
  return "xdg-email";
}

bool GWSendMail(const GWMailRecipient& to, const std::string& subject, const std::string& body,
                const std::vector<std::string>& attachments) {
  if (!GWIsMailAddress(to.address)) return false;
  const std::string program = GWMailProgram();
  if (program.empty()) return false;
  int exitCode = -1;
  if (!GWRunProgram(program, GWMailArguments(to, subject, body, attachments), exitCode)) return false;
  // GWRunProgram also returns true for a program ended by a signal, with 128 plus the signal
  // number as exit code: SIGTERM (15) gives 143, hence false here.
  return exitCode == 0;
}

}  // namespace GlimmerwickPlatform
