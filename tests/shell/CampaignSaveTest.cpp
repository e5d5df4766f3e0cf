// Campaign saves: the bytes against a file built by hand, the round trip into the screen
// the save was taken in, version and difficulty words, the name lists, a battle's record
// left open for the battle, damaged saves that change nothing, and a failed write that
// keeps the slot's previous file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game/shell/SaveFiles.h"
#include "game/units/Weapon.h"
#include "tests/shell/CampaignFixtures.h"
#include "tests/units/UnitsFixtures.h"

using namespace Vulmoth;
using UnitsTest::F32;
using UnitsTest::Str;
using UnitsTest::U32;
using UnitsTest::U8s;
using UnitsTest::Written;

namespace {

// Four bytes replace four, so the file keeps its length and the other offsets of a Layout stay
// valid.
void PutU32At(std::string& bytes, size_t at, uint32_t v) { bytes.replace(at, 4, U32(v)); }

std::vector<uint8_t> AsBytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Where a save's words stand, for a section name, a level file and name lists of these sizes.
struct Layout {
  // A string takes a length word, its text and a closing NUL, and the offsets point at the length
  // word. For "FE_FRONTEND" (11 characters), an empty level file, 4 surnames and 3 initials:
  // levelFileAt = 4 + 4 + 11 + 1 + 40 + 4 = 64, difficultyAt 69, surnamesAt 119, initialsAt 127,
  // rosterAt 134 and firstUnitNameAt 286.
  Layout(const std::string& section, const std::string& levelFile, size_t surnames, size_t initials) {
    levelFileAt = 4 + 4 + section.size() + 1 + 40 + 4;
    difficultyAt = levelFileAt + 4 + levelFile.size() + 1;
    // Passes over the difficulty, the game speed and the 42 bytes that mark the encountered types.
    surnamesAt = difficultyAt + 4 + 4 + 42;
    initialsAt = surnamesAt + 4 + surnames;
    rosterAt = initialsAt + 4 + initials;
    // Behind the roster count come the first entry's 36 words (12 attributes, 12 base skills, 12
    // current skills), 144 bytes, and then one more word before the unit's name.
    firstUnitNameAt = rosterAt + 4 + 144 + 4;
  }
  static constexpr size_t kSectionNameAt = 4;
  size_t levelFileAt, difficultyAt, surnamesAt, initialsAt, rosterAt, firstUnitNameAt;
};

class CampaignSaves : public CampaignTest::CampaignApp {
 protected:
  // A campaign in the middle of things: every counter its own value, level 3 under a
  // level file of its own, hard, a faster game, some names used, three in the roster.
  void FillCampaign() {
    // No two counters share a value, so a save that swaps two of them can't go unnoticed.
    CampaignCounters& c = app->counters;
    c.pointsLost = 1;
    c.experience = 2;
    c.experienceBeforeMission = 3;
    c.enemiesKilled = 4;
    c.investigatorsLost = 5;
    c.score = 6;
    c.scoreBeforeMission = 7;
    c.money = 8;
    c.moneyBeforeChange = 9;
    c.reanimateKills = 10;
    app->SetLevel(3);
    // Set after SetLevel, so that nothing that call does to the level file can replace this name.
    app->levelFile = "LevelTheRaidAgain.json";
    app->difficulty = 1;
    GameSettings::gameSpeed = 1.5f;
    app->encounteredTypes.met[14] = 1;
    app->encounteredTypes.met[30] = 1;
    Hire("Captain Zuve");
    Hire("British Sergeant");
    Hire("Sapper Dezov");
    // Taken after the last hire, since adding an entry may move the earlier ones. The current
    // values set here differ from the base values, so a load that mixed up the two would show.
    RosterEntry& captain = app->roster[0];
    captain.maxHPCurrent = 34;
    captain.strCurrent = 60;
    captain.skillCurrent[3] = 70;
    captain.removeFlag = 1;
  }

