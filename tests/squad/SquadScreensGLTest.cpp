// The squad screens in a real window, frame by frame, every click a pick of the node
// under the pointer: from the team management hub with a sample roster to the level-up
// screen (a point bought and kept), the recruit screen (a hire) and on to the
// quartermaster for the new member (a purchase), the shop for the first member, and the
// item trade (a swap), each back to the hub; and the character sheet of a battle's units.
// A picture of each screen goes to the build folder (squad_<name>.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/GWList.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "game/battle/Level.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/squad/CharacterLevelUp.h"
#include "game/squad/CharacterRecruit.h"
#include "game/squad/CharacterStats.h"
#include "game/squad/CharacterTrade.h"
#include "game/squad/QuarterMaster.h"
#include "game/squad/RecruitOffer.h"
#include "game/squad/TeamManagement.h"
#include "game/units/Character.h"
#include "game/units/ItemFactories.h"
#include "game/units/Weapon.h"
#include "tests/frontend/ScreenRun.h"

using namespace ScreenRun;

namespace {

class SquadScreens : public Screens {
 protected:
  Character* Member(const char* name) {
    Character* unit = CreateRecruit(name);
    EXPECT_NE(unit, nullptr) << name;
    if (unit) app->AddRosterEntry(RosterEntryFor(unit));
    return unit;
  }
  void SquadShot(const std::string& name) {
    const std::string path = std::string(GW_TEST_BINARY_DIR) + "/squad_" + name + ".png";
    app->shot = path;
    Run(1);
    ASSERT_TRUE(std::filesystem::exists(path));
  }
  void RightClick(const GWSprite2D* node) {
    Click(node);
    GlimmerwickFramework::GWPointerEvent e = app->pointerEvent;
    e.button = 2;
    app->SetInputEvent(e);
    app->pointerPhase = GlimmerwickFramework::GW_POINTER_CLICK;
    Run(1);
  }
  // From the hub to a screen by its button, and taking input.
  void Open(GWSprite2D* button, const char* section) {
    Click(button);
    ASSERT_TRUE(RunUntilSection(section));
    ASSERT_TRUE(RunUntilActive());
  }
  void BackToHub(GWSprite2D* back) {
    Click(back);
    ASSERT_TRUE(RunUntilSection("TEAM_MANAGEMENT"));
    ASSERT_TRUE(RunUntilActive());
  }
  // Text drawn in the layout rectangle: light pixels there.
  int Drawn(int x0, int y0, int x1, int y1) const { return Bright(x0, y0, x1, y1, 150); }
};

}  // namespace

