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
#include "game/frontend/LevelFailed.h"
#include "game/frontend/LoadingScreen.h"
#include "game/shell/VulmothApp.h"
#include "game/squad/ItemSheets.h"
#include "game/squad/TeamManagement.h"

namespace Vulmoth {

namespace {

using GlimmerwickFramework::GWFile;
using GlimmerwickFramework::GWFileDatabase;
using namespace GlimmerwickGfx;

// Compares what the front-end and squad screens look up at run time with the data files and
// collects the gaps as problems. Screens builds one list of needs per screen, partly from literal
// lists and partly from the screens' own tables, so those entries follow when the tables change.
// Checker reads the file names and the texts first, then goes through the needs. The names have to
// come first, because asset, texture and sound ids are all turned into file names through them.
// CheckFrontEndScreens succeeds when the run has added no problem.
constexpr uint32_t kLanguages = 5;
// The index is the column of a text table, so the order here must match the order of the columns.
// A gap in column 2, for example, is reported as a missing Deutsch text.
const char* const kLanguageNames[kLanguages] = {"English", "Español", "Deutsch", "Français", "Italiano"};

// The name is a bare pointer and is not copied, so it has to outlive the need. String literals do;
// a name put together at run time must go through Keep first.
struct NodeNeed {
  uint32_t type;
  const char* name;
};

// The lists below fill this by position, so a member added anywhere but at the end shifts their
// values. The screen's name is worded to stand inside a sentence, as in "which the loading screen
// shows". An empty list means that nothing of that kind is checked.
struct ScreenNeeds {
  std::string screen;
  // Ids into the file-name table. They are loaded together, so a needed node may come from
  // whichever of these files has it.
  std::vector<uint32_t> assetFiles;
  std::vector<NodeNeed> nodes;
  std::vector<uint32_t> texts;
  std::vector<uint32_t> textures;
  std::vector<uint32_t> sounds;
};

// Joined into the node list of each screen here, the guides included, so a change to these three
// names affects all the screens.
const std::vector<NodeNeed> kFade = {
    {GW_TYPE_SPRITE_2D, "fadeplane"}, {GW_TYPE_ANIMATION_SET, "FadeOut"}, {GW_TYPE_ANIMATION_SET, "FadeIn"}};
const std::vector<NodeNeed> kBackground = {{GW_TYPE_SPRITE_2D, "background_top_hier"},
                                           {GW_TYPE_ANIMATION_SET, "fe_background_anim"}};

// Puts the lists one after another in the given order and leaves duplicates in. A node listed
// twice is looked up twice, but Report drops the second, identical message.
std::vector<NodeNeed> Join(std::initializer_list<std::vector<NodeNeed>> parts) {
  std::vector<NodeNeed> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Serves the intro and the game complete screen, which differ here only in the animation set. The
// level failed screen shares the camera and the dummy but has another text panel and no tick
// button, so it spells out its own list.
std::vector<NodeNeed> SceneNodes(const char* animation) {
  return {{GW_TYPE_CAMERA, "Camera02"},
          {GW_TYPE_DUMMY, "FE_anim_top"},
          {GW_TYPE_ANIMATION_SET, animation},
          {GW_TYPE_TEXT_PANEL_2D, "FE_animated_text"},
          {GW_TYPE_SPRITE_2D, "FE_animated_tick_button"}};
}

// A name built at run time, kept for the rest of the run.
const char* Keep(const std::string& name) {
  // Inserting into a std::set does not move the strings already in it, so the pointers handed out
  // earlier stay valid. A name that is already there gives the pointer of the first copy, so
  // running the check again adds nothing.
  static std::set<std::string> names;
  return names.insert(name).first->c_str();
}

// Gives a list of names one common type. Only the pointers are taken over, so the names must be
// literals or come from Keep.
std::vector<NodeNeed> Nodes(uint32_t type, std::initializer_list<const char*> names) {
  std::vector<NodeNeed> all;
  for (const char* n : names) all.push_back({type, n});
  return all;
}

// The level-up, recruit, character sheet, item trade and quartermaster screens.
std::vector<ScreenNeeds> SquadScreens() {
  const uint32_t S = GW_TYPE_SPRITE_2D, P = GW_TYPE_TEXT_PANEL_2D;
  // Both the level-up and the recruit screen need these nodes. They are checked once for each,
  // since the screens load different files: 172 and 96 for the first, 99 for the second.
  const std::vector<NodeNeed> sheet01 = Join(
      {Nodes(S, {"portrait_char_lev", "left_button_char_lev", "right_button_char_lev", "back_button_char_lev",
                 "greyed_button"}),
       Nodes(P, {"name_txt_char_lev", "HP_numbers_char_lev", "AP_numbers_char_lev", "HP_txt_char_lev",
                 "AP_txt_char_lev", "DEX_numbers_char_lev", "INT_numbers_char_lev", "STR_numbers_char_lev",
                 "POW_numbers_char_lev", "SAN_numbers_char_lev", "revival_time_numbers_char_lev",
                 "melee_damage_numbers_char_lev", "armor_bonus_numbers_char_lev", "revival_time_text_char_lev",
                 "melee_damage_text_char_lev", "armor_bonus_text_char_lev", "artilliary_text01",
                 "chemical_protection_text01", "vulmoth_mythos_text01", "firearms_handgun_text01",
                 "firearms_hmg_text01", "firearms_rifle_text01", "firearms_shotgun_text01", "first_aid_text01",
                 "martial_arts_text01", "psychoanalasis_text01", "artilliary_numbers_text01",
                 "chemical_pro_num_text01", "vulmoth_mythos_numbers_text01", "firearms_handgun_numbers_text01",
                 "firearms_rifle_numbers_text01", "firearms_shotgun_numbers_text01", "firearms_hmg_numbers_text01",
                 "first_aid_numbers_text01", "martial_arts_numbers_text01", "psychoanalasis_numbers_text01"})});
  // The upper 16 bits give the text table and the lower 16 the entry: 0x10018 is entry 0x18 of
  // table 1. The one id here from another table is 0x2005A, entry 0x5A of table 2.
  const std::vector<uint32_t> sheetTexts = {0x10018, 0x10032, 0x2005A, 0x10014, 0x10013, 0x10012, 0x1000F,
                                            0x1000E, 0x1000D, 0x1000C, 0x1000B, 0x1000A, 0x10009};
  // Shared by the item trade screen and the shop, and the reason both also need the descriptions
  // gathered below.
  const std::vector<NodeNeed> statBox =
      Nodes(P, {"trade_statbox_armor", "trade_statbox_damage", "trade_statbox_ap", "trade_statbox_name",
                "trade_statbox_ap_num", "trade_statbox_damage_num", "trade_statbox_range_hit_num",
                "trade_statbox_range_dam_num", "trade_statbox_armor_num", "description_boxA_text_char_swap"});
  // The descriptions of what a squad member can carry: weapons up to the spells, every
  // equipment kind and the armour that is no creature's hide.
  std::vector<uint32_t> descriptions;
  // The numbering starts at 1 and the upper bounds are inclusive, so the three loops add 22, 9 and
  // 8 ids, 39 in all. A type numbered beyond a bound stays unchecked until the bound is raised.
  for (uint32_t type = 1; type <= 22; ++type) descriptions.push_back(WeaponDescriptionTextId(type));
  for (uint32_t kind = 1; kind <= 9; ++kind) descriptions.push_back(EquipmentDescriptionTextId(kind));
  for (uint32_t id = 1; id <= 8; ++id) descriptions.push_back(ArmourDescriptionTextId(id));
  std::vector<ScreenNeeds> screens;

  ScreenNeeds levelUp{"the level-up screen", {288, 172, 96, 128, 129, 287},
                      Join({kFade, sheet01,
                            Nodes(S, {"help_button_uc", "are_you_sure_backg", "are_you_sure_tick",
                                      "are_you_sure_text_cross", "plus_button_char_lev", "minus_button_char_lev",
                                      "HP_button_char_lev", "INT_button_char_lev", "STR_button_char_lev",
                                      "POW_button_char_lev", "DEX_button_char_lev", "artilliary_button_char_lev",
                                      "chem_protect_button_char_lev", "vulmoth_mythos_button_char_lev",
                                      "handgun_button_char_lev", "rifle_button_char_lev", "shotgun_button_char_lev",
                                      "hmg_button_char_lev", "first_aid_button_char_lev",
                                      "martial_arts_button_char_lev", "psycho_button_char_lev", "object_select02",
                                      "object_select03"}),
                            Nodes(GW_TYPE_DUMMY, {"help_dummy_uc"}),
                            Nodes(P, {"XP_numbers_text", "XP_numbers_text01", "XP_text", "are_you_sure_text",
                                      "spell_pow_numbers_char_lev", "spell_power_text_char_lev",
                                      "HELP_UC_XP_AVAILABLE", "HELP_UC_UNIT_SELECT", "HELP_UC_INCREMENT",
                                      "HELP_UC_GENERATED_STATS_TEXT", "HELP_UC_CORE_STATS_SKILL_TEXT",
                                      "HELP_UC_BACK_BUTTON"})}),
                      sheetTexts,
                      {193},
                      {}};
  // Added to this screen's own copy of the shared texts, which the recruit screen then takes
  // unchanged: 13 shared ids and these 10 make 23.
  for (uint32_t id : {0x10000u, 0x10033u, 0x10007u, 0x20092u, 0x20093u, 0x20094u, 0x20095u, 0x20097u, 0x20098u,
                      0x200D9u})
    levelUp.texts.push_back(id);
  screens.push_back(levelUp);

  ScreenNeeds recruit{"the recruit screen", {288, 99, 128, 129, 287},
                      Join({kFade, sheet01, Nodes(S, {"recruit_button", "help_button_rec"}),
                            Nodes(GW_TYPE_DUMMY, {"help_dummy"}),
                            Nodes(P, {"total_money_text", "cost_numbers_text", "cost_text", "recruit_text"})}),
                      sheetTexts,
                      {193},
                      {}};
  recruit.texts.push_back(0x1003C);
  recruit.texts.push_back(0x10019);
  screens.push_back(recruit);

  // Its portrait, arrows and figures go by other node names than those in sheet01, so the sheet
  // has a list of its own even though it shows much the same values.
  screens.push_back(
      {"the character sheet",
       {288, 100, 128, 129, 287},
       Join({kFade,
             Nodes(S, {"help_button_stats", "portrait_char_stats", "weapon01_button_char_stats",
                       "weapon02_button_char_stats", "equipment01_button_char_stats", "equipment02_button_char_stats",
                       "armor01_button_char_stats", "armor02_button_char_stats", "object_select",
                       "left_button_char_stats", "right_button_char_stats", "greyed_button", "back_button_char_stats"}),
             Nodes(GW_TYPE_DUMMY, {"help_dummy_stats"}),
             Nodes(P, {"name_char_stats", "HP_numbers_char_stats", "AP_numbers_char_stats", "DEX_numbers_char_stats",
                       "INT_numbers_char_stats", "STR_numbers_char_stats", "POW_numbers_char_stats",
                       "SAN_numbers_char_stats", "armor_bonus_numbers", "revival_time_numbers", "melee_damage_numbers",
                       "spell_pow_numbers", "artilliary_numbers_text", "chemical_pro_num_text",
                       "vulmoth_mythos_numbers_text", "firearms_handgun_numbers_text", "firearms_hmg_numbers_text",
                       "firearms_rifle_numbers_text", "firearms_shotgun_numbers_text", "first_aid_numbers_text",
                       "martial_arts_numbers_text", "psychoanalasis_numbers_text", "statbox_ap_num", "statbox_name",
                       "statbox_damage_num", "statbox_range_hit_num", "statbox_range_dam_num", "statbox_san_num",
                       "statbox_armor_num", "statbox_san_heal_num", "weapon_txt_char_stats", "equip_txt_char_stats",
                       "armor_txt_char_stats", "skills_text_char_stats", "statbox_damage", "statbox_armor",
                       "statbox_ap", "HELP_CS_CORE", "HELP_CS_EQUIP", "HELP_CS_STATS", "HELP_CS_CHARACTER",
                       "HELP_CS_GEN", "HELP_CS_SKILLS", "HELP_CS_BACK"})}),
       {0x20057, 0x20059, 0x2005A, 0x10008, 0x10018, 0x10032, 0x10007, 0x10014, 0x10013, 0x10012, 0x1000F, 0x1000E,
        0x1000D, 0x1000C, 0x1000B, 0x1000A, 0x10009, 0x1003A, 0x1003D, 0x10175, 0x10176, 0x10177, 0x10178, 0x10179,
        0x1017A, 0x1017B},
       {193},
       {}});

  std::vector<NodeNeed> tradeNodes = {{S, "back_button_char_swap"}, {S, "help_button_trade"},
                                      {GW_TYPE_DUMMY, "help_dummy_swap"}, {S, "object_select"},
                                      {S, "object_select01"},           {S, "greyed_button"}};
  // Each pass adds nine sprites and one text panel, so the two sides add 20 nodes. Side A gives
  // names such as "portraitA_char_swap" and "weapon01A_button_char_swap", side B the same with a
  // B.
  for (const char* side : {"A", "B"}) {
    const std::string s(side);
    // The strings in this list last no longer than the loop, so Keep has to copy each one before
    // its pointer is stored in a need.
    for (const std::string& n : {"portrait" + s + "_char_swap", "left_button" + s + "_char_swap",
                                 "right_button" + s + "_char_swap", "weapon01" + s + "_button_char_swap",
                                 "weapon02" + s + "_button_char_swap", "equipment01" + s + "_button_char_swap",
                                 "equipment02" + s + "_button_char_swap", "armor01" + s + "_button_char_swap",
                                 "armor02" + s + "_button_char_swap"})
      tradeNodes.push_back({S, Keep(n)});
    tradeNodes.push_back({P, Keep("char_name" + s + "_text_swap")});
  }
  for (const char* n : {"HELP_TRADE_UNIT_SELECT", "HELP_TRADE_BACK_BUTTON", "HELP_TRADE_OBJECT_SWAP_TEXT",
                        "HELP_TRADE_OBJECT_INFORMATION"})
    tradeNodes.push_back({P, n});
  ScreenNeeds trade{"the item trade screen", {288, 101, 128, 129, 287}, Join({kFade, tradeNodes, statBox}),
                    {0x20099, 0x2009C, 0x60000, 0x2009A, 0x2005A, 0x1003A, 0x1003D}, {193}, {}};
  // Any item a squad member carries can be described in the shared box, so a text missing for a
  // single item is a gap in this screen. The shop gets the same ids.
  trade.texts.insert(trade.texts.end(), descriptions.begin(), descriptions.end());
  screens.push_back(trade);

  std::vector<NodeNeed> shopNodes = Join(
      {Nodes(S, {"back_button_char_swap01", "help_button_qm", "portraitA_char_swap01", "left_buttonA_char_swap01",
                 "right_buttonA_char_swap01", "left_buttonB_char_swap01", "right_buttonB_char_swap01",
                 "weapon01A_button_char_swap01", "weapon02A_button_char_swap01", "equipment01A_button_char_swap01",
                 "equipment02A_button_char_swap01", "armor01A_button_char_swap01", "armor02A_button_char_swap01",
                 "object_select", "object_select01", "greyed_button"}),
       Nodes(GW_TYPE_DUMMY, {"help_dummy_qm"}),
       Nodes(P, {"weapon_txt_char_swap01", "equip_txt_char_swap01", "armor_txt_char_swap01", "UI_RANGE_HIT",
                 "cash_text_char_swap", "char_nameA_text_swap01", "char_nameB_text_swap01", "weapon01A_price_text",
                 "weapon02A_price_text", "equipment01A_price_text", "equipment02A_price_text", "armor01A_price_text",
                 "armor01B_price_text"})});
  // Nine slots are needed as sprites but only the first eight have a price panel, so i = 8 adds
  // "slot08" and "slot08_price_text" while i = 9 adds "slot09" alone. The fixed zero in the name
  // suits one-digit numbers only.
  for (int i = 1; i <= 9; ++i) {
    shopNodes.push_back({S, Keep("slot0" + std::to_string(i))});
    if (i < 9) shopNodes.push_back({P, Keep("slot0" + std::to_string(i) + "_price_text")});
  }
  ScreenNeeds shop{"the quartermaster's shop", {288, 98, 128, 129, 287}, Join({kFade, shopNodes, statBox}),
                   {0x20057, 0x20059, 0x2005A, 0x1001A, 0x1003A, 0x1003D}, {193}, {}};
  shop.texts.insert(shop.texts.end(), descriptions.begin(), descriptions.end());
  screens.push_back(shop);
  return screens;
}

// Builds the whole list anew on each call, in the order in which the screens are then checked.
// File ids, node names and texts written out here are copies of what the screens ask for, so a
// change in a screen's Load has to be repeated here.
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
  // The nine file ids are those DLC::Load passes to LoadAssets, while the text ids come from the
  // class's constants and follow it by themselves.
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
  // The file list is what LoadChoices(141) loads, with the screen's own file standing between the
  // shared ones. Changing either the argument or the shared ids means changing this list too.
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
  // Levels 2 and 13 are where the main and the add-on campaign begin, and each has a pair of
  // pages, so four ids are added. Should a campaign start at another level, the number has to
  // change here as well.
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
  // The texts, textures and sounds start empty because they depend on the level; the loops below
  // fill them from the screen's own table of looks.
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
  // Entry 0 of the table is left out and entries 1 to kLevelCount are copied, so the table must
  // have at least kLevelCount + 1 entries. The look for a resumed game is kept apart from that
  // table and is added afterwards.
  std::vector<LoadingScreen::Look> looks(LoadingScreen::kLevelLooks + 1,
                                         LoadingScreen::kLevelLooks + LoadingScreen::kLevelCount + 1);
  looks.push_back(LoadingScreen::kResumeLook);
  for (const LoadingScreen::Look& look : looks) {
    // A title or briefing of 0 counts as no text and is passed over. The background and the music
    // have no such test, so each look must name a file for both.
    for (uint32_t id : {look.title, look.briefing})
      if (id) loading.texts.push_back(id);
    loading.textures.push_back(look.background);
    loading.sounds.push_back(look.music);
  }
  // Only the tips that these four draws lead to are checked. If TipFor comes to divide its draws
  // differently, the sample values have to be chosen again.
  for (uint32_t draw : {0u, 26u, 51u, 76u}) loading.texts.push_back(LoadingScreen::TipFor(draw));
  screens.push_back(loading);

  screens.push_back({"the level complete screen",
                     {135, 136, 134, 155, 128, 129, 287},
                     Join({kFade,
                           kBackground,
                           {{GW_TYPE_SPRITE_2D, "level_comp_tick_button"},
                            {GW_TYPE_TEXT_PANEL_2D, "level_comp_text"},
                            {GW_TYPE_TEXT_PANEL_2D, "level_comp_text_invlost"},
                            {GW_TYPE_TEXT_PANEL_2D, "level_comp_text_invlost_num"},
                            {GW_TYPE_TEXT_PANEL_2D, "level_comp_text_enemy"},
                            {GW_TYPE_TEXT_PANEL_2D, "level_comp_text_enemy_num"},
                            {GW_TYPE_TEXT_PANEL_2D, "level_comp_text_xp"},
                            {GW_TYPE_TEXT_PANEL_2D, "level_comp_text_xp_num"},
                            {GW_TYPE_TEXT_PANEL_2D, "level_comp_text_money"},
                            {GW_TYPE_TEXT_PANEL_2D, "level_comp_text_money_num"},
                            {GW_TYPE_TEXT_PANEL_2D, "level_comp_text_levelscore"},
                            {GW_TYPE_TEXT_PANEL_2D, "level_comp_text_levelscore_num"},
                            {GW_TYPE_TEXT_PANEL_2D, "level_comp_text_totalscore"},
                            {GW_TYPE_TEXT_PANEL_2D, "level_comp_text_totalscore_num"}}}),
                     {0x2008C, 0x20089, 0x2008B, 0x20088, 0x2008A, 0x2008E, 0x2008D},
                     {},
                     {}});
  // The two reasons for failing come from the class's constants, while the last three texts are
  // written out as numbers and have to be kept in step by hand.
  screens.push_back({"the level failed screen",
                     {150, 152, 288, 151, 136, 128, 129, 287},
                     Join({kFade,
                           {{GW_TYPE_CAMERA, "Camera02"},
                            {GW_TYPE_DUMMY, "FE_anim_top"},
                            {GW_TYPE_ANIMATION_SET, "fe_lose_anim"},
                            {GW_TYPE_TEXT_PANEL_2D, "FE_animated_lose_text"},
                            {GW_TYPE_SPRITE_2D, "greyed_button"},
                            {GW_TYPE_TEXT_PANEL_2D, "fail_restart_button_text"},
                            {GW_TYPE_TEXT_PANEL_2D, "fail_lastobject_button_text"},
                            {GW_TYPE_TEXT_PANEL_2D, "fail_quit_button_text"}}}),
                     {LevelFailed::kSquadLost, LevelFailed::kObjectiveFailed, 0x200AF, 0x200B0, 0x200B1},
                     {},
                     {44, 34}});
  screens.push_back(
      {"the team management hub",
       {172, 135, 164, 136, 134, 128, 129, 287, 288},
       Join({kFade,
             kBackground,
             {{GW_TYPE_SPRITE_2D, "are_you_sure_backg"},
              {GW_TYPE_SPRITE_2D, "are_you_sure_tick"},
              {GW_TYPE_SPRITE_2D, "are_you_sure_text_cross"},
              {GW_TYPE_TEXT_PANEL_2D, "are_you_sure_text"},
              {GW_TYPE_DUMMY, "help_dummy"},
              {GW_TYPE_SPRITE_2D, "team_manage_help_button"},
              {GW_TYPE_TEXT_PANEL_2D, "HELP_CM_CHARACTER_UPGRADE"},
              {GW_TYPE_TEXT_PANEL_2D, "HELP_CM_QUARTERMASTER"},
              {GW_TYPE_TEXT_PANEL_2D, "HELP_CM_RECRUITING_SERGEANT"},
              {GW_TYPE_TEXT_PANEL_2D, "HELP_CM_SWAP_ITEMS"},
              {GW_TYPE_TEXT_PANEL_2D, "team_manage_text"},
              {GW_TYPE_TEXT_PANEL_2D, "recruiting_sergeant_button"},
              {GW_TYPE_TEXT_PANEL_2D, "investigator_upgrade_button"},
              {GW_TYPE_TEXT_PANEL_2D, "quartermaster_button"},
              {GW_TYPE_TEXT_PANEL_2D, "swap_items_button"},
              {GW_TYPE_SPRITE_2D, "teammanage_menu_tick_button"},
              {GW_TYPE_SPRITE_2D, "teammanage_menu_back_button"},
              {GW_TYPE_SPRITE_2D, "greyed_button"}}}),
       {0x2005B, 0x2005C, 0x2005D, 0x2005E, 0x2005F, 0x200A8, 0x200A9, 0x200AA, 0x200AB, 0x200D9},
       {},
       {TeamManagement::kMusicFile}});

  for (ScreenNeeds& squad : SquadScreens()) screens.push_back(squad);

  // One node list does for all six guides, as they are checked against the same asset files and
  // differ only in their texts and their atlas.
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
  // These are functions that make a guide, not guides, so only one exists at a time: it is
  // created, asked for its texts and atlas, and destroyed before the next.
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
      // The entries are replaced before the loop below asks the guide for its count and texts, so
      // that the full list is what gets checked.
      units->entries = UnitGuide::BuildEntries(all);
      // Only the last entry of the list for a player who has met nothing is added. That list must
      // not be empty, since back() on an empty vector is undefined.
      units->entries.push_back(UnitGuide::BuildEntries(EncounteredTypes{}).back());
    }
    ScreenNeeds needs{"the guide " + guide->name,
                      {288, 135, 154, 136, 134, 128, 129, 287},
                      page,
                      {guide->TitleTextId()},
                      {guide->AtlasFileId()},
                      {}};
    // The ids of all the entries go into one list, repeats included. A text used by several
    // entries is still reported once per language, because the messages are identical.
    for (uint32_t e = 0; e < guide->EntryCount(); ++e)
      for (uint32_t id : guide->EntryTextIds(e)) needs.texts.push_back(id);
    screens.push_back(needs);
  }
  return screens;
}

