// The running processes, for the single-instance check.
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

}  // namespace GlimmerwickPlatform
