// The running processes, for the single-instance check, and starting another program:
// the one place in the program that does.
#pragma once
#include <string>
#include <vector>

namespace GlimmerwickPlatform {

struct GWProcessInfo {
  int pid = 0;
  std::string name;  // the executable's file name, without its folder
};

std::vector<GWProcessInfo> GWListProcesses();
int GWCurrentProcessId();

// Starts `program` with `args` as its arguments (after its own name) and waits for it
// to end. The program is started directly, never through a shell, so no argument can
// change what is run; a program named without a folder is looked up on PATH. False when
// it could not be started (missing, not executable); otherwise exitCode holds its exit
// status, or 128 plus the signal's number when a signal ended it.
bool GWRunProgram(const std::string& program, const std::vector<std::string>& args, int& exitCode);

}  // namespace GlimmerwickPlatform