  // What a load may change, as text, to compare before and after.
  std::string State() const {
    std::ostringstream s;
    const CampaignCounters& c = app->counters;
    s << c.pointsLost << ' ' << c.experience << ' ' << c.experienceBeforeMission << ' ' << c.enemiesKilled
      << ' ' << c.investigatorsLost << ' ' << c.score << ' ' << c.scoreBeforeMission << ' ' << c.money << ' '
      << c.moneyBeforeChange << ' ' << c.reanimateKills << " level " << app->levelId << ' ' << app->levelFile
      << " difficulty " << app->difficulty << ' ' << GameSettings::difficultyFactor << " speed "
      << GameSettings::gameSpeed << " version " << app->saveVersionRead << " met ";
    for (uint8_t m : app->encounteredTypes.met) s << int(m);
    s << " names ";
    for (const NameEntry& n : app->surnames) s << n.text << int(n.used);
    for (const NameEntry& n : app->firstInitials) s << n.text << int(n.used);
    s << " roster";
    // The unit's address is part of the text, so a roster rebuilt with equal values still counts
    // as changed. This makes the comparison strict for refused loads; after a successful load the
    // roster part must be left out.
    for (const RosterEntry& e : app->roster)
      s << ' ' << static_cast<const void*>(e.character) << ':' << (e.character ? e.character->GetName() : "")
        << ':' << e.maxHPCurrent << ':' << int(e.removeFlag);
    return s.str();
  }
};

}  // namespace

TEST_F(CampaignSaves, HeaderAndRosterAgainstHandBuiltBytes) {
  FillCampaign();
  app->surnames = {{"Hale", 1}, {"Crane", 0}, {"Marsh", 1}, {"Tollard", 0}};
  app->firstInitials = {{"A", 0}, {"B", 1}, {"C", 0}};
  // Removed from the back, so that index 1 still means the same entry after the first removal.
  app->RemoveRosterEntry(app->roster[2].character);
  app->RemoveRosterEntry(app->roster[1].character);
  RosterEntry& e = app->roster[0];
  // The attributes get 100 to 111 in the order the file holds them, each base value followed by
  // its current one; the skills get 200 to 211 and 300 to 311. A misplaced word can then be
  // recognised by its value.
  int32_t v = 100;
  for (int32_t* stat : {&e.maxHPBase, &e.maxHPCurrent, &e.intBase, &e.intCurrent, &e.dexBase, &e.dexCurrent,
                        &e.strBase, &e.strCurrent, &e.powBase, &e.powCurrent, &e.sanBase, &e.sanCurrent})
    *stat = v++;
  for (int i = 0; i < RosterEntry::kSkillCount; ++i) {
    e.skillBase[i] = 200 + i;
    e.skillCurrent[i] = 300 + i;
  }
  SetSection("TEAM_MANAGEMENT");

  std::string met(42, '\0');
  // FillCampaign marks 14 and 30 itself. The marks 1 and 13 are the type ids of Captain Zuve and
  // Sapper Dezov, and 13 is expected although Dezov has left the roster again.
  met[1] = met[13] = met[14] = met[30] = 1;
  const std::string header = U32(0x00010204) + Str("TEAM_MANAGEMENT") +
                             // points lost, Reanimate kills, experience, enemies killed,
                             // investigators lost, score, score before, experience before,
                             // money, money before
                             U32(1) + U32(10) + U32(2) + U32(4) + U32(5) + U32(6) + U32(7) + U32(3) + U32(8) +
                             U32(9) + U32(3) + Str("LevelTheRaidAgain.json") + U32(1) + F32(1.5f) + met +
                             U32(4) + U8s({1, 0, 1, 0}) + U32(3) + U8s({0, 1, 0});
  std::string record;
  for (int i = 0; i < 12; ++i) record += U32(100 + i);
  for (int i = 0; i < 12; ++i) record += U32(200 + i);
  for (int i = 0; i < 12; ++i) record += U32(300 + i);
  // The unit's own bytes come from Character::SaveState, so this test fixes where they stand in
  // the record, not what they contain.
  record += Written([&](GlimmerwickFramework::GWFile& f) { Character::SaveState(e.character, f); });

  ASSERT_TRUE(app->SaveGame("levelStart.data"));
  EXPECT_EQ(SlotBytes("levelStart.data"), header + U32(1) + record);

  app->ClearRoster();
  ASSERT_TRUE(app->SaveGame("levelStart.data"));
  // An empty roster is a count of 0 with nothing after it, and clearing the roster leaves the
  // header unchanged, including the marks of the types met.
  EXPECT_EQ(SlotBytes("levelStart.data"), header + U32(0));
}

