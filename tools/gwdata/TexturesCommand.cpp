// gwdata textures: loads every texture file of the "Textures" mount (its package entries
// and its loose files) into a GL context, the way the game does, and reports each with its
// size; any file that does not load makes the command fail. Needs a display (run it under
// xvfb-run where there is none).
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWTexture.h"
#include "tools/gwdata/GWData.h"

namespace GWData {
namespace {

using GlimmerwickFramework::GWFileSystem;
using GlimmerwickFramework::GWMountEntry;

bool IsTextureName(const std::string& name, bool& dds) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  dds = tail == ".dds";
  return dds || tail == ".png";
}

// The package's entry names and the loose files below the mount's folder.
void ListFiles(const GWMountEntry& mount, std::set<std::string>& packaged, std::set<std::string>& loose) {
  if (!mount.package.empty()) {
    const std::string path = mount.path + "/" + mount.package;
    int error = 0;
    if (zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &error)) {
      const zip_int64_t n = zip_get_num_entries(za, 0);
      for (zip_int64_t i = 0; i < n; ++i)
        if (const char* name = zip_get_name(za, static_cast<zip_uint64_t>(i), 0)) packaged.insert(name);
      zip_close(za);
    }
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(mount.path, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec)) loose.insert(fs::relative(it->path(), mount.path, ec).generic_string());
  }
}

int Textures(const Options& options) {
  if (!options.args.empty()) {
    std::fprintf(stderr, "usage: gwdata textures\n");
    return 2;
  }
  MountData(options);
  const int index = GWFileSystem::Instance()->FindMountIndex("Textures");
  const GWMountEntry* mount = GWFileSystem::Instance()->GetMount(index);
  if (!mount) {
    std::fprintf(stderr, "gwdata: no Textures mount\n");
    return 1;
  }
  GlimmerwickGfx::GWRenderer* renderer = GlimmerwickGfx::GWRenderer::Instance();
  renderer->SetFullScreen(false);
  if (!renderer->Init(1024, 600, 1024, 600, 512.0f, 300.0f, 10.0f)) {
    std::fprintf(stderr, "gwdata: no GL context (is there a display?)\n");
    GlimmerwickGfx::GWRenderer::DestroyInstance();
    return 1;
  }
  std::set<std::string> packaged, loose;
  ListFiles(*mount, packaged, loose);
  std::set<std::string> names = packaged;
  names.insert(loose.begin(), loose.end());
  int loaded = 0, broken = 0;
  for (const std::string& name : names) {
    bool dds = false;
    if (!IsTextureName(name, dds)) continue;
    auto* texture = new GlimmerwickGfx::GWTexture();
    const bool ok = dds ? texture->LoadDDS(name, index) : texture->LoadPNG(name, index);
    const char* from = packaged.count(name) ? "package" : "loose";
    if (ok) {
      ++loaded;
      std::printf("ok      %-40s %5u x %-5u %s (%s)\n", name.c_str(), texture->width, texture->height,
                  dds ? "DDS" : "PNG", from);
    } else {
      ++broken;
      std::printf("broken  %-40s (%s)\n", name.c_str(), from);
    }
    GlimmerwickGfx::GWRef::Release(texture);
  }
  std::printf("%d textures loaded, %d broken\n", loaded, broken);
  GlimmerwickGfx::GWRenderer::DestroyInstance();
  return broken == 0 && loaded > 0 ? 0 : 1;
}

}  // namespace

GWDATA_COMMAND("textures", "(loads every texture of the Textures mount; needs a display)", Textures);

}  // namespace GWData
