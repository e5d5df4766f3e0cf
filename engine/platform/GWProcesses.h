// The running processes, for the single-instance check, and starting another program:
// the one place in the program that does.
#pragma once
#include <string>
#include <vector>

namespace GlimmerwickPlatform {

struct GWProcessInfo {
  int pid = 0;
  std::string name;  // the executable's file name, without its folder
  // Who runs it and which file it runs: the executable's device and inode, known only
  // for processes whose executable link this user may follow (hasFile false otherwise).
  unsigned uid = 0;
  bool hasFile = false;
  unsigned long long fileDevice = 0;
  unsigned long long fileInode = 0;
};

std::vector<GWProcessInfo> GWListProcesses();
int GWCurrentProcessId();
// This process as the list describes it (its own executable file and user).
GWProcessInfo GWCurrentProcessInfo();

// Starts `program` with `args` as its arguments (after its own name) and waits for it
// to end. The program is started directly, never through a shell, so no argument can
// change what is run; a program named without a folder is looked up on PATH. False when
// it could not be started (missing, not executable); otherwise exitCode holds its exit
// status, or 128 plus the signal's number when a signal ended it.
bool GWRunProgram(const std::string& program, const std::vector<std::string>& args, int& exitCode);

}  // namespace GlimmerwickPlatform