TEST_F(CampaignSaves, ATeamManagementSaveResumesThereWithTheCampaignAsItWas) {
  // Differs from the 1.0 that ResetSettings puts in, so the check after the load shows that the
  // factor comes from this setting and not from a fixed number.
  GameSettings::DifficultyHard = 0.9f;
  FillCampaign();
  SetSection("TEAM_MANAGEMENT");
  const std::string saved = State();
  std::vector<std::string> names;
  // Copied as strings, because the units are gone from the roster by the time the names are
  // compared.
  for (const RosterEntry& e : app->roster) names.push_back(e.character->GetName());
  ASSERT_TRUE(app->SaveGame("qd_levelStart.data"));

  // The campaign moves on, and other names are drawn.
  app->counters = CampaignCounters();
  app->SetLevel(9);
  app->difficulty = 0;
  GameSettings::gameSpeed = 2.0f;
  app->ClearRoster();
  app->ResetNameUse();
  // Hiring draws a name and so may mark it as used; the load has to overwrite such marks with
  // those of the save.
  Hire("Male Investigator");
  app->pendingLoad = 1;

  SetResumeSectionMaker(ResumeSection::kTeamManagement, [] {
    return static_cast<GlimmerwickFramework::GWGameSection*>(
        new CampaignTest::StandInSection("TEAM_MANAGEMENT"));
  });
  GlimmerwickFramework::GWGameSection* section = app->LoadGame("qd_levelStart.data");
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(section->name, "TEAM_MANAGEMENT");
  delete section;

  // The factor follows the difficulty; the name marks are the save's, not those the
  // roster's units drew while they were made; the removal mark is not saved.
  EXPECT_EQ(GameSettings::difficultyFactor, 0.9f);
  // FillCampaign sets the difficulty without touching the factor, so the text in saved still holds
  // 0.75. The factor the load set has been checked above and is put back so that the two texts can
  // match.
  GameSettings::difficultyFactor = 0.75f;
  // The roster part holds addresses of units, which the load makes anew, so the comparison stops
  // before it and the roster is checked field by field below.
  auto withoutRoster = [](const std::string& s) { return s.substr(0, s.find(" roster")); };
  EXPECT_EQ(withoutRoster(State()), withoutRoster(saved));
  ASSERT_EQ(app->roster.size(), 3u);
  EXPECT_EQ(app->roster[0].removeFlag, 0);
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_STREQ(app->roster[i].character->GetName(), names[i].c_str());
  }
  const RosterEntry& captain = app->roster[0];
  EXPECT_EQ(captain.maxHPBase, 30);
  EXPECT_EQ(captain.maxHPCurrent, 34);
  EXPECT_EQ(captain.strCurrent, 60);
  EXPECT_EQ(captain.skillCurrent[3], 70);
  EXPECT_EQ(captain.character->unitTypeId, 1);
  ASSERT_NE(captain.character->weapons[0], nullptr);
  EXPECT_STREQ(captain.character->weapons[0]->GetName(), "Webley Revolver");
  EXPECT_EQ(app->roster[1].character->unitTypeId, 9);
  EXPECT_EQ(app->roster[2].character->unitTypeId, 13);
  EXPECT_EQ(app->pendingLoad, 0);
  // This screen has no record waiting, so the load closes the file and clears pendingLoad by
  // itself, unlike the load of a battle.
  EXPECT_EQ(app->saveFile.image, nullptr);
  EXPECT_TRUE(GlimmerwickPlatform::GWMessageBoxLog().empty());
}

