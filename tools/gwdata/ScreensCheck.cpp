// The screens' part of "gwdata check": every file the file-name table names is there; and
// the application's start and every screen outside battle load their files as the game
// loads them, in each of the five languages, and are held to what their own code asks of
// those files:
//   - every file-name id a screen loads names a file (a file that then does not load is
//     named by the check's pass over what the readers could not load);
//   - every node, animation set and text panel the screen's code looks up by name is in
//     one of its files, and the start's asset file holds the mouse cursor;
//   - every text a panel shows is a text of the tables, the panel's font has glyphs, and
//     the text fits the panel: no word wider than the panel (the renderer leaves such a
//     word out) and no more lines than the panel is high.
// The screens are made and loaded but never entered: nothing is saved, and their music
// goes to SDL's silent audio driver.
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/framework/GWAudio.h"
#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileDatabase.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWFont.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/gfx/GWTypeId.h"
#include "engine/platform/GWAutomation.h"
#include "game/frontend/About.h"
#include "game/frontend/FrontEnd.h"
#include "game/frontend/GameGuideSelection.h"
#include "game/frontend/Options.h"
#include "game/frontend/TallowbrookSplash.h"
#include "game/shell/Databases.h"
#include "game/shell/VulmothApp.h"
#include "tools/gwdata/GWData.h"

namespace GWData {
namespace {

using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWFileDatabase;
using GlimmerwickFramework::GWTextDatabase;

// The screens in the order the game reaches them, which is also the order in which they
// load and empty the text tables. The guides, the difficulty, intro, loading and game
// complete screens are the front end's own data check's (FrontEndDataCheck), which names
// every node, text, picture and sound they use.
struct Screen {
  const char* label;
  std::function<Vulmoth::MenuScreen*()> make;
};
const std::vector<Screen>& Screens() {
  static const std::vector<Screen> screens = {
      {"the maker's splash", [] { return new Vulmoth::TallowbrookSplash(); }},
      {"the licensor's splash", [] { return new Vulmoth::HalvaneSplash(); }},
      {"the author's splash", [] { return new Vulmoth::VashtorneSplash(); }},
      {"the main menu", [] { return new Vulmoth::FrontEnd(); }},
      {"the options", [] { return new Vulmoth::Options(); }},
      {"the guide menu", [] { return new Vulmoth::GameGuideSelection(); }},
      {"the credits", [] { return new Vulmoth::About(0); }},
      {"the end credits", [] { return new Vulmoth::About(1); }},
  };
  return screens;
}

// The kinds the screens ask for by name. Asset files look up their own materials,
// textures, fonts and bones while they load, and miss each once before making it.
bool ScreenKind(uint32_t type) {
  return type != GW_TYPE_ANY_MATERIAL && type != GW_TYPE_FIXED_MATERIAL && type != GW_TYPE_SHADER_MATERIAL &&
         type != GW_TYPE_TEXTURE && type != GW_TYPE_FONT && type != GW_TYPE_BONE;
}

class ScreensChecker {
 public:
  ScreensChecker(const Options& options, std::vector<CheckProblem>& problems)
      : problems_(problems), data_(options.data) {}

  void Run() {
    const char* const* languages = GlimmerwickPlatform::GWLanguageNames();
    for (const char* const* language = languages; *language; ++language) {
      language_ = *language;
      first_ = language == languages;
      FreshDatabases();
      // A start whose tables do not load is the text tables' check's to name.
      if (!Vulmoth::LoadStartTables()) continue;
      if (first_) {
        CheckStart();
        CheckFileNames();
      }
      for (const Screen& s : Screens()) CheckScreen(s);
    }
    // One line for a text fault, with the languages it shows in.
    for (const auto& [what, languages] : textFaults_) {
      std::string in;
      for (const std::string& l : languages) in += (in.empty() ? "" : ", ") + l;
      Problem(what.first, what.second + (languages.size() == 5 ? " (in every language)" : " (in " + in + ")"));
    }
    GWTextDatabase::DestroyInstance();
    GWFileDatabase::DestroyInstance();
    GlimmerwickFramework::GWAudio::DestroyInstance();
  }

 private:
  void Problem(const std::string& where, const std::string& why) { problems_.push_back({where, why}); }

  void FreshDatabases() {
    GWTextDatabase::DestroyInstance();
    GWFileDatabase::DestroyInstance();
    Vulmoth::InitDatabases(language_);
  }

  // Every file the file-name table names is in the mount its kind is read from: the
  // game asks for each by its id, and no other part of the data names some of them.
  void CheckFileNames() {
    struct Kind {
      const char* extension;
      const char* mount;
    };
    // Sounds are not among them: the file-name table's own check holds the start's
    // sounds to the Audio folder, and a screen's music is named when it cannot play.
    static const Kind kKinds[] = {{".gfxMob", "Assets"}, {".png", "Textures"}, {".dds", "Textures"},
                                  {".fnt", "Fonts"},     {".json", "Json"}};
    const GWFileDatabase* files = GWFileDatabase::GetInstance();
    const std::vector<std::string>& names = files->values.empty() ? std::vector<std::string>() : files->values[0];
    auto* fs = GlimmerwickFramework::GWFileSystem::Instance();
    std::set<std::string> seen;
    for (uint32_t id = 0; id < names.size(); ++id) {
      const std::string& name = names[id];
      if (name.empty() || name == GWFileDatabase::ErrorString() || !seen.insert(name).second) continue;
      for (const Kind& k : kKinds) {
        const std::string ext = k.extension;
        if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) continue;
        const int mount = fs->FindMountIndex(k.mount);
        GlimmerwickFramework::GWFile f;
        if (mount >= 0 && !f.OpenFromMount(mount, name))
          Problem(ShownFolder(data_, fs->GetMount(mount)->path) + "/" + name, "missing or unreadable, and the file-name table names it (id " +
                                                                std::to_string(id) + ")");
        break;
      }
    }
  }