// Writes an id the way the source does, without leading zeros: 0x2006D becomes "0x2006D". The
// longest result is "0x" with eight digits and the closing zero, 11 characters, so the buffer has
// room to spare.
std::string Hex(uint32_t id) {
  char s[16];
  std::snprintf(s, sizeof s, "0x%X", id);
  return s;
}

// Made for a single run: the tables are read once and then serve all the screens. The problems go
// straight into the caller's vector, which is held by reference and must outlive the checker.
class Checker {
 public:
  explicit Checker(std::vector<DataProblem>& problems) : problems_(problems) {}

  // Both reads have to come before the loop. Without the names each file id would be reported as
  // naming no file, and without the texts CheckText would pass over each id in silence.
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
    // File and reason together form the key, and a pair seen before is dropped. Texture 193,
    // needed by five screens, is therefore reported once if its file is absent, since that message
    // names no screen. If the id named no file, each screen would get a message of its own.
    if (reported_.insert(file + "\n" + reason).second) problems_.push_back({file, reason});
  }

  // Fills fileNames_ from column 4 of the table, so that a file id is the index of its name.
  void ReadFileNames() {
    GWFile f;
    std::vector<std::string> keys;
    std::string error;
    // An unreadable table is the file-name check's to report; then every name is missing.
    if (f.OpenRead("FileDatabase.fdb", GWFile::kWholeFile, GlimmerwickFramework::g_FilesMount))
      GWFileDatabase::ParseTable(f, 4, GWFileDatabase::ErrorString(), 1023, keys, fileNames_, &error);
  }

  // ParseTable gives one column at a time, so each file is opened and parsed afresh for each
  // language.
  void ReadTexts() {
    for (uint32_t t = 0; t < GlimmerwickFramework::GWTextDatabase::kTableFileCount; ++t)
      for (uint32_t column = 0; column < kLanguages; ++column) {
        GWFile f;
        std::vector<std::string> keys, values;
        std::string error;
        // A failure ends the work on this table. If the first column fails, the table gets no
        // entry in texts_ and CheckText skips it. If a later one fails, that column and those
        // after it stay empty, and each needed text is reported as missing in those languages.
        if (!f.OpenRead(GlimmerwickFramework::GWTextDatabase::kTableFiles[t], GWFile::kWholeFile,
                        GlimmerwickFramework::g_TextMount) ||
            !GWFileDatabase::ParseTable(f, column, "", 0, keys, values, &error))
          break;
        // Makes room for all five languages at the first success, so CheckText can index each
        // column even when a later one was not read. On the following passes the size is already
        // right and nothing changes.
        texts_[t].resize(kLanguages);
        texts_[t][column] = values;
      }
  }

  // Gives null both for an id past the end of the table and for a row that holds the error string,
  // so callers treat the two alike. The pointer leads into fileNames_, which does not change once
  // it has been read.
  const std::string* FileName(uint32_t id) const {
    return id < fileNames_.size() && fileNames_[id] != GWFileDatabase::ErrorString() ? &fileNames_[id]
                                                                                     : nullptr;
  }

  void CheckText(const std::string& screen, uint32_t id) {
    // For example, 0x20057 splits into table 2 and entry 0x57, while a small id such as 0x4A is
    // entry 74 of table 0.
    const uint32_t table = id >> 16, index = id & 0xFFFF;
    auto it = texts_.find(table);
    // An id whose table is out of range or could not be read is passed over without a problem. The
    // range is tested here, before the table number is used below to pick the file's name.
    if (table >= GlimmerwickFramework::GWTextDatabase::kTableFileCount || it == texts_.end()) return;
    const std::string file = std::string("Text/") + GlimmerwickFramework::GWTextDatabase::kTableFiles[table];
    for (uint32_t column = 0; column < kLanguages; ++column) {
      const std::vector<std::string>& values = it->second[column];
      // An entry that exists but is empty counts as missing too. Each language is judged by
      // itself, so one id can give up to five problems for a screen.
      if (index >= values.size() || values[index].empty())
        Report(file, Hex(id) + ", which " + screen + " shows, has no " + kLanguageNames[column] + " text");
    }
  }

  // The mount is the name the file system knows the folder by; the text in `where` only ends the
  // message.
  void CheckFile(const std::string& screen, uint32_t id, const char* mount, const char* where, bool package) {
    const std::string* name = FileName(id);
    if (!name) {
      Report("FileDatabase/FileDatabase.fdb",
             "the id " + std::to_string(id) + ", which " + screen + " needs, names no file");
      return;
    }
    const int index = GlimmerwickFramework::GWFileSystem::Instance()->FindMountIndex(mount);
    GWFile f;
    // For a texture the file has to open through the mount; for a sound it is enough that it
    // exists there. The opening is only a test, and nothing is read from the file.
    if (!(package ? f.OpenFromMount(index, *name) : GWFile::Exists(*name, index)))
      Report("FileDatabase/FileDatabase.fdb",
             "the id " + std::to_string(id) + " names " + *name + ", which is not in " + where);
  }

  void CheckAssets(const ScreenNeeds& s) {
    // Each screen gets a loader of its own, so a node that only another screen's files contain
    // cannot pass for one of this screen's.
    AssetLoaderClass loader;
    std::string files;
    for (uint32_t id : s.assetFiles) {
      const std::string* name = FileName(id);
      // An id without a name is reported and skipped, but the nodes are still checked against the
      // remaining files. One missing file can therefore bring a message for each node it would
      // have held.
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
      // The name of the object found is compared again, so one returned under a different name
      // counts as missing. GetName is tested for null before the string is built from it, and the
      // string is needed because comparing two char pointers would compare addresses.
      if (!found || !found->GetName() || std::string(found->GetName()) != n.name)
        Report("Assets: " + files,
               std::string("no ") + KindName(n.type) + " \"" + n.name + "\" for " + s.screen);
    }
  }

  // Words the type for a message. The five cases are the types the lists above use; another type
  // is still reported, but only as "object", until it gets a case here.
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
  // Read as table, then language column, then entry. A table that could not be read has no key,
  // which is how CheckText tells it from one with empty texts.
  std::map<uint32_t, std::vector<std::vector<std::string>>> texts_;
  std::set<std::string> reported_;
};

}  // namespace

bool CheckFrontEndScreens(std::vector<DataProblem>& problems) {
  // The count is compared instead of testing for an empty vector, so problems the caller already
  // had in it do not make this check fail.
  const size_t before = problems.size();
  Checker(problems).Run();
  return problems.size() == before;
}

}  // namespace Vulmoth