TEST_F(CampaignSaves, VersionAndDifficultyWords) {
  GameSettings::DifficultyNormal = 0.6f;
  GameSettings::DifficultyHard = 0.9f;
  SetSection("FE_FRONTEND");
  ASSERT_TRUE(app->SaveGame("lastTurn.data"));
  const std::string base = SlotBytes("lastTurn.data");
  const Layout at("FE_FRONTEND", "", 4, 3);
  // Three version words, 0x01020001, 0x00090000 and 0x01010001, are read as 0x00010201; the others
  // here, even 0, are kept as they stand. Difficulty 0 takes the normal factor and 1 the hard one,
  // while 2 and 7 are stored but leave the factor at the 0.5 set before the load.
  const struct {
    uint32_t version, difficulty;
    uint32_t versionRead;
    float factor;
  } cases[] = {
      {0x00010204, 0, 0x00010204, 0.6f}, {0x01020001, 1, 0x00010201, 0.9f}, {0x00090000, 1, 0x00010201, 0.9f},
      {0x01010001, 0, 0x00010201, 0.6f}, {0x12345678, 2, 0x12345678, 0.5f}, {0, 7, 0, 0.5f},
  };
  for (const auto& c : cases) {
    std::string bytes = base;
    PutU32At(bytes, 0, c.version);
    PutU32At(bytes, at.difficultyAt, c.difficulty);
    GameSettings::difficultyFactor = 0.5f;
    GlimmerwickFramework::GWGameSection* section = app->LoadGameFromBytes(AsBytes(bytes), "lastTurn.data");
    ASSERT_NE(section, nullptr) << std::hex << c.version;
    EXPECT_EQ(section->name, "FE_FRONTEND");
    delete section;
    EXPECT_EQ(app->saveVersionRead, c.versionRead) << std::hex << c.version;
    EXPECT_EQ(app->difficulty, c.difficulty);
    EXPECT_EQ(GameSettings::difficultyFactor, c.factor) << c.difficulty;
  }
}

TEST_F(CampaignSaves, NameListsTakeTheSavedMarksAndNeverGrowPastTheirNames) {
  app->surnames = {{"Hale", 1}, {"Crane", 0}, {"Marsh", 1}, {"Tollard", 0}};
  app->firstInitials = {{"A", 0}, {"B", 1}, {"C", 0}};
  SetSection("FE_FRONTEND");
  ASSERT_TRUE(app->SaveGame("lastTurn.data"));

  // More names loaded than the save counts: the list keeps the save's count.
  app->surnames = {{"Hale", 0}, {"Crane", 1}, {"Marsh", 0}, {"Tollard", 1}, {"Brook", 1}, {"Vane", 1}};
  // Fewer: the marks beyond the names are dropped.
  app->firstInitials = {{"A", 1}, {"B", 0}};
  delete app->LoadGame("lastTurn.data");
  std::vector<int> surnames, initials;
  for (const NameEntry& n : app->surnames) surnames.push_back(n.used);
  for (const NameEntry& n : app->firstInitials) initials.push_back(n.used);
  // The save counts four surnames, so six loaded names shrink to four with the marks 1, 0, 1, 0.
  // It holds three first-initial marks for two names: 0 and 1 are used, and the third must still
  // be read past, because the roster count follows it.
  EXPECT_EQ(surnames, (std::vector<int>{1, 0, 1, 0}));
  EXPECT_EQ(initials, (std::vector<int>{0, 1}));
}

