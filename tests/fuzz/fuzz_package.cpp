// An arbitrary file read as a package: every entry name the input suggests is asked for.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/framework/GWFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/gw_fuzz_package_" + std::to_string(getpid()) + ".zip";
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  GlimmerwickFramework::GWFile f;
  for (const char* name : {"a.txt", "Units/Soldier.json", "A.TXT", "x"}) {
    uint32_t n = 0;
    uint8_t* image = f.ReadFromPackage(path, name, n);
    std::free(image);
  }
  return 0;
}
