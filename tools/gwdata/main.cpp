// gwdata [--data <folder>] <command> [arguments]
#include <cstdio>
#include <cstring>

#include "engine/platform/GWFiles.h"
#include "tools/gwdata/GWData.h"

namespace GWData {
// The list is built on the first call, so a static initialiser in another source file can add to
// it before main, whatever order those files initialise in.
std::vector<Command>& Commands() {
  static std::vector<Command> commands;
  return commands;
}
}  // namespace GWData

static int Usage() {
  std::fprintf(stderr, "usage: gwdata [--data <folder>] <command> [arguments]\ncommands:\n");
  for (const auto& c : GWData::Commands()) std::fprintf(stderr, "  %s %s\n", c.name, c.usage);
  return 2;
}

int main(int argc, char** argv) {
  GWData::Options options;
  options.data = GlimmerwickPlatform::GWJoinPath(GlimmerwickPlatform::GWExecutableFolder(), "Data");
  int i = 1;
  // Taken only ahead of the command; later it is passed on as an ordinary argument. A lone
  // "--data" fails the count test and is looked up as a command name.
  if (i + 1 < argc && std::strcmp(argv[i], "--data") == 0) {
    options.data = argv[i + 1];
    i += 2;
  }
  if (i >= argc) return Usage();
  const std::string name = argv[i++];
  for (; i < argc; ++i) options.args.push_back(argv[i]);
  // The first entry with an equal name wins, and its result becomes the exit status.
  for (const auto& c : GWData::Commands())
    if (name == c.name) return c.run(options);
  std::fprintf(stderr, "gwdata: unknown command '%s'\n", name.c_str());
  return Usage();
}
