// The browser hand-over over xdg-open (xdg-utils).
#include "engine/platform/GWUrl.h"

#include <cctype>

#include "engine/platform/GWAutomation.h"
#include "engine/platform/GWMessageBox.h"
#include "engine/platform/GWProcesses.h"

namespace GlimmerwickPlatform {
namespace {
// Checks that an address is a web address and passes it to a browser program. GWOpenUrl runs the
// check before it looks up a program, then starts that program and judges success by its exit
// code.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
  size_t i = 0;
  // Only the text is lowered, so the prefix must be given in lower case.
  for (; prefix[i]; ++i)
    if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}
}  // namespace

bool GWIsWebAddress(const std::string& url) {
  size_t rest = 0;
  if (StartsWithNoCase(url, "https://"))
    rest = 8;
  else if (StartsWithNoCase(url, "http://"))
    rest = 7;
  else
    return false;
  // "http:///x" or a bare "https://" names no host.
  if (rest >= url.size() || url[rest] == '/') return false;
  // Read as unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and fail the test as
  // control bytes.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

std::vector<std::string> GWUrlArguments(const std::string& url) { return {url}; }

std::string GWUrlProgram() {
  const std::string& standIn = GWAutomation::Instance().UrlProgram();
  // Tested before the headless case, so a configured program runs in headless runs too.
  if (!standIn.empty()) return standIn;
  if (GWIsHeadless()) return std::string();
  return "xdg-open";
}

bool GWOpenUrl(const std::string& url) {
  if (!GWIsWebAddress(url)) return false;
  const std::string program = GWUrlProgram();
  if (program.empty()) return false;
  int exitCode = -1;
  if (!GWRunProgram(program, GWUrlArguments(url), exitCode)) return false;
  return exitCode == 0;
}

}  // namespace GlimmerwickPlatform