TEST_F(CampaignSaves, ABattleSaveWaitsOpenAtTheBattlesRecord) {
  FillCampaign();
  SetSection("LEVEL", "BATTLE-RECORD");
  ASSERT_TRUE(app->SaveGame("lastObjective.data"));
  // Differs from the 6 in the save, so the refused load must leave 99 and the successful one must
  // bring back 6.
  app->counters.score = 99;
  app->pendingLoad = 1;

  // No battle to resume it in: nothing is taken, and no load stays pending.
  SetResumeSectionMaker(ResumeSection::kLevel, nullptr);
  const std::string before = State();
  EXPECT_EQ(app->LoadGame("lastObjective.data"), nullptr);
  EXPECT_EQ(State(), before);
  EXPECT_EQ(app->pendingLoad, 0);

  // A maker without captures reaches the application through App(). The checks in it run in the
  // middle of LoadGame, the one moment that shows the campaign is restored before the battle is
  // made.
  SetResumeSectionMaker(ResumeSection::kLevel, [] {
    // The battle is made once the campaign is in place and its record waits.
    EXPECT_EQ(App()->pendingLoad, 1);
    EXPECT_EQ(App()->levelId, 3u);
    return static_cast<GlimmerwickFramework::GWGameSection*>(new CampaignTest::StandInSection("LEVEL"));
  });
  GlimmerwickFramework::GWGameSection* battle = app->LoadGame("lastObjective.data");
  ASSERT_NE(battle, nullptr);
  delete battle;
  EXPECT_EQ(app->counters.score, 6u);
  // Stays set, and the file stays open, because the battle has yet to read its own record. Whoever
  // reads it has to close the file afterwards, as is done below.
  EXPECT_EQ(app->pendingLoad, 1);
  // The 13 bytes are the length of "BATTLE-RECORD": the read position stands exactly behind the
  // roster, with none of the battle's bytes consumed.
  ASSERT_EQ(app->saveFile.Remaining(), 13u);
  std::string record(13, '\0');
  app->saveFile.Read(&record[0], 13);
  EXPECT_EQ(record, "BATTLE-RECORD");
  app->CloseSaveFile();
  EXPECT_EQ(app->saveFile.image, nullptr);
}

