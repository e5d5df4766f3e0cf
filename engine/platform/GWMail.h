// Handing a mail to the desktop's mail client: xdg-email, started directly with one
// argument per value (never a command line for a shell), which opens the user's client
// with the mail filled in and returns once it has handed the mail over.
#pragma once
#include <string>
#include <vector>

namespace GlimmerwickPlatform {

struct GWMailRecipient {
  // Kept with the address, but the mailto form that xdg-email builds carries addresses
  // only, so the name does not reach the client.
  std::string displayName;
  std::string address;
};

// True for a plain address "local@domain" of letters, digits and . _ + - that cannot
// be taken for an option or a mailto URI of its own.
bool GWIsMailAddress(const std::string& address);

// The arguments given to the mail program after its name: "--utf8", the subject and the
// body (each left out when empty), one "--attach" per path in the given order, and last
// the address.
std::vector<std::string> GWMailArguments(const GWMailRecipient& to, const std::string& subject,
                                         const std::string& body,
                                         const std::vector<std::string>& attachments);

// The program the hand-over starts: GW_MAIL_PROGRAM when set, else "xdg-email"; empty
// in a headless run without GW_MAIL_PROGRAM, which must never open a real client.
std::string GWMailProgram();

// Hands the mail over and waits until the mail program returns. True only when the
// program ran and exited with 0. An address that is not plain, no program to start, a
// program that cannot be started and a non-zero exit all give false.
bool GWSendMail(const GWMailRecipient& to, const std::string& subject, const std::string& body,
                const std::vector<std::string>& attachments);

}  // namespace GlimmerwickPlatform
