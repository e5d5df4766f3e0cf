// The team management hub and the squad screens' frame, made and loaded over the sample
// data without a window: the resume files the hub deletes and the level-start save it
// writes once it has appeared (and that resumes on a hub again), the squad it restores,
// its music kept across the squad screens, recruiting by the level file, the confirm box,
// the help overlay's gate, and the way back to a squad screen by name.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/framework/GWAudio.h"
#include "engine/framework/GWJson.h"
#include "engine/framework/GWSound.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "game/battle/Level.h"
#include "game/frontend/FrontEnd.h"
#include "game/frontend/LoadingScreen.h"
#include "game/shell/CampaignSave.h"
#include "game/shell/SaveFiles.h"
#include "game/squad/SquadScreen.h"
#include "game/squad/TeamManagement.h"
#include "game/units/Character.h"
#include "tests/frontend/MenuFixture.h"

using namespace Vulmoth;
using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWGameSection;

namespace {

// Drives the hub by hand: a test makes it, calls Load, and reads the outcome from its fields, the
// application object and the files in the save folder. Entered goes further, making the hub the
// application's current section and sending the end of its appear animation, after which it is
// active. Choose and PressHelp stand for the player's clicks, and OnAnimationNotify for the end of
// a fade. The application is shared state: its currentSection can point at a hub that the test
// owns, so Leave clears that pointer before it destroys the hub. The last two tests check the
// screen lookup by name and the marker placement without loading a hub.
class Hub : public MenuFixture {
 protected:
  // Puts a new unit of the given type on the roster under its own name. The roster entry refers to
  // this same unit, so stats set through the returned pointer are what the hub sees. An unknown
  // type is recorded as a failure and gives null, which callers assert on.
  Character* Hire(const char* typeName, const char* name) {
    Character* unit = CreateCharacterByName(typeName);
    EXPECT_NE(unit, nullptr) << typeName;
    if (!unit) return nullptr;
    unit->SetTypeName(name);
    app->AddRosterEntry(RosterEntryFor(unit));
    return unit;
  }
  // One byte is enough here because the deletion tests only ask whether the file exists; it is no
  // loadable save.
  void Touch(uint32_t campaign, uint32_t slot) const {
    std::ofstream(saves + "/" + SaveFileName(campaign, slot)) << "x";
  }
  bool Exists(uint32_t campaign, uint32_t slot) const {
    return std::filesystem::exists(saves + "/" + SaveFileName(campaign, slot));
  }
  // Read in binary so that the bytes compare exactly. A file that cannot be opened gives an empty
  // string.
  std::string Bytes(const std::string& name) const {
    std::ifstream in(saves + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The hub loaded and faded in, as the switch and its first frames leave it.
  std::unique_ptr<TeamManagement> Entered() {
    auto hub = std::make_unique<TeamManagement>();
    // The fixture's section is deleted and its pointer cleared before Begin and Load run. A hub
    // from an earlier call must have gone through Leave first, or this would delete an object its
    // unique_ptr still owns.
    delete app->currentSection;
    app->currentSection = nullptr;
    hub->Begin(0);
    hub->Load();
    app->currentSection = hub.get();
    hub->OnAnimationNotify(0, 500, 3, hub->appearAnimation);
    return hub;
  }
  void Leave(std::unique_ptr<TeamManagement>& hub) {
    if (app->currentSection == hub.get()) app->currentSection = nullptr;
    hub.reset();
  }
  void TearDown() override {
    if (app->currentSection && dynamic_cast<TeamManagement*>(app->currentSection))
      app->currentSection = nullptr;
    MenuFixture::TearDown();
  }
  // Looks at the node's own flag only. A null node counts as not shown, so a check that something
  // is hidden also passes when the node is missing; asserting the pointer first tells the two
  // apart.
  static bool Shown(const GWNode* n) { return n && !(n->nodeFlags & GW_NODE_HIDDEN); }
  static bool Pickable(const GWEntity* e) { return e && (e->entityFlags & GW_ENTITY_PICKABLE); }
};

// A parse failure is recorded without ending the test, and whatever value the parser left is
// returned.
Json::Value Parse(const char* text) {
  Json::Value v;
  EXPECT_TRUE(GlimmerwickFramework::GWJson::Parse(text, text + std::strlen(text), v));
  return v;
}

}  // namespace

TEST_F(Hub, EnteringItDeletesTheBattlesResumeFilesAndRestoresTheSquad) {
  // Every slot is filled for two campaigns, so the checks cover both what is deleted and what has
  // to stay.
  for (uint32_t campaign : {0u, 1u})
    for (uint32_t slot = 0; slot < kSaveSlotCount; ++slot) Touch(campaign, slot);
  app->campaign = 1;
  Character* a = Hire("Captain Zuve", "Zuve");
  Character* b = Hire("Female Investigator", "Ada Crane");
  ASSERT_TRUE(a && b);
  // Hit points, sanity and action points all start low, so each check below can pass only if Load
  // restored that value.
  a->HP = a->MinHP + 1;
  a->SAN = 0;
  Character::SetAP(a, 0, false);
  // Chosen numbers for the second unit: hit points go from 3 to the maximum of 40, and sanity goes
  // from 5 to 5 * 14 = 70.
  b->MaxHP = 40;
  b->POW = 14;
  b->HP = 3;
  b->SAN = 5;

  TeamManagement hub;
  EXPECT_EQ(hub.name, "TEAM_MANAGEMENT");
  hub.Load();
  EXPECT_FALSE(Exists(1, kSaveLastObjective));
  EXPECT_FALSE(Exists(1, kSaveLastTurn));
  EXPECT_FALSE(Exists(1, kSaveLevelStart));
  EXPECT_TRUE(Exists(1, kSavePrevLastTurn)) << "the previous turn stays";
  for (uint32_t slot = 0; slot < kSaveSlotCount; ++slot) EXPECT_TRUE(Exists(0, slot)) << "not the campaign's";
  for (Character* u : {a, b}) {
    SCOPED_TRACE(u->GetName());
    EXPECT_EQ(u->HP, u->MaxHP);
    EXPECT_EQ(Character::GetAP(u), Character::GetMaxAP(u));
    // Sanity is compared as a byte; a POW of 51 gives 255, the largest product that fits.
    EXPECT_EQ(u->SAN, static_cast<uint8_t>(5 * u->POW));
  }
  EXPECT_EQ(b->HP, 40);
  EXPECT_EQ(b->SAN, 70);
  // Load alone does not make the hub active; that takes the appear animation's notification, which
  // this test never sends.
  EXPECT_FALSE(hub.IsActive());
  EXPECT_FALSE(Shown(hub.helpOverlay));
  EXPECT_FALSE(hub.ConfirmBoxShown());
}

TEST_F(Hub, NodesTextsAndColours) {
  TeamManagement hub;
  hub.Load();
  const struct {
    GWSprite2D* button;
    uint8_t green;
    const char* text;  // null: a picture
  } buttons[] = {
      {hub.helpButton, 40, nullptr},
      {hub.confirmTick, 36, nullptr},
      {hub.confirmCross, 38, nullptr},
      {hub.continueButton, 32, nullptr},
      {hub.backButton, 34, nullptr},
      {hub.recruitButton, 10, "Recruiting Sergeant"},
      {hub.upgradeButton, 0, "Investigator Training"},
      {hub.quartermasterButton, 30, "Quartermaster"},
      {hub.swapButton, 20, "Swap Items"},
  };
  for (const auto& b : buttons) {
    ASSERT_NE(b.button, nullptr);
    SCOPED_TRACE(b.button->GetName());
    // The buttons share red 255 and blue 0, so green alone tells them apart when picking.
    EXPECT_EQ(b.button->pickColour[0], 255);
    EXPECT_EQ(b.button->pickColour[1], b.green);
    EXPECT_EQ(b.button->pickColour[2], 0);
    if (b.text) {
      EXPECT_STREQ(TextOf(dynamic_cast<GWTextPanel2D*>(b.button)), b.text);
    }
  }
  const struct {
    const char* panel;
    const char* start;
  } texts[] = {
      {"team_manage_text", "Team Management"},     {"are_you_sure_text", "Are you sure?"},
      {"HELP_CM_SWAP_ITEMS", "Swap Items:"},       {"HELP_CM_RECRUITING_SERGEANT", "Recruiting Sergeant:"},
      {"HELP_CM_QUARTERMASTER", "Quartermaster:"}, {"HELP_CM_CHARACTER_UPGRADE", "Investigator Training:"}};
  // rfind with start position 0 can match only at the beginning, so this is a prefix test and the
  // rest of each help text is free to change.
  for (const auto& t : texts)
    EXPECT_EQ(std::string(TextOf(dynamic_cast<GWTextPanel2D*>(Node(hub, t.panel)))).rfind(t.start, 0), 0u)
        << t.panel;
  float colour[4];
  ASSERT_NE(hub.normalText, nullptr);
  hub.normalText->GetDiffuseColour(colour);
  EXPECT_FLOAT_EQ(colour[0], 1.0f);
  ASSERT_NE(hub.disabledText, nullptr);
  hub.disabledText->GetDiffuseColour(colour);
  // Disabled text is dimmed to half brightness but keeps full alpha.
  EXPECT_FLOAT_EQ(colour[0], 0.5f);
  EXPECT_FLOAT_EQ(colour[3], 1.0f);
}

TEST_F(Hub, TheLevelStartSaveIsWrittenWhenItHasAppearedAndResumesOnAHub) {
  app->SetLevel(5);
  app->counters.money = 1234;
  Character* a = Hire("Captain Zuve", "Zuve");
  ASSERT_NE(a, nullptr);
  // Lowered on purpose: the file must later give back full hit points, which proves that the squad
  // is restored before the save is written.
  a->HP = a->MinHP + 1;
  auto hub = std::make_unique<TeamManagement>();
  hub->Begin(0);
  hub->Load();
  app->currentSection = hub.get();
  EXPECT_FALSE(Exists(0, kSaveLevelStart)) << "not before the hub has faded in";
  hub->OnAnimationNotify(0, 500, 3, hub->appearAnimation);
  EXPECT_TRUE(hub->IsActive());
  ASSERT_TRUE(Exists(0, kSaveLevelStart));
  // After the 4-byte version comes a 4-byte little-endian length, 16, for the 15 letters of the
  // name and its closing zero. That makes 20 bytes, and the expected string needs its length
  // spelled out because it contains zeros.
  const std::string save = Bytes("levelStart.data");
  // The version, then the section name the load resumes on.
  EXPECT_EQ(save.substr(4, 4 + 16), std::string("\x10\0\0\0TEAM_MANAGEMENT\0", 20));
  Leave(hub);

  // The campaign comes back on a new hub with the squad as it was when the hub appeared.
  app->ClearRoster();
  // Money and level are reset to other values, so the 1234 and the 5 checked below can only come
  // from the file.
  app->counters = CampaignCounters();
  app->SetLevel(1);
  GWGameSection* resumed = app->LoadGame("levelStart.data");
  ASSERT_NE(dynamic_cast<TeamManagement*>(resumed), nullptr);
  EXPECT_EQ(app->levelId, 5u);
  EXPECT_EQ(app->counters.money, 1234u);
  ASSERT_EQ(app->roster.size(), 1u);
  EXPECT_STREQ(app->roster[0].character->GetName(), "Zuve");
  EXPECT_EQ(app->roster[0].character->HP, app->roster[0].character->MaxHP) << "saved after the rest";
  EXPECT_EQ(app->pendingLoad, 0);
  // The section LoadGame returns belongs to the test here, so it is deleted by hand.
  delete resumed;
}

TEST_F(Hub, TheMusicGoesOnAcrossTheSquadScreensAndGoesOnlyWithTheHub) {
  GlimmerwickFramework::GWAudio* audio = GlimmerwickFramework::GWAudio::GetInstance();
  GlimmerwickFramework::GWSound* first = nullptr;
  {
    TeamManagement hub;
    hub.Load();
    first = hub.music;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(audio->FindSound("Briefing_Music.flac"), first);
  }  // left for a squad screen: the music is not released
  TeamManagement again;
  again.Load();
  // The same pointer means the second hub picked up the sound that the first one left in the audio
  // system.
  EXPECT_EQ(again.music, first) << "found playing, not started again";
  // Continue and back release it once the leaving fade has ended.
  again.OnAnimationNotify(0, 500, 3, again.appearAnimation);
  // Back only opens the confirm box. The tick then sets releaseMusic, and the sound itself goes
  // when the leave animation reports its end.
  again.Choose(again.backButton);
  again.Choose(again.confirmTick);
  EXPECT_EQ(again.releaseMusic, 1);
  again.OnAnimationNotify(0, 500, 3, again.leaveAnimation);
  EXPECT_EQ(again.music, nullptr);
  EXPECT_EQ(audio->FindSound("Briefing_Music.flac"), nullptr);
}

TEST_F(Hub, RecruitingFollowsTheLevelFileTheRosterAndTheLosses) {
  // The two answers are independent. The roster is full once it reaches Total Recruit, and
  // recruits are offered when somebody was lost and Recruit Count is above 0; the second row, 6 of
  // 6 with one lost, is therefore both full and offered. With a total of 0 even an empty roster is
  // full, as in the fifth row. The last row shows that both keys are also found inside a nested
  // object.
  const struct {
    const char* level;
    size_t roster;
    uint32_t lost;
    bool full, offered;
  } cases[] = {
      {R"({"Total Recruit": 6, "Recruit Count": 2})", 4, 1, false, true},
      {R"({"Total Recruit": 6, "Recruit Count": 2})", 6, 1, true, true},
      {R"({"Total Recruit": 6, "Recruit Count": 2})", 4, 0, false, false},  // nobody lost
      {R"({"Total Recruit": 6, "Recruit Count": 0})", 4, 3, false, false},
      // Missing or non-numeric values count as 0.
      {R"({"Recruit Count": 2})", 0, 1, true, true},
      {R"({"Total Recruit": "six", "Recruit Count": {"n": 2}})", 2, 1, true, false},
      {R"({"Mission": {"Total Recruit": 5, "Recruit Count": 1}})", 3, 1, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    const TeamManagement::Recruiting r = TeamManagement::RecruitingFor(Parse(c.level), c.roster, c.lost);
    EXPECT_EQ(r.rosterFull, c.full);
    EXPECT_EQ(r.offered, c.offered);
  }
  // Until the recruit screen is built its button is covered and cannot be picked.
  TeamManagement hub;
  hub.Load();
  EXPECT_TRUE(Shown(hub.recruitCover));
  EXPECT_FALSE(Pickable(hub.recruitButton));
}

TEST_F(Hub, ContinueAndBackAskFirstAndTheCrossTakesTheQuestionBack) {
  app->SetLevel(3);
  auto hub = Entered();
  ASSERT_TRUE(hub->IsActive());
  EXPECT_FALSE(hub->Choose(hub->confirmTick)) << "the box's buttons count only while it is shown";

  ASSERT_TRUE(hub->Choose(hub->continueButton));
  EXPECT_TRUE(hub->ConfirmBoxShown());
  EXPECT_EQ(hub->confirmMode, TeamManagement::kConfirmContinue);
  EXPECT_FALSE(hub->Choose(hub->backButton)) << "only the tick and the cross while it is shown";
  ASSERT_TRUE(hub->Choose(hub->confirmCross));
  EXPECT_FALSE(hub->ConfirmBoxShown());
  // The cross leaves no trace: no section is chosen, the level stays at 3 and the hub still takes
  // input.
  EXPECT_EQ(hub->nextSection, nullptr);
  EXPECT_EQ(app->levelId, 3u);
  EXPECT_TRUE(hub->IsActive());

  ASSERT_TRUE(hub->Choose(hub->backButton));
  EXPECT_EQ(hub->confirmMode, TeamManagement::kConfirmBack);
  ASSERT_TRUE(hub->Choose(hub->confirmTick));
  // Going back leaves the level number alone; only continuing raises it.
  EXPECT_NE(dynamic_cast<FrontEnd*>(hub->nextSection), nullptr);
  EXPECT_FALSE(hub->IsActive());
  EXPECT_EQ(app->levelId, 3u);
  Leave(hub);

  // The first hub is already leaving and no longer active, so continuing is tried on a fresh one.
  hub = Entered();
  hub->Choose(hub->continueButton);
  ASSERT_TRUE(hub->Choose(hub->confirmTick));
  EXPECT_EQ(app->levelId, 4u) << "the next level is set before the loading screen starts";
  auto* loading = dynamic_cast<LoadingScreen*>(hub->nextSection);
  ASSERT_NE(loading, nullptr);
  EXPECT_STREQ(loading->saveName, "");
  // Continuing chains two sections: the loading screen comes next and carries the battle, already
  // numbered 4, as its own next section.
  auto* battle = dynamic_cast<Level*>(loading->nextSection);
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->levelNumber, 4u);
  EXPECT_EQ(hub->releaseMusic, 1);
  EXPECT_EQ(hub->deleteOnLeave, 1);
  // The leaving fade's end hands the loading screen over, deleting the hub.
  GWGameSection* next = hub->nextSection;
  hub->OnAnimationNotify(0, 500, 3, hub->leaveAnimation);
  EXPECT_EQ(app->currentSection, next);
  EXPECT_TRUE(app->deleteOld);
  // The switch is undone by hand. The hub still belongs to its unique_ptr and the loading screen
  // to this test, so the application must keep no pointer to either and no pending switch.
  app->currentSection = nullptr;
  app->previousSection = nullptr;
  app->switchPending = 0;
  delete next;
}

TEST_F(Hub, WhileTheHelpIsShownNothingElseWorks) {
  // Two members are needed, since with one the swap button is refused anyway and would prove
  // nothing about the help.
  Hire("Captain Zuve", "Zuve");
  Hire("Female Investigator", "Ada Crane");
  auto hub = Entered();
  hub->PressHelp();
  EXPECT_TRUE(hub->HelpShown());
  EXPECT_TRUE(Shown(Node(*hub, "HELP_CM_SWAP_ITEMS")));
  // The cast gives the braced list a single element type, without which it could not be deduced.
  for (GWSprite2D* b : {hub->continueButton, hub->backButton, static_cast<GWSprite2D*>(hub->swapButton)})
    EXPECT_FALSE(hub->Choose(b));
  EXPECT_FALSE(hub->ConfirmBoxShown());
  hub->PressHelp();
  EXPECT_FALSE(hub->HelpShown());
  EXPECT_FALSE(Shown(Node(*hub, "HELP_CM_SWAP_ITEMS")));
  EXPECT_TRUE(hub->Choose(hub->continueButton));
}

TEST_F(Hub, TheSwapButtonIsCoveredUntilASecondMemberExists) {
  TeamManagement hub;
  hub.Load();
  ASSERT_NE(hub.swapCover, nullptr);
  Hire("Captain Zuve", "Zuve");
  // The roster changed after Load, so the cover is brought up to date by hand.
  hub.UpdateSwapCover();
  EXPECT_TRUE(Shown(hub.swapCover));
  EXPECT_FALSE(hub.Choose(hub.swapButton));
  Hire("Female Investigator", "Ada Crane");
  hub.UpdateSwapCover();
  EXPECT_FALSE(Shown(hub.swapCover));
  // Choose accepts this on a hub that was only loaded, so it does not depend on the appear
  // notification.
  EXPECT_TRUE(hub.Choose(hub.swapButton));
  ASSERT_NE(hub.nextSection, nullptr);
  EXPECT_EQ(hub.nextSection->name, "CHARACTER_TRADE");
}

TEST_F(Hub, TheWayBackToASquadScreenGoesByTheScreenItCameFrom) {
  const struct {
    const char* previous;
    const char* screen;
    bool box;
  } cases[] = {{"TEAM_MANAGEMENT", "TEAM_MANAGEMENT", false},
               {"LEVEL_UP", "LEVEL_UP", false},
               {"RECRUIT", "RECRUIT", false},
               {"QUARTERMASTER", "QUARTERMASTER", false},
               {"CHARACTER_TRADE", "CHARACTER_TRADE", false},
               {"FE_FRONTEND", "TEAM_MANAGEMENT", true},
               {"", "TEAM_MANAGEMENT", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.previous);
    // Cleared for each case, so the count below covers this call alone.
    GlimmerwickPlatform::GWClearMessageBoxLog();
    app->previousSectionName = c.previous;
    // The arguments do not pick the screen: they stay the same in every case while
    // previousSectionName decides. They appear only in the message box, joined by a comma, when
    // that name is no squad screen and the hub is used instead.
    std::unique_ptr<GWGameSection> back(CreateSquadScreenByName("CharacterLevelUp", 888));
    ASSERT_NE(back, nullptr) << "always a screen to go to";
    EXPECT_EQ(back->name, c.screen);
    const auto& boxes = GlimmerwickPlatform::GWMessageBoxLog();
    EXPECT_EQ(boxes.size(), c.box ? 1u : 0u);
    // The size check above does not stop the test, so the empty test guards the indexing.
    if (c.box && !boxes.empty()) {
      EXPECT_EQ(boxes[0].text, "CharacterLevelUp,888");
      EXPECT_EQ(boxes[0].caption, "");
    }
  }
}

namespace {
// The frame's marker placement, reached from outside a screen.
struct MarkerProbe : SquadScreen {
  using SquadScreen::MarkButton;
};
}  // namespace

TEST(SquadMarkers, TheMarkerMovesOntoTheButtonAndKeepsItsDepth) {
  GWSprite2D marker, other, button;
  // The y coordinate is the depth. The marker must take x and z from the button but keep its own
  // 150 rather than the button's 100.
  GWNode::SetPosition(&marker, 10.0f, 150.0f, -20.0f);
  GWNode::SetPosition(&button, 4000.0f, 100.0f, -2500.0f);
  button.UpdateWorldTransform(nullptr);
  // Starts hidden so that the check after the call shows MarkButton revealing it.
  marker.nodeFlags |= GW_NODE_HIDDEN;
  MarkerProbe::MarkButton(&marker, &other, &button);
  EXPECT_FALSE(marker.nodeFlags & GW_NODE_HIDDEN);
  EXPECT_TRUE(other.nodeFlags & GW_NODE_HIDDEN);
  const GWVector3 at = marker.GetLocalMatrix().GetTranslation();
  EXPECT_FLOAT_EQ(at.x, 4000.0f);
  EXPECT_FLOAT_EQ(at.y, 150.0f);
  EXPECT_FLOAT_EQ(at.z, -2500.0f);
}
