// datagen [--source <data sources>] [--data <Data folder>]
// Turns the readable sources into the game's Data folder. The same sources give the
// same bytes.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cstdlib>

#include "engine/platform/GWFiles.h"
#include "tools/datagen/DataGen.h"

int main(int argc, char** argv) {
  // Package entry times are stored as local time: fix the zone so bytes never vary.
  setenv("TZ", "UTC", 1);
  tzset();
  DataGen::Context ctx;
  ctx.out = GlimmerwickPlatform::GWJoinPath(GlimmerwickPlatform::GWExecutableFolder(), "Data");
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--source") == 0 && i + 1 < argc) {
      ctx.source = argv[++i];
    } else if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
      ctx.out = argv[++i];
    } else {
      std::fprintf(stderr, "usage: datagen [--source <folder>] [--data <folder>]\n");
      return 2;
    }
  }
  if (ctx.source.empty()) {
    std::fprintf(stderr, "datagen: --source <the data sources folder> is required\n");
    return 2;
  }
  if (!DataGen::MakeFolders(ctx.out)) {
    std::fprintf(stderr, "datagen: cannot create %s\n", ctx.out.c_str());
    return 1;
  }
  std::vector<DataGen::Step> steps = DataGen::Steps();
  std::stable_sort(steps.begin(), steps.end(),
                   [](const DataGen::Step& a, const DataGen::Step& b) { return a.order < b.order; });
  for (const DataGen::Step& step : steps) step.run(ctx);
  for (const std::string& e : ctx.errors) std::fprintf(stderr, "datagen: %s\n", e.c_str());
  return ctx.errors.empty() ? 0 : 1;
}
