// Opening a web page in the desktop's browser: xdg-open, started directly with the
// address as its one argument (never a command line for a shell). Only http and https
// addresses are handed over, so no address can open a local file or start a program.
#pragma once
#include <string>
#include <vector>

namespace GlimmerwickPlatform {

// True for an address that starts with "http://" or "https://" (the scheme in any
// letter case), names something after the slashes and holds no space or control byte.
bool GWIsWebAddress(const std::string& url);

// The arguments given to the browser program after its name: the address alone.
std::vector<std::string> GWUrlArguments(const std::string& url);

// The program the hand-over starts: GW_URL_PROGRAM when set, else "xdg-open"; empty in a
// headless run without GW_URL_PROGRAM, which must never open a real browser.
std::string GWUrlProgram();

// Hands the address to the browser program and waits until it returns (xdg-open returns
// once the browser has it). True only when the program ran and exited with 0; an address
// that is not a web address, no program to start, a program that cannot be started and
// a non-zero exit all give false.
bool GWOpenUrl(const std::string& url);

}  // namespace GlimmerwickPlatform
