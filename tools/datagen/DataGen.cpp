// Common helpers of the data generator.
#include "tools/datagen/DataGen.h"

#include <fstream>
#include <sstream>

#include "engine/platform/GWFiles.h"

namespace DataGen {

const std::vector<std::string>& MountFolders() {
  static const std::vector<std::string> kFolders = {
      "Json", "LevelData", "Text", "FileDatabase", "Platform/Win32/Audio",
      "Platform/Win32/Assets", "Platform/Win32/Textures", "Platform/Win32/Fonts",
  };
  return kFolders;
}

// An empty file succeeds and gives an empty out; when the file cannot be opened, out keeps its old
// content.
bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

bool MakeFolders(const std::string& path) {
  // Creates the prefix before each slash, then the whole path: a/b gives a, then a/b. Starting at
  // 1 keeps the leading slash of an absolute path from giving an empty prefix. Existing parents
  // are passed too, so GWCreateFolder has to succeed for them.
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (!GlimmerwickPlatform::GWCreateFolder(path.substr(0, i))) return false;
    }
  }
  return true;
}

bool WriteFile(Context& ctx, const std::string& relative, const std::string& bytes) {
  const std::string path = GlimmerwickPlatform::GWJoinPath(ctx.out, relative);
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && !MakeFolders(path.substr(0, slash))) {
    ctx.Fail("cannot create the folder of " + path);
    return false;
  }
  // Write beside and rename, so a reader never sees half a file.
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      ctx.Fail("cannot write " + path);
      return false;
    }
  }
  // The stream's scope has ended by here, so the file is flushed and closed before it is renamed.
  if (!GlimmerwickPlatform::GWRenameFile(tmp, path)) {
    ctx.Fail("cannot write " + path);
    return false;
  }
  return true;
}

// A static inside the function is built on the first call, so registrars in other source files can
// add to it during static initialisation, whatever order those files start in.
std::vector<Converter>& Converters() {
  static std::vector<Converter> converters;
  return converters;
}

bool ConvertSource(Context& ctx, std::string& name, std::string& bytes) {
  for (const Converter& c : Converters()) {
    const std::string suffix = c.suffix;
    // A name that is nothing but the suffix does not match. The first match in registration order
    // wins, and name and bytes change only once its convert has succeeded.
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const std::string output = name.substr(0, name.size() - suffix.size()) + c.outputSuffix;
    std::string converted;
    if (!c.convert(ctx, output, bytes, converted)) return false;
    name = output;
    bytes.swap(converted);
    return true;
  }
  return true;
}

std::vector<Step>& Steps() {
  static std::vector<Step> steps;
  return steps;
}

namespace {
void MakeFolderLayout(Context& ctx) {
  for (const std::string& f : MountFolders()) {
    if (!MakeFolders(GlimmerwickPlatform::GWJoinPath(ctx.out, f))) ctx.Fail("cannot create " + f);
  }
}
}  // namespace
DATAGEN_STEP(0, "folders", MakeFolderLayout);

}  // namespace DataGen
