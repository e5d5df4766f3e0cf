// The fonts' part of "gwdata check": every font file of the "Fonts" mount, in its package
// and loose, loads through the engine's font reader with its glyphs inside its pages; each
// page picture is in the "Textures" mount, whole (the texture loader's file checks) and of
// the font's page size; and every character of the text tables has a glyph in every font.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileDatabase.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWPackage.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/AssetFileLoadClass.h"
#include "engine/gfx/GWFont.h"
#include "engine/gfx/GWTexture.h"
#include "engine/gfx/GWTextureImage.h"
#include "tools/gwdata/GWData.h"

namespace GWData {
namespace {

using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWFile;
using GlimmerwickFramework::GWFileDatabase;
using GlimmerwickFramework::GWFileSystem;
using GlimmerwickFramework::GWMountEntry;
using GlimmerwickFramework::GWTextDatabase;

constexpr uint32_t kLanguageCount = 5;

// One problem: the file that has it and why.
using Reporter = std::function<void(const std::string& file, const std::string& why)>;

// Makes the page textures a font asks for, without pictures: the check reads them itself.
class PageNames : public AssetFileLoadClass {
 public:
  ~PageNames() override {
    const std::vector<GWRef*> held = objects;
    for (GWRef* o : held) GWRef::Release(o);
  }
  GWRef* CreateAsset(const char* name, uint32_t typeId, bool, AssetRegistry*) override {
    if (typeId != GW_TYPE_TEXTURE || !name) return nullptr;
    GWTexture* t = new GWTexture();
    t->name = t->fileName = name;
    t->owner = this;
    objects.push_back(t);
    return t;
  }
  bool RemoveAsset(GWRef* object) override {
    auto it = std::find(objects.begin(), objects.end(), object);
    if (it == objects.end()) return false;
    objects.erase(it);
    return true;
  }
  GWRef* FindAsset(uint32_t, const char*) override { return nullptr; }
  GWRef* FindAssetById(uint32_t, uint32_t) override { return nullptr; }
  std::vector<GWRef*> objects;
};

bool IsFontName(const std::string& name) {
  return name.size() > 4 && name.compare(name.size() - 4, 4, ".fnt") == 0;
}

// The font files of the Fonts mount: package entries first, then loose files.
std::vector<std::string> FontFiles(const GWMountEntry& mount) {
  std::set<std::string> names;
  if (!mount.package.empty()) {
    if (const GlimmerwickFramework::GWPackage* package = GWFileSystem::Instance()->MountedPackage(mount.index))
      for (const std::string& n : package->Names())
        if (IsFontName(n)) names.insert(n);
  }
  std::error_code ec;
  for (const auto& item : std::filesystem::directory_iterator(mount.path, ec)) {
    const std::string n = item.path().filename().string();
    if (item.is_regular_file(ec) && IsFontName(n)) names.insert(n);
  }
  return {names.begin(), names.end()};
}

void CheckPage(const GWFont& font, uint32_t page, const std::string& shown, int textures,
               const Reporter& report) {
  const GWTexture* t = font.Page(page);
  if (!t) {
    report(shown, "page " + std::to_string(page) + " has no picture name");
    return;
  }
  GWFile file;
  if (!file.OpenFromMount(textures, t->fileName) || !file.image) {
    report(shown, "page " + std::to_string(page) + ": " + t->fileName + " is not in the Textures mount");
    return;
  }
  // The checks the texture loader makes before a decoder sees the bytes.
  GWImageInfo image;
  const std::string& n = t->fileName;
  const bool dds =
      n.size() > 4 && (n.compare(n.size() - 4, 4, ".dds") == 0 || n.compare(n.size() - 4, 4, ".DDS") == 0);
  if (!(dds ? GWCheckDDS(file.image, file.size, image) : GWCheckPNG(file.image, file.size, image))) {
    report(shown, "page " + std::to_string(page) + ": " + n + " is damaged");
    return;
  }
  const uint32_t w = image.width, h = image.height;
  if (w != font.textureWidth || h != font.textureHeight)
    report(shown, "page " + std::to_string(page) + ": " + t->fileName + " is " + std::to_string(w) + " x " +
                      std::to_string(h) + ", the font says " + std::to_string(font.textureWidth) + " x " +
                      std::to_string(font.textureHeight));
}

// Loads one font; its glyph ids go into `codes` when it loaded.
void CheckFont(const std::string& name, const std::string& shown, int textures, const Reporter& report,
               std::set<uint32_t>& codes) {
  PageNames loader;
  GWFont* font = new GWFont();
  font->owner = &loader;
  const int result = font->LoadBMFont(name.c_str());
  if (result != 0) {
    report(shown, "not a BMFont file of version 3, or damaged");
  } else if (font->glyphs.empty() || font->lineHeight == 0) {
    report(shown, "no glyphs or no line height");
  } else {
    for (uint32_t p = 0; p < font->pages.size(); ++p) CheckPage(*font, p, shown, textures, report);
    for (const GWGlyphEntry& e : font->glyphs) {
      const GWGlyph& g = e.glyph;
      if (g.width == 0) continue;
      if (g.page >= font->pages.size() || g.x + g.width > font->textureWidth ||
          g.y + g.height > font->textureHeight)
        report(shown, "the glyph of " + std::to_string(e.id) + " lies outside its page");
    }
    if (font->pages.empty()) report(shown, "no pages");
    for (const GWGlyphEntry& e : font->glyphs) codes.insert(e.id);
  }
  GWRef::Release(font);
}

// Every character of every language of the text tables, with the first table and key
// that use it.
std::map<uint32_t, std::pair<std::string, std::string>> TextCharacters() {
  std::map<uint32_t, std::pair<std::string, std::string>> used;
  for (uint32_t t = 0; t < GWTextDatabase::kTableFileCount; ++t) {
    const std::string table = GWTextDatabase::kTableFiles[t];
    for (uint32_t column = 0; column < kLanguageCount; ++column) {
      GWFile f;
      if (!f.OpenRead(table, GWFile::kWholeFile, GlimmerwickFramework::g_TextMount)) break;
      std::vector<std::string> keys, values;
      std::string error;
      // A damaged table is the text tables' own check's to report.
      if (!GWFileDatabase::ParseTable(f, column, "", 0, keys, values, &error)) break;
      for (size_t i = 0; i < values.size(); ++i) {
        const std::string& s = values[i];
        const uint8_t* p = reinterpret_cast<const uint8_t*>(s.data());
        for (size_t at = 0; at < s.size();) {
          uint32_t n = 1;
          const int32_t code = DecodeUTF8(p + at, s.size() - at, &n);
          at += n;
          // Line breaks are never drawn.
          if (code < 0x20) continue;
          used.emplace(static_cast<uint32_t>(code), std::make_pair("Text/" + table, keys[i]));
        }
      }
    }
  }
  return used;
}

void CheckFonts(const Reporter& report) {
  GWFileSystem* fs = GWFileSystem::Instance();
  const GWMountEntry* fonts = fs->GetMount(fs->FindMountIndex("Fonts"));
  const int textures = fs->FindMountIndex("Textures");
  if (!fonts || textures < 0) {
    report("Fonts", "the Fonts or Textures mount is missing");
    return;
  }
  const std::vector<std::string> files = FontFiles(*fonts);
  if (files.empty()) report("Platform/Win32/Fonts", "no font files");
  const auto used = TextCharacters();
  for (const std::string& name : files) {
    const std::string shown = "Platform/Win32/Fonts/" + name;
    std::set<uint32_t> codes;
    bool whole = true;
    CheckFont(
        name, shown, textures,
        [&](const std::string& file, const std::string& why) {
          whole = false;
          report(file, why);
        },
        codes);
    // A font that did not load whole is not asked for characters.
    if (!whole) continue;
    for (const auto& [code, where] : used)
      if (!codes.count(code)) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", code);
        report(where.first, where.second + ": " + hex + " has no glyph in " + shown);
      }
  }
}

void CheckFontFiles(const Options&, std::vector<CheckProblem>& problems) {
  CheckFonts([&](const std::string& file, const std::string& why) { problems.push_back({file, why}); });
}

}  // namespace

GWDATA_CHECK("fonts", CheckFontFiles);

}  // namespace GWData