  // The application's own asset file and its cursor.
  void CheckStart() {
    const std::string& file = GWFileDatabase::GetString(Vulmoth::VulmothApp::kAppAssetFileId,
                                                        GWFileDatabase::GetInstance());
    if (file == GWFileDatabase::ErrorString()) {
      Problem("FileDatabase/FileDatabase.fdb",
              "the id " + std::to_string(Vulmoth::VulmothApp::kAppAssetFileId) + ", the start's asset file, names no file");
      return;
    }
    AssetLoaderClass loader;
    if (AssetFileChunkFile::LoadAsset(GWRenderer::Instance(), file.c_str(), &loader) &&
        !loader.FindAsset(GW_TYPE_SPRITE_2D, Vulmoth::VulmothApp::kCursorName))
      Problem("the start", std::string("its asset file ") + file + " holds no sprite \"" +
                               Vulmoth::VulmothApp::kCursorName + "\"");
  }

  void CheckScreen(const Screen& s) {
    std::unique_ptr<Vulmoth::MenuScreen> screen(s.make());
    std::vector<AssetLoaderClass::Miss> misses;
    screen->loader.missLog = &misses;
    screen->Load();
    screen->loader.missLog = nullptr;
    const std::string where = std::string(s.label) + " (" + screen->name + ")";
    // What the files hold does not change with the language: said once.
    if (first_) {
      std::string files;
      for (uint32_t id : screen->assetFileIds) {
        const std::string& name = GWFileDatabase::GetString(id, GWFileDatabase::GetInstance());
        if (name == GWFileDatabase::ErrorString())
          Problem("FileDatabase/FileDatabase.fdb", "the id " + std::to_string(id) + ", which " + s.label +
                                                       " loads, names no file");
        else
          files += (files.empty() ? "" : ", ") + name;
      }
      std::set<std::pair<uint32_t, std::string>> said;
      std::string missing;
      for (const AssetLoaderClass::Miss& m : misses)
        if (ScreenKind(m.typeId) && said.insert({m.typeId, m.name}).second)
          missing += (missing.empty() ? "" : ", ") + std::string(KindName(m.typeId)) + " \"" + m.name + "\"";
      if (!missing.empty()) Problem(where, "its files (" + files + ") hold none of " + missing);
    }
    CheckTexts(*screen, where);
  }

  void TextFault(const std::string& where, const std::string& what) { textFaults_[{where, what}].push_back(language_); }

  void CheckTexts(Vulmoth::MenuScreen& screen, const std::string& where) {
    const uint32_t count = screen.loader.GetCount(GW_TYPE_SPRITE_2D);
    for (uint32_t i = 0; i < count; ++i) {
      auto* panel = dynamic_cast<GWTextPanel2D*>(screen.loader.GetAsset(GW_TYPE_SPRITE_2D, i));
      if (!panel || !panel->GetText() || !*panel->GetText()) continue;
      const std::string name = panel->GetName() ? panel->GetName() : "";
      const std::string text = panel->GetText();
      if (text == GWTextDatabase::NullString()) {
        TextFault(where, "the text panel \"" + name + "\" shows " + text + ": its text is in none of the tables loaded");
        continue;
      }
      // A font without glyphs is its file's fault, which the font check or the pass over
      // what did not load names.
      GWFont* font = panel->font;
      if (font && !font->glyphs.empty() && font->lineHeight != 0) CheckFit(*panel, *font, where, name, text);
    }
  }

  // The text laid out as the renderer lays it out, at the panel's scale.
  void CheckFit(GWTextPanel2D& panel, GWFont& font, const std::string& where, const std::string& name,
                const std::string& text) {
    const float boxWidth = 2.0f * panel.halfWidth, boxHeight = 2.0f * panel.halfHeight;
    font.scale = panel.scale;
    panel.Layout();
    for (const GWList::Node* node = panel.words.head; node; node = node->next) {
      const auto* w = static_cast<const GWTextWord*>(node->element);
      if (!w || w->start < 0) break;
      if (w->width * font.scale > boxWidth) {
        std::string word = text.substr(static_cast<size_t>(w->start), static_cast<size_t>(w->length));
        while (!word.empty() && (word.back() == ' ' || word.back() == '\n' || word.back() == '\r')) word.pop_back();
        TextFault(where, "the text panel \"" + name + "\" leaves out \"" + word + "\": the word is wider than the panel");
      }
    }
    const std::vector<GWTextLine> lines = font.WrapLines(boxWidth, panel.words);
    const float height = static_cast<float>(lines.size()) * font.lineHeight * font.scale;
    // A line is as high as the font's line; the last one's spacing below it is no overflow.
    if (lines.size() > 1 && height > boxHeight + font.lineHeight * font.scale * 0.5f)
      TextFault(where, "the text panel \"" + name + "\" takes " + std::to_string(lines.size()) +
                           " lines, more than its height holds");
    font.scale = 1.0f;
  }

  std::vector<CheckProblem>& problems_;
  std::string data_;
  std::map<std::pair<std::string, std::string>, std::vector<std::string>> textFaults_;
  std::string language_;
  bool first_ = true;
};

void CheckScreens(const Options& options, std::vector<CheckProblem>& problems) {
  // The credits start their music: the check never makes a sound.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ScreensChecker(options, problems).Run();
}

}  // namespace

GWDATA_CHECK("screens", CheckScreens);

}  // namespace GWData
