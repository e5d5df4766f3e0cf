// The texture part of `gwdata check`: each package entry and each loose file of the
// "Textures" mount ending in .png or .dds is read through the engine's file object,
// checked and decoded the way the texture loader does it, and, where there is a display to
// open a GL context on, uploaded through SOIL and given back. A loose file that the package shadows
// is checked too: it is part of the data.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWPackage.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWTexture.h"
#include "engine/gfx/GWTextureImage.h"
#include "engine/gfx/GWTextureUploader.h"
#include "tools/gwdata/GWData.h"

namespace GWData {
namespace {

using GlimmerwickFramework::GWFile;
using GlimmerwickFramework::GWFileSystem;
using GlimmerwickFramework::GWMountEntry;
using GlimmerwickGfx::GWRenderer;

using Reporter = std::function<void(const std::string& file, const std::string& why)>;

enum class Kind { None, PNG, DDS };

Kind KindOf(const std::string& name) {
  if (name.size() < 4) return Kind::None;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".png" ? Kind::PNG : tail == ".dds" ? Kind::DDS : Kind::None;
}

// Opens the window once, on the first file, and only where there is a display.
class Uploads {
 public:
  ~Uploads() {
    if (renderer_) GWRenderer::DestroyInstance();
  }
  bool Available() {
    if (tried_) return renderer_ != nullptr;
    tried_ = true;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    GWRenderer* r = GWRenderer::Instance();
    r->SetFullScreen(false);
    if (r->Init(1024, 600, 1024, 600, 512.0f, 300.0f, 10.0f)) {
      renderer_ = r;
    } else {
      std::fprintf(stderr, "gwdata: no GL context on %s: textures are checked but not uploaded\n", display);
      GWRenderer::DestroyInstance();
    }
    return renderer_ != nullptr;
  }
  // Uploads a file as the texture loader does and gives the name back through the
  // renderer.
  bool Upload(Kind kind, const GWFile& f, const GlimmerwickGfx::GWDecodedImage& image) {
    GlimmerwickGfx::GWTexture* t = new GlimmerwickGfx::GWTexture();
    GlimmerwickGfx::GWTextureUploader& up = GlimmerwickGfx::GWTextureUpload();
    t->glName = kind == Kind::DDS ? up.UploadDDS(f.image, f.size) : 0;
    if (!t->glName)
      t->glName = up.UploadPixels(image, kind == Kind::PNG ? GlimmerwickGfx::GW_UPLOAD_REPEAT |
                                                                 GlimmerwickGfx::GW_UPLOAD_FLIP
                                                           : 0);
    const bool ok = t->glName != 0;
    GlimmerwickGfx::GWRef::Release(t);
    return ok;
  }

 private:
  bool tried_ = false;
  GWRenderer* renderer_ = nullptr;
};

void CheckFile(const std::string& shown, Kind kind, const GWFile& f, Uploads& uploads,
               const Reporter& report) {
  GlimmerwickGfx::GWImageInfo info;
  if (kind == Kind::PNG && !GlimmerwickGfx::GWCheckPNG(f.image, f.size, info)) {
    report(shown, "not a whole PNG file (a damaged chunk, a bad size or no image data)");
    return;
  }
  if (kind == Kind::DDS && !GlimmerwickGfx::GWCheckDDS(f.image, f.size, info)) {
    report(shown, "not a DDS file the game can upload (its header, format or sizes)");
    return;
  }
  // Decoded whether or not there is a display: damaged pixel data is the file's fault.
  GlimmerwickGfx::GWDecodedImage image;
  const bool decoded = kind == Kind::PNG ? GlimmerwickGfx::GWDecodePNG(f.image, f.size, image)
                                         : GlimmerwickGfx::GWDecodeDDS(f.image, f.size, image);
  if (!decoded) {
    report(shown, "its pixel data does not decode (damaged)");
    return;
  }
  if (uploads.Available() && !uploads.Upload(kind, f, image)) report(shown, "does not upload");
}


void CheckTextures(const Options& options, std::vector<CheckProblem>& problems) {
  const Reporter report = [&](const std::string& file, const std::string& why) {
    problems.push_back({file, why});
  };
  const int index = GWFileSystem::Instance()->FindMountIndex("Textures");
  const GWMountEntry* mount = GWFileSystem::Instance()->GetMount(index);
  if (!mount) {
    report("Textures", "there is no Textures mount");
    return;
  }
  const std::string shownFolder = ShownFolder(options.data, mount->path);
  Uploads uploads;
  if (!mount->package.empty()) {
    std::set<std::string> names;
    if (const GlimmerwickFramework::GWPackage* package = GWFileSystem::Instance()->MountedPackage(index))
      names.insert(package->Names().begin(), package->Names().end());
    // An unreadable package or entry is the package check's to report.
    for (const std::string& name : names) {
      const Kind kind = KindOf(name);
      GWFile f;
      if (kind == Kind::None || !GWFile::OpenFromPackage(index, mount->package, name, f)) continue;
      CheckFile(shownFolder + "/" + mount->package + ": " + name, kind, f, uploads, report);
    }
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  std::set<std::string> loose;
  for (fs::recursive_directory_iterator it(mount->path, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) loose.insert(fs::relative(it->path(), mount->path, ec).generic_string());
  for (const std::string& name : loose) {
    const Kind kind = KindOf(name);
    if (kind == Kind::None) continue;
    GWFile f;
    if (!f.OpenRead(name, GWFile::kWholeFile, index)) {
      report(shownFolder + "/" + name, "cannot be read");
      continue;
    }
    CheckFile(shownFolder + "/" + name, kind, f, uploads, report);
  }
}

}  // namespace

GWDATA_CHECK("textures", CheckTextures);

}  // namespace GWData