TEST_F(CampaignSaves, DamagedSavesChangeNothingAndSaySo) {
  FillCampaign();
  SetSection("LEVEL_COMPLETE");
  ASSERT_TRUE(app->SaveGame("lastTurn.data"));
  const std::string unknownSection = SlotBytes("lastTurn.data");
  SetSection("FE_FRONTEND");
  ASSERT_TRUE(app->SaveGame("lastTurn.data"));
  const std::string base = SlotBytes("lastTurn.data");
  const Layout at("FE_FRONTEND", app->levelFile, app->surnames.size(), app->firstInitials.size());
  // Confirms that Layout agrees with the real file before its offsets are used to damage it; a
  // wrong offset would spoil other bytes than the case names.
  ASSERT_EQ(base.substr(at.rosterAt, 4), U32(3));

  // The application the damaged saves must leave alone.
  app->counters = CampaignCounters();
  app->counters.money = 500;
  app->SetLevel(7);
  app->ResetNameUse();
  app->ClearRoster();
  // Gives the roster a unit whose address goes into State(), so a load that replaced the roster
  // and then failed would be noticed.
  Hire("Female Antiquarian");
  const std::string before = State();

  auto patched = [&](size_t offset, uint32_t value) {
    std::string bytes = base;
    PutU32At(bytes, offset, value);
    return bytes;
  };
  // The large values also probe sums that overflow 32 bits. The first unit's name length stands at
  // 308 and its text at 312, so a length of 0xFFFFFFF0 would wrap round to an end at 296, inside
  // the file. The plain overruns are smaller: a count of 4 where three records follow, or a cut 56
  // bytes behind the first entry's 144 bytes of numbers.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"section name without end", patched(Layout::kSectionNameAt, 0xFFFFFF00)},
      {"level file without end", patched(at.levelFileAt, static_cast<uint32_t>(base.size()))},
      {"surname count too large", patched(at.surnamesAt, 0xFFFFFFFF)},
      {"first-initial count too large", patched(at.initialsAt, 0x40000000)},
      {"roster count too large", patched(at.rosterAt, 0x7FFFFFFF)},
      {"one roster record more than the file holds", patched(at.rosterAt, 4)},
      {"unit name without end inside the roster", patched(at.firstUnitNameAt, 0xFFFFFFF0)},
      {"cut inside the roster", base.substr(0, at.rosterAt + 4 + 200)},
      {"cut inside the last item of the roster", base.substr(0, base.size() - 1)},
      {"unknown section name", unknownSection},
  };
  for (const auto& c : cases) {
    // Set anew for each case, so the 0 expected afterwards is the refused load's own doing.
    app->pendingLoad = 1;
    GlimmerwickPlatform::GWClearMessageBoxLog();
    EXPECT_EQ(app->LoadGameFromBytes(AsBytes(c.bytes), "lastTurn.data"), nullptr) << c.what;
    // Equal text means the very same units are still in place, so the load has to read the whole
    // save before it replaces anything.
    EXPECT_EQ(State(), before) << c.what;
    EXPECT_EQ(app->pendingLoad, 0) << c.what;
    const auto& boxes = GlimmerwickPlatform::GWMessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    EXPECT_EQ(boxes[0].caption, "Warning");
    EXPECT_NE(boxes[0].text.find("\"lastTurn.data\""), std::string::npos) << boxes[0].text;
  }

  // Cut anywhere, the save is refused.
  for (size_t n = 0; n < base.size(); ++n) {
    // A FE_FRONTEND section here writes no state of its own, so the file ends with the roster and
    // even the loss of its last byte must be noticed. ASSERT stops at the first length that fails
    // instead of reporting each one.
    ASSERT_EQ(app->LoadGameFromBytes(AsBytes(base.substr(0, n)), "lastTurn.data"), nullptr) << n;
    ASSERT_EQ(State(), before) << n;
  }

  // A missing save changes nothing either, and is no damage to report.
  GlimmerwickPlatform::GWClearMessageBoxLog();
  app->pendingLoad = 1;
  EXPECT_EQ(app->LoadGame("levelStart.data"), nullptr);
  EXPECT_EQ(State(), before);
  EXPECT_EQ(app->pendingLoad, 0);
  EXPECT_TRUE(GlimmerwickPlatform::GWMessageBoxLog().empty());

  // The whole save still loads.
  GlimmerwickFramework::GWGameSection* menu = app->LoadGameFromBytes(AsBytes(base), "lastTurn.data");
  ASSERT_NE(menu, nullptr);
  delete menu;
  // The same bytes undamaged replace the one hired unit and level 7, so the refusals above were
  // due to the damage and not to the save itself.
  EXPECT_EQ(app->roster.size(), 3u);
  EXPECT_EQ(app->levelId, 3u);
}

TEST_F(CampaignSaves, AWriteThatFailsLeavesTheSlotsPreviousFile) {
  SetSection("TEAM_MANAGEMENT");
  ASSERT_TRUE(app->SaveGame("lastTurn.data"));
  const std::string good = SlotBytes("lastTurn.data");
  FillCampaign();

  // A file-size limit stands in for a full disk: the writes past it fail.
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  // Room for the old file and 16 bytes more. The new save has three roster entries of at least 144
  // bytes each, so its writing is bound to run into the limit. The hard limit stays as it was,
  // which lets the soft one be raised again without special rights.
  small.rlim_cur = good.size() + 16;
  // Going over the limit raises SIGXFSZ, which ends the process by default; with the signal
  // ignored, the write returns an error instead.
  void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked later, so that the limit and the handler are back in place
  // before any check can leave the test.
  const bool saved = app->SaveGame("lastTurn.data");
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(saved);
  EXPECT_EQ(SlotBytes("lastTurn.data"), good);
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(saves))
    files.push_back(entry.path().filename());
  // The slot's file must be alone in the folder: a failed save may not leave a partly written file
  // behind under another name.
  EXPECT_EQ(files, std::vector<std::string>{"lastTurn.data"});

  // With room again, the slot takes the new save.
  ASSERT_TRUE(app->SaveGame("lastTurn.data"));
  EXPECT_GT(SlotBytes("lastTurn.data").size(), good.size());
}
