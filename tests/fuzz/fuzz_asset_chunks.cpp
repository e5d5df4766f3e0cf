// The chunk dispatcher over an arbitrary memory image: record walk, every handler and the
// loader's object creation and tree links, then the loader's teardown. An input that
// starts with 'M' is, after that byte, the payload of a mesh chunk for a model placed by
// its node chunk, with two bones after it, so the mesh reader, its application and the
// bone names' resolution are reached at once.
#include <cstdint>
#include <vector>

#include "engine/framework/GWDataReport.h"
#include "engine/framework/GWFile.h"
#include "engine/gfx/AssetChunkWriter.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWTypeId.h"
#include "engine/platform/GWMessageBox.h"

namespace {

std::vector<uint8_t> MeshFile(const uint8_t* payload, size_t size) {
  using namespace GlimmerwickGfx;
  const GWMatrix44 identity;
  AssetChunkWriter w;
  w.WriteObject(GW_TYPE_TRIANGLE_MODEL, 1, 0, "model", "NoName");
  w.WriteNode(0, identity, identity);
  w.Begin(4001.0f);
  w.WriteBytes(payload, static_cast<uint32_t>(size));
  w.End();
  w.WriteObject(GW_TYPE_BONE, 2, 0, "a", "NoName");
  w.WriteNode(0, identity, identity);
  w.WriteObject(GW_TYPE_BONE, 3, 0, "b", "a");
  w.WriteNode(0, identity, identity);
  return w.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GlimmerwickFramework::GWShowDataReports(false);
  std::vector<uint8_t> mesh;
  if (size > 0 && data[0] == 'M') {
    mesh = MeshFile(data + 1, size - 1);
    data = mesh.data();
    size = mesh.size();
  }
  GlimmerwickFramework::GWFile file;
  file.OpenMemory(data, static_cast<uint32_t>(size));
  GlimmerwickGfx::AssetLoaderClass loader;
  GlimmerwickGfx::AssetParseStats stats;
  // Twice into one loader, as a list of files would: the second pass meets same-named
  // bones and the first file's objects.
  for (int pass = 0; pass < 2; ++pass) {
    file.position = 0;
    GlimmerwickGfx::AssetFileChunkFile::LoadOpenFile(&file, &loader, &stats);
  }
  // Unsupported kinds show boxes and missing textures are reported: neither log may grow
  // run after run.
  GlimmerwickPlatform::GWClearMessageBoxLog();
  GlimmerwickFramework::GWClearDataReportLog();
  return 0;
}
