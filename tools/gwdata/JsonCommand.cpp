// gwdata json <file> <key>: the value the engine's member search finds for a key in a
// file of the "Json" mount (strings as they are, anything else as JSON).
#include <cstdio>

#include "engine/framework/GWJson.h"
#include "tools/gwdata/GWData.h"

namespace GWData {
namespace {
int Json(const Options& options) {
  if (options.args.size() != 2) {
    std::fprintf(stderr, "usage: gwdata json <file> <key>\n");
    return 2;
  }
  QuietMessageBoxes();
  MountData(options);
  GlimmerwickFramework::GWJson doc;
  if (!doc.Load(options.args[0])) {
    std::fprintf(stderr, "gwdata: %s cannot be read or parsed\n", options.args[0].c_str());
    return 1;
  }
  ::Json::Value found;
  GlimmerwickFramework::GWJson::Find(found, doc.root, options.args[1]);
  if (found.isString()) {
    std::printf("%s\n", found.asString().c_str());
  } else {
    ::Json::StreamWriterBuilder writer;
    writer["indentation"] = "  ";
    std::printf("%s\n", ::Json::writeString(writer, found).c_str());
  }
  if (found == doc.root) {
    std::fprintf(stderr, "gwdata: no member %s in %s: the search gives the document itself\n",
                 options.args[1].c_str(), options.args[0].c_str());
    return 1;
  }
  return 0;
}
}  // namespace

GWDATA_COMMAND("json", "<file> <key>", Json);

}  // namespace GWData
