// The screens' needs, taken from their own tables where they have them, against the data.
#include "game/frontend/FrontEndDataCheck.h"

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileDatabase.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWRef.h"
#include "engine/gfx/GWTypeId.h"
#include "game/frontend/DLC.h"
#include "game/frontend/DLCLevelDiff.h"
#include "game/frontend/GameComplete.h"
#include "game/frontend/GameGuides.h"
#include "game/frontend/GameIntro.h"
#include "game/frontend/LevelDiff.h"
#include "game/frontend/LoadingScreen.h"
#include "game/shell/VulmothApp.h"

namespace Vulmoth {

namespace {

using GlimmerwickFramework::GWFile;
using GlimmerwickFramework::GWFileDatabase;
using namespace GlimmerwickGfx;

constexpr uint32_t kLanguages = 5;
const char* const kLanguageNames[kLanguages] = {"English", "Español", "Deutsch", "Français", "Italiano"};

struct NodeNeed {
  uint32_t type;
  const char* name;
};

struct ScreenNeeds {
  std::string screen;
  std::vector<uint32_t> assetFiles;
  std::vector<NodeNeed> nodes;
  std::vector<uint32_t> texts;
  std::vector<uint32_t> textures;
  std::vector<uint32_t> sounds;
};

const std::vector<NodeNeed> kFade = {
    {GW_TYPE_SPRITE_2D, "fadeplane"}, {GW_TYPE_ANIMATION_SET, "FadeOut"}, {GW_TYPE_ANIMATION_SET, "FadeIn"}};
const std::vector<NodeNeed> kBackground = {{GW_TYPE_SPRITE_2D, "background_top_hier"},
                                           {GW_TYPE_ANIMATION_SET, "fe_background_anim"}};

std::vector<NodeNeed> Join(std::initializer_list<std::vector<NodeNeed>> parts) {
  std::vector<NodeNeed> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

std::vector<NodeNeed> SceneNodes(const char* animation) {
  return {{GW_TYPE_CAMERA, "Camera02"},
          {GW_TYPE_DUMMY, "FE_anim_top"},
          {GW_TYPE_ANIMATION_SET, animation},
          {GW_TYPE_TEXT_PANEL_2D, "FE_animated_text"},
          {GW_TYPE_SPRITE_2D, "FE_animated_tick_button"}};
}

std::vector<ScreenNeeds> Screens() {
  std::vector<ScreenNeeds> screens;
  screens.push_back({"the difficulty screen",
                     {135, 136, 134, 138, 128, 129, 287},
                     Join({kFade,
                           kBackground,
                           {{GW_TYPE_TEXT_PANEL_2D, "tutorial_button"},
                            {GW_TYPE_TEXT_PANEL_2D, "diff_lvl_norm_button"},
                            {GW_TYPE_TEXT_PANEL_2D, "diff_lvl_hard_button"},
                            {GW_TYPE_SPRITE_2D, "difficulty_level_back_button"},
                            {GW_TYPE_TEXT_PANEL_2D, "difficulty_level_txt"},
                            {GW_TYPE_TEXT_PANEL_2D, "warning_text"}}}),
                     {LevelDiff::kTutorialText, LevelDiff::kNormalText, LevelDiff::kHardText,
                      LevelDiff::kHeadingText, LevelDiff::kWarningText},
                     {},
                     {}});
  screens.push_back({"the add-on menu",
                     {288, 135, 136, 134, 140, 128, 129, 287, 236},
                     Join({kFade,
                           kBackground,
                           {{GW_TYPE_SPRITE_2D, "greyed_button"},
                            {GW_TYPE_SPRITE_2D, "back_button"},
                            {GW_TYPE_TEXT_PANEL_2D, "new_game_button"},
                            {GW_TYPE_TEXT_PANEL_2D, "resume_button"},
                            {GW_TYPE_TEXT_PANEL_2D, "orlesk_title_txt"},
                            {GW_TYPE_TEXT_PANEL_2D, "orlesk_main_textbox"}}}),
                     {DLC::kResumeText, DLC::kNewCampaignText, DLC::kTitleText, DLC::kStoryText},
                     {},
                     {}});
  screens.push_back({"the add-on difficulty screen",
                     {135, 136, 134, 141, 128, 129, 287},
                     Join({kFade,
                           kBackground,
                           {{GW_TYPE_TEXT_PANEL_2D, "diff_lvl_norm_button"},
                            {GW_TYPE_TEXT_PANEL_2D, "diff_lvl_hard_button"},
                            {GW_TYPE_SPRITE_2D, "difficulty_level_back_button"},
                            {GW_TYPE_TEXT_PANEL_2D, "difficulty_level_txt"},
                            {GW_TYPE_TEXT_PANEL_2D, "warning_text"}}}),
                     {DLCLevelDiff::kNormalText, DLCLevelDiff::kHardText, DLCLevelDiff::kHeadingText,
                      DLCLevelDiff::kWarningText},
                     {},
                     {}});
  ScreenNeeds intro{"the game intro",
                    {147, 149, 148, 136, 128, 129, 287},
                    Join({kFade, SceneNodes("fe_intro_anim")}),
                    {},
                    {},
                    {33, 75, 80, 82}};
  for (uint32_t level : {2u, 13u})
    for (uint32_t id : {GameIntro::PagesFor(level).first, GameIntro::PagesFor(level).second})
      intro.texts.push_back(id);
  screens.push_back(intro);
  screens.push_back({"the game complete screen",
                     {144, 146, 145, 136, 128, 129, 287},
                     Join({kFade, SceneNodes("fe_win_anim")}),
                     {GameComplete::kClosingText},
                     {},
                     {33}});
  ScreenNeeds loading{"the loading screen",
                      {136, 157, 128, 129, 287},
                      Join({kFade,
                            {{GW_TYPE_SPRITE_2D, "loading_screen_background"},
                             {GW_TYPE_TEXT_PANEL_2D, "loading_screen_tick_button"},
                             {GW_TYPE_TEXT_PANEL_2D, "loading_screen_mission_text"},
                             {GW_TYPE_TEXT_PANEL_2D, "loading_screen_title_text"}}}),
                      {},
                      {},
                      {}};
  std::vector<LoadingScreen::Look> looks(LoadingScreen::kLevelLooks + 1,
                                         LoadingScreen::kLevelLooks + LoadingScreen::kLevelCount + 1);
  looks.push_back(LoadingScreen::kResumeLook);
  for (const LoadingScreen::Look& look : looks) {
    for (uint32_t id : {look.title, look.briefing})
      if (id) loading.texts.push_back(id);
    loading.textures.push_back(look.background);
    loading.sounds.push_back(look.music);
  }
  for (uint32_t draw : {0u, 26u, 51u, 76u}) loading.texts.push_back(LoadingScreen::TipFor(draw));
  screens.push_back(loading);

  const std::vector<NodeNeed> page = Join({kFade,
                                           kBackground,
                                           {{GW_TYPE_SPRITE_2D, "greyed_button"},
                                            {GW_TYPE_TEXT_PANEL_2D, "gameguideX_back_button"},
                                            {GW_TYPE_TEXT_PANEL_2D, "gameguideX_left_button"},
                                            {GW_TYPE_TEXT_PANEL_2D, "gameguideX_right_button"},
                                            {GW_TYPE_TEXT_PANEL_2D, "gameguideX_moretext_button"},
                                            {GW_TYPE_SPRITE_2D, "gameguideX_main_image"},
                                            {GW_TYPE_TEXT_PANEL_2D, "gameguideX_main_textbox"},
                                            {GW_TYPE_TEXT_PANEL_2D, "gameguideX_title_text"}}});
  const std::vector<std::function<BaseGuide*()>> guides = {
      [] { return new FieldManual(); }, [] { return new UnitGuide(); },      [] { return new WeaponGuide(); },
      [] { return new ArmourGuide(); }, [] { return new EquipmentGuide(); }, [] { return new MagicGuide(); }};
  for (const auto& make : guides) {
    std::unique_ptr<BaseGuide> guide(make());
    // Every unit of the unit guide, as a player who has met them all sees it, and the
    // placeholder of those not met.
    if (auto* units = dynamic_cast<UnitGuide*>(guide.get())) {
      EncounteredTypes all;
      for (uint8_t& m : all.met) m = 1;
      units->entries = UnitGuide::BuildEntries(all);
      units->entries.push_back(UnitGuide::BuildEntries(EncounteredTypes{}).back());
    }
    ScreenNeeds needs{"the guide " + guide->name,
                      {288, 135, 154, 136, 134, 128, 129, 287},
                      page,
                      {guide->TitleTextId()},
                      {guide->AtlasFileId()},
                      {}};
    for (uint32_t e = 0; e < guide->EntryCount(); ++e)
      for (uint32_t id : guide->EntryTextIds(e)) needs.texts.push_back(id);
    screens.push_back(needs);
  }
  return screens;
}

std::string Hex(uint32_t id) {
  char s[16];
  std::snprintf(s, sizeof s, "0x%X", id);
  return s;
}

class Checker {
 public:
  explicit Checker(std::vector<DataProblem>& problems) : problems_(problems) {}

  void Run() {
    ReadFileNames();
    ReadTexts();
    for (const ScreenNeeds& s : Screens()) {
      CheckAssets(s);
      for (uint32_t id : s.texts) CheckText(s.screen, id);
      for (uint32_t id : s.textures) CheckFile(s.screen, id, "Textures", "the Textures folder", true);
      // Sounds and tracks are read from the folder only, never from a package.
      for (uint32_t id : s.sounds) CheckFile(s.screen, id, "Audio", "the Audio folder", false);
    }
  }

 private:
  void Report(const std::string& file, const std::string& reason) {
    if (reported_.insert(file + "\n" + reason).second) problems_.push_back({file, reason});
  }

  void ReadFileNames() {
    GWFile f;
    std::vector<std::string> keys;
    std::string error;
    // An unreadable table is the file-name check's to report; then every name is missing.
    if (f.OpenRead("FileDatabase.fdb", GWFile::kWholeFile, GlimmerwickFramework::g_FilesMount))
      GWFileDatabase::ParseTable(f, 4, GWFileDatabase::ErrorString(), 1023, keys, fileNames_, &error);
  }

  void ReadTexts() {
    for (uint32_t t = 0; t < GlimmerwickFramework::GWTextDatabase::kTableFileCount; ++t)
      for (uint32_t column = 0; column < kLanguages; ++column) {
        GWFile f;
        std::vector<std::string> keys, values;
        std::string error;
        if (!f.OpenRead(GlimmerwickFramework::GWTextDatabase::kTableFiles[t], GWFile::kWholeFile,
                        GlimmerwickFramework::g_TextMount) ||
            !GWFileDatabase::ParseTable(f, column, "", 0, keys, values, &error))
          break;
        texts_[t].resize(kLanguages);
        texts_[t][column] = values;
      }
  }

  const std::string* FileName(uint32_t id) const {
    return id < fileNames_.size() && fileNames_[id] != GWFileDatabase::ErrorString() ? &fileNames_[id]
                                                                                     : nullptr;
  }

  void CheckText(const std::string& screen, uint32_t id) {
    const uint32_t table = id >> 16, index = id & 0xFFFF;
    auto it = texts_.find(table);
    if (table >= GlimmerwickFramework::GWTextDatabase::kTableFileCount || it == texts_.end()) return;
    const std::string file = std::string("Text/") + GlimmerwickFramework::GWTextDatabase::kTableFiles[table];
    for (uint32_t column = 0; column < kLanguages; ++column) {
      const std::vector<std::string>& values = it->second[column];
      if (index >= values.size() || values[index].empty())
        Report(file, Hex(id) + ", which " + screen + " shows, has no " + kLanguageNames[column] + " text");
    }
  }

  void CheckFile(const std::string& screen, uint32_t id, const char* mount, const char* where, bool package) {
    const std::string* name = FileName(id);
    if (!name) {
      Report("FileDatabase/FileDatabase.fdb",
             "the id " + std::to_string(id) + ", which " + screen + " needs, names no file");
      return;
    }
    const int index = GlimmerwickFramework::GWFileSystem::Instance()->FindMountIndex(mount);
    GWFile f;
    if (!(package ? f.OpenFromMount(index, *name) : GWFile::Exists(*name, index)))
      Report("FileDatabase/FileDatabase.fdb",
             "the id " + std::to_string(id) + " names " + *name + ", which is not in " + where);
  }

  void CheckAssets(const ScreenNeeds& s) {
    AssetLoaderClass loader;
    std::string files;
    for (uint32_t id : s.assetFiles) {
      const std::string* name = FileName(id);
      if (!name) {
        Report("FileDatabase/FileDatabase.fdb",
               "the id " + std::to_string(id) + ", which " + s.screen + " loads, names no file");
        continue;
      }
      // A file that does not load is the asset files' check's to report.
      AssetFileChunkFile::LoadAsset(nullptr, name->c_str(), &loader, nullptr);
      files += (files.empty() ? "" : ", ") + *name;
    }
    for (const NodeNeed& n : s.nodes) {
      GWRef* found = loader.FindAsset(n.type, n.name);
      if (!found || !found->GetName() || std::string(found->GetName()) != n.name)
        Report("Assets: " + files,
               std::string("no ") + KindName(n.type) + " \"" + n.name + "\" for " + s.screen);
    }
  }

  static const char* KindName(uint32_t type) {
    switch (type) {
      case GW_TYPE_SPRITE_2D:
        return "sprite";
      case GW_TYPE_TEXT_PANEL_2D:
        return "text panel";
      case GW_TYPE_ANIMATION_SET:
        return "animation set";
      case GW_TYPE_CAMERA:
        return "camera";
      case GW_TYPE_DUMMY:
        return "dummy";
      default:
        return "object";
    }
  }

  std::vector<DataProblem>& problems_;
  std::vector<std::string> fileNames_;
  std::map<uint32_t, std::vector<std::vector<std::string>>> texts_;
  std::set<std::string> reported_;
};

}  // namespace

bool CheckFrontEndScreens(std::vector<DataProblem>& problems) {
  const size_t before = problems.size();
  Checker(problems).Run();
  return problems.size() == before;
}

}  // namespace Vulmoth