TEST_F(SquadScreens, FromTheHubEachScreenOpensActsAndLeadsBack) {
  NEED_WINDOW();
  LoadStartTables();
  app->SetLevel(2);
  app->levelFile = "TestSquadLevel.json";
  app->counters.experience = 800;
  app->counters.money = 3000;
  app->counters.investigatorsLost = 1;
  Character* captain = Member("Captain Zuve");
  Character* sapper = Member("Sapper Dezov");
  Member("Zozo Rorud");

  Start(new TeamManagement());
  ASSERT_TRUE(RunUntilActive());

  // The level-up screen: the rifle skill picked, a point bought, the tick keeps it.
  Open(Current<TeamManagement>()->upgradeButton, "LEVEL_UP");
  auto* levelUp = Current<CharacterLevelUp>();
  SquadShot("levelup");
  EXPECT_GT(Drawn(60, 150, 470, 182), 40) << "no name";
  EXPECT_GT(Drawn(540, 60, 1000, 360), 300) << "no skills";
  const int32_t rifle = app->roster[0].skillCurrent[Character::kFirearmRifleSkill];
  Click(levelUp->skillButtons[Character::kFirearmRifleSkill]);
  Click(levelUp->plusButton);
  EXPECT_EQ(app->roster[0].skillCurrent[Character::kFirearmRifleSkill], rifle + 1);
  SquadShot("levelup_point");
  Click(levelUp->backButton);
  EXPECT_TRUE(levelUp->ConfirmBoxShown());
  SquadShot("levelup_confirm");
  const int32_t spent = levelUp->sheet.spent();
  Click(levelUp->confirmTick);
  ASSERT_TRUE(RunUntilSection("TEAM_MANAGEMENT"));
  ASSERT_TRUE(RunUntilActive());
  EXPECT_EQ(app->counters.experience, static_cast<uint32_t>(800 - spent));

  // The recruit screen: the second candidate hired, and the shop opens for it.
  Open(Current<TeamManagement>()->recruitButton, "RECRUIT");
  auto* recruit = Current<CharacterRecruit>();
  SquadShot("recruit");
  EXPECT_GT(Drawn(60, 150, 470, 182), 40) << "no name";
  Click(recruit->rightButton);
  Character* hired = recruit->offer.candidates[1];
  const uint32_t price = hired->Value;
  Click(recruit->recruitButton);
  ASSERT_TRUE(RunUntilSection("QUARTERMASTER"));
  ASSERT_TRUE(RunUntilActive());
  ASSERT_EQ(app->roster.size(), 4u);
  EXPECT_EQ(app->roster[3].character, hired);
  EXPECT_EQ(app->counters.money, 3000u - price);

  // The shop for the new member: a weapon bought into its empty second slot.
  auto* shop = Current<QuarterMaster>();
  EXPECT_EQ(shop->unit, hired);
  delete hired->weapons[1];
  hired->weapons[1] = nullptr;
  shop->ShowCharacterItems();
  SquadShot("quartermaster");
  EXPECT_GT(Drawn(720, 100, 1000, 460), 200) << "no stock";
  Click(shop->memberSlots[0][1]);
  Click(shop->shopSlots[0]);
  const uint32_t money = app->counters.money;
  const uint32_t cost = shop->counter.stock.weapons[0]->Value;
  RightClick(shop->shopSlots[0]);
  ASSERT_NE(hired->weapons[1], nullptr);
  EXPECT_EQ(hired->weapons[1]->displayName, "Lee Enfield");
  EXPECT_EQ(app->counters.money, money - cost);
  SquadShot("quartermaster_bought");
  BackToHub(shop->backButton);

  // The shop for the first member, from the hub, and back.
  Open(Current<TeamManagement>()->quartermasterButton, "QUARTERMASTER");
  EXPECT_EQ(Current<QuarterMaster>()->unit, captain);
  BackToHub(Current<QuarterMaster>()->backButton);

  // The trade: the first members' first weapons swapped; back by name to the hub.
  Open(Current<TeamManagement>()->swapButton, "CHARACTER_TRADE");
  auto* trade = Current<CharacterTrade>();
  SquadShot("trade");
  EXPECT_GT(Drawn(20, 150, 320, 182), 40) << "no first name";
  EXPECT_GT(Drawn(700, 150, 1000, 182), 40) << "no second name";
  Weapon* mine = captain->weapons[0];
  Weapon* theirs = sapper->weapons[0];
  Click(trade->weaponSlots[0][0]);
  Click(trade->weaponSlots[1][0]);
  RightClick(trade->weaponSlots[1][0]);
  EXPECT_EQ(captain->weapons[0], theirs);
  EXPECT_EQ(sapper->weapons[0], mine);
  SquadShot("trade_swapped");
  BackToHub(trade->backButton);
  EXPECT_EQ((std::vector<std::string>{"TEAM_MANAGEMENT", "LEVEL_UP", "TEAM_MANAGEMENT", "RECRUIT", "QUARTERMASTER",
                                      "TEAM_MANAGEMENT", "QUARTERMASTER", "TEAM_MANAGEMENT", "CHARACTER_TRADE",
                                      "TEAM_MANAGEMENT"}),
            sections);
}

TEST_F(SquadScreens, TheCharacterSheetOfABattlesUnits) {
  NEED_WINDOW();
  LoadStartTables();
  // The battle's own texts, as its loading reads them.
  GlimmerwickFramework::GWTextDatabase::Load(1, GlimmerwickFramework::GWTextDatabase::GetInstance(),
                                             GlimmerwickFramework::GWTextDatabase::kTableFiles[1]);
  // A battle that is only kept: its squad member, selected, and an enemy, both carrying
  // what their files give them.
  Character* soldier = CreateRecruit("Captain Zuve");
  Character* enemy = CreateCharacterByName("German Soldier");
  ASSERT_TRUE(soldier && enemy);
  auto* level = new Level();
  level->players.PushBack(soldier);
  level->enemies.PushBack(enemy);
  level->allUnits.PushBack(soldier);
  level->allUnits.PushBack(enemy);
  level->hud->selectedUnit = soldier;

  Start(new CharacterStats());
  ASSERT_TRUE(RunUntilActive());
  auto* sheet = Current<CharacterStats>();
  EXPECT_EQ(sheet->unit, soldier);
  SquadShot("stats");
  EXPECT_GT(Drawn(20, 150, 320, 182), 40) << "no name";
  EXPECT_GT(Drawn(690, 90, 1000, 360), 300) << "no skills";
  Click(sheet->armourSlots[0]);
  SquadShot("stats_armour");
  Click(sheet->rightArrow);
  EXPECT_EQ(sheet->unit, enemy);
  SquadShot("stats_enemy");
  // The game ends on the sheet: the battle goes with it (LeakSanitizer would say otherwise).
}
