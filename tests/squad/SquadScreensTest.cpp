// The squad screens loaded over the sample data without a window, clicked through their
// pick passes with prepared pick colours: the level-up sheet with its confirm box, the
// recruit screen's hire, the quartermaster's deals, the trade between missions and in
// battle, and the character sheet of a battle's units; what each shows and where each
// leads.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <tuple>

#include "engine/gfx/GWBone.h"
#include "game/squad/CharacterLevelUp.h"
#include "game/squad/CharacterRecruit.h"
#include "game/squad/CharacterStats.h"
#include "game/squad/CharacterTrade.h"
#include "game/squad/ItemSheets.h"
#include "game/squad/QuarterMaster.h"
#include "game/squad/RecruitOffer.h"
#include "game/squad/TeamManagement.h"
#include "game/units/Armour.h"
#include "game/units/Equipment.h"
#include "game/units/ItemFactories.h"
#include "tests/battle/HUDFixtures.h"

using namespace Vulmoth;
using namespace GlimmerwickGfx;

namespace {

class Screens : public HUDTest::HUDBattle {
 protected:
  // Between missions no battle is current.
  void SetUp() override {
    HUDBattle::SetUp();
    if (BetweenMissions()) {
      delete level;
      level = nullptr;
      hud = nullptr;
    }
    app->levelFile = "TestSquadLevel.json";
    app->counters.experience = 1000;
    app->counters.money = 5000;
  }
  virtual bool BetweenMissions() const { return true; }

  // The screen as the section switch and its appearance leave it: loaded and active.
  template <class Screen>
  std::unique_ptr<Screen> Open(Screen* screen) {
    screen->Begin(0);
    screen->Load();
    screen->OnEnter(0);
    screen->OnAnimationNotify(0, 500, 3, screen->appearAnimation);
    return std::unique_ptr<Screen>(screen);
  }
  // A click whose pick pass finds exactly that node's colour.
  bool Press(GlimmerwickFramework::GWGameSection& screen, const GWEntity* node) {
    EXPECT_NE(node, nullptr);
    gl.picked.clear();
    if (node) gl.picked.push_back({node->pickColour[0], node->pickColour[1], node->pickColour[2]});
    return ClickWith(screen, 1);
  }
  bool PressColour(GlimmerwickFramework::GWGameSection& screen, uint8_t r, uint8_t g, uint8_t b) {
    gl.picked = {{r, g, b}};
    return ClickWith(screen, 1);
  }
  bool RightClick(GlimmerwickFramework::GWGameSection& screen) {
    gl.picked.clear();
    return ClickWith(screen, 2);
  }
  bool ClickWith(GlimmerwickFramework::GWGameSection& screen, uint32_t button) {
    app->pointerPhase = GlimmerwickFramework::GW_POINTER_CLICK;
    app->pointerEvent.button = button;
    return screen.Update();
  }
  Character* Member(const char* name) {
    Character* unit = CreateRecruit(name);
    EXPECT_NE(unit, nullptr) << name;
    if (unit) app->AddRosterEntry(RosterEntryFor(unit));
    return unit;
  }
  static GWTextPanel2D* Panel(MenuScreen& s, const char* name) {
    return dynamic_cast<GWTextPanel2D*>(s.loader.FindAsset(GW_TYPE_TEXT_PANEL_2D, name));
  }
  static std::string Shows(MenuScreen& s, const char* name) { return TextOf(Panel(s, name)); }
  static bool Shown(const GWNode* n) { return n && !(n->nodeFlags & GW_NODE_HIDDEN); }
};

}  // namespace

TEST_F(Screens, LevelUpBuysIntoTheRosterAndAsksBeforeItCharges) {
  Member("Captain Zuve");
  Member("Sapper Dezov");
  RosterEntry& first = app->roster[0];
  auto screen = Open(new CharacterLevelUp());
  CharacterLevelUp& s = *screen;

  // No button shares its pick colour with another: the confirm box's tick and cross
  // differ from the HP and DEX buttons.
  std::set<std::tuple<int, int, int>> colours;
  std::vector<GWSprite2D*> buttons = {s.plusButton, s.minusButton, s.backButton, s.leftButton, s.rightButton,
                                      s.confirmTick, s.confirmCross, s.helpButton};
  buttons.insert(buttons.end(), std::begin(s.statButtons), std::end(s.statButtons));
  buttons.insert(buttons.end(), std::begin(s.skillButtons), std::end(s.skillButtons));
  for (GWSprite2D* b : buttons) {
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(colours.insert({b->pickColour[0], b->pickColour[1], b->pickColour[2]}).second);
  }

  // At entry: the first member, nothing picked, the left arrow and plus covered.
  s.Render();
  EXPECT_EQ(Shows(s, "name_txt_char_lev"), first.character->GetName());
  EXPECT_EQ(Shows(s, "XP_text"), Text(0x10000) + " ( - )");
  EXPECT_EQ(Shows(s, "XP_numbers_text"), "1000");
  EXPECT_TRUE(Shown(s.plusCover));
  EXPECT_TRUE(Shown(s.leftCover));
  EXPECT_FALSE(Shown(s.rightCover));

  // POW picked and raised: the entry and the sanity shown follow at once.
  const int32_t pow = first.powCurrent;
  EXPECT_TRUE(Press(s, s.statButtons[3]));
  EXPECT_TRUE(Shown(s.statMarker));
  EXPECT_FALSE(Shown(s.skillMarker));
  s.Render();
  EXPECT_FALSE(Shown(s.plusCover));
  EXPECT_TRUE(Press(s, s.plusButton));
  EXPECT_EQ(first.powCurrent, pow + 1);
  EXPECT_EQ(first.powBase, pow);
  EXPECT_EQ(Shows(s, "POW_numbers_char_lev"), std::to_string(pow + 1));
  EXPECT_EQ(Shows(s, "SAN_numbers_char_lev"), std::to_string(static_cast<uint8_t>(5 * (pow + 1))));
  const int32_t spent = s.sheet.spent();
  EXPECT_GT(spent, 0);
  EXPECT_EQ(Shows(s, "XP_numbers_text01"), std::to_string(spent));
  s.Render();
  EXPECT_EQ(Shows(s, "XP_numbers_text"), std::to_string(1000 - spent));
  EXPECT_EQ(app->counters.experience, 1000u) << "the pool waits for the confirmation";

  // The next member: nothing picked, so plus does nothing; the arrows' covers follow.
  EXPECT_TRUE(Press(s, s.rightButton));
  EXPECT_EQ(s.selectedIndex, 1);
  EXPECT_FALSE(Shown(s.statMarker));
  EXPECT_FALSE(Shown(s.leftCover));
  EXPECT_TRUE(Shown(s.rightCover));
  const RosterEntry before = app->roster[1];
  EXPECT_TRUE(Press(s, s.plusButton));
  EXPECT_EQ(app->roster[1].maxHPCurrent, before.maxHPCurrent);
  EXPECT_EQ(s.sheet.spent(), spent);

  // The help overlay keeps every other click from acting; its button hides it again.
  EXPECT_TRUE(Press(s, s.helpButton));
  EXPECT_TRUE(s.HelpShown());
  EXPECT_FALSE(Press(s, s.backButton));
  EXPECT_FALSE(s.ConfirmBoxShown());
  EXPECT_TRUE(Press(s, s.helpButton));

  // Back asks first; while the box is shown the HP button's colour is no answer.
  EXPECT_TRUE(Press(s, s.backButton));
  EXPECT_TRUE(s.ConfirmBoxShown());
  EXPECT_FALSE(PressColour(s, 255, CharacterLevelUp::kHPGreen, 0));
  EXPECT_FALSE(PressColour(s, 255, CharacterLevelUp::kDEXGreen, 0));
  EXPECT_TRUE(s.ConfirmBoxShown());
  EXPECT_EQ(s.nextSection, nullptr);
  EXPECT_TRUE(Press(s, s.confirmCross));
  EXPECT_FALSE(s.ConfirmBoxShown());
  EXPECT_TRUE(Press(s, s.backButton));
  app->previousSectionName = "TEAM_MANAGEMENT";
  EXPECT_TRUE(Press(s, s.confirmTick));
  EXPECT_EQ(app->counters.experience, static_cast<uint32_t>(1000 - spent));
  EXPECT_EQ(app->counters.experienceBeforeMission, 1000u);
  ASSERT_NE(s.nextSection, nullptr);
  EXPECT_EQ(s.nextSection->name, "TEAM_MANAGEMENT");
  EXPECT_FALSE(Press(s, s.minusButton)) << "leaving takes no more clicks";

  // Closing the sheet gives the member whose POW rose the sanity of its new POW.
  screen.reset();
  EXPECT_EQ(first.sanCurrent, static_cast<uint8_t>(5 * (pow + 1)));
  EXPECT_EQ(app->roster[1].sanCurrent, app->roster[1].sanBase);
}

TEST_F(Screens, LevelUpWithAnEmptyRosterOffersNothing) {
  auto screen = Open(new CharacterLevelUp());
  CharacterLevelUp& s = *screen;
  EXPECT_EQ(Shows(s, "name_txt_char_lev"), "");
  EXPECT_TRUE(Shown(s.leftCover));
  EXPECT_TRUE(Shown(s.rightCover));
  for (GWSprite2D* b : {s.statButtons[0], s.skillButtons[4], s.plusButton, s.minusButton, s.rightButton, s.leftButton})
    Press(s, b);
  EXPECT_FALSE(s.sheet.Picked());
  EXPECT_EQ(s.sheet.spent(), 0);
  EXPECT_FALSE(Shown(s.statMarker));
}

TEST_F(Screens, RecruitingHiresTheCandidateShownAndOpensTheShopForIt) {
  Member("Captain Zuve");
  auto screen = Open(new CharacterRecruit());
  CharacterRecruit& s = *screen;
  ASSERT_EQ(s.offer.candidates.size(), 3u);
  EXPECT_TRUE(Shown(s.leftCover));
  EXPECT_FALSE(Shown(s.rightCover));
  EXPECT_FALSE(Shown(s.recruitCover));
  Character* shown = s.offer.candidates[0];
  EXPECT_EQ(Shows(s, "name_txt_char_lev"), shown->GetName());
  EXPECT_EQ(Shows(s, "cost_numbers_text"), "$" + std::to_string(shown->Value));
  EXPECT_EQ(Shows(s, "total_money_text"), "$5000");
  int32_t lo = 0, hi = 0;
  Character::GetMeleeDamageBonus(shown, lo, hi);
  EXPECT_EQ(Shows(s, "melee_damage_numbers_char_lev"), std::to_string(lo) + "/" + std::to_string(hi));

  // To the last candidate and one back.
  Press(s, s.rightButton);
  Press(s, s.rightButton);
  EXPECT_EQ(s.current, 2);
  EXPECT_TRUE(Shown(s.rightCover));
  EXPECT_FALSE(Shown(s.leftCover));
  Press(s, s.leftButton);
  EXPECT_EQ(s.current, 1);
  EXPECT_FALSE(Shown(s.rightCover));

  // The help overlay does not stop the other buttons here.
  Press(s, s.helpButton);
  EXPECT_TRUE(s.HelpShown());
  Character* hired = s.offer.candidates[1];
  EXPECT_TRUE(Press(s, s.recruitButton));
  ASSERT_EQ(app->roster.size(), 2u);
  EXPECT_EQ(app->roster[1].character, hired);
  EXPECT_EQ(app->counters.money, 5000u - hired->Value);
  auto* shop = dynamic_cast<QuarterMaster*>(s.nextSection);
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->rosterIndex, 1);
}

TEST_F(Screens, RecruitingRefusesWithoutMoneyOrRoom) {
  for (const char* name : {"Captain Zuve", "Sapper Dezov", "Zozo Rorud", "Dede Reri", "Zidodod Dodov"}) Member(name);
  app->counters.money = 0;
  {
    auto screen = Open(new CharacterRecruit());
    EXPECT_FALSE(Shown(screen->recruitCover));
    Press(*screen, screen->recruitButton);
    EXPECT_EQ(app->roster.size(), 5u);
    EXPECT_EQ(screen->nextSection, nullptr);
  }
  // A sixth member fills the roster, which is at the level's total too: covered.
  Member("Professor Daruvezizo");
  app->counters.money = 100000;
  auto screen = Open(new CharacterRecruit());
  EXPECT_TRUE(Shown(screen->recruitCover));
  EXPECT_EQ(app->roster.size(), 6u);
}

TEST_F(Screens, TheShopBuysSellsAndShowsOnlyTheCategoryOnShow) {
  Character* captain = Member("Captain Zuve");
  delete captain->weapons[1];
  captain->weapons[1] = nullptr;
  auto screen = Open(new QuarterMaster(0));
  QuarterMaster& s = *screen;
  EXPECT_EQ(Shows(s, "char_nameB_text_swap01"), Text(0x20057));
  EXPECT_EQ(Shows(s, "slot01_price_text"), "$" + std::to_string(s.counter.stock.weapons[0]->Value));
  EXPECT_EQ(Shows(s, "cash_text_char_swap"), "$5000");
  EXPECT_TRUE(Shown(s.categoryLeftCover));
  EXPECT_TRUE(Shown(s.memberLeftCover));
  EXPECT_TRUE(Shown(s.memberRightCover));
  EXPECT_FALSE(Shown(s.memberSlotCovers[0][1]));
  EXPECT_TRUE(Shown(s.memberSlotCovers[1][0]));

  // A purchase into the empty second weapon slot; the shop slot is filled again at once.
  Weapon* offered = s.counter.stock.weapons[0];
  const uint32_t price = offered->Value;
  EXPECT_TRUE(Press(s, s.memberSlots[0][1]));
  EXPECT_TRUE(Press(s, s.shopSlots[0]));
  EXPECT_TRUE(Shown(s.shopMarker));
  EXPECT_EQ(Shows(s, "trade_statbox_name"), Text(static_cast<uint32_t>(offered->nameTextId)));
  EXPECT_TRUE(RightClick(s));
  EXPECT_EQ(captain->weapons[1], offered);
  EXPECT_EQ(app->counters.money, 5000u - price);
  EXPECT_NE(s.counter.stock.weapons[0], nullptr);
  EXPECT_EQ(Shows(s, "weapon02A_price_text"), "$" + std::to_string(price / 2));
  EXPECT_FALSE(Shown(s.shopMarker));

  // A weapon slot chosen, then the armour on show: nothing is traded for the weapon.
  Press(s, s.memberSlots[0][1]);
  Press(s, s.categoryRight);
  Press(s, s.categoryRight);
  EXPECT_TRUE(Shown(s.categoryRightCover));
  EXPECT_FALSE(Shown(s.memberSlotCovers[2][0]));
  EXPECT_TRUE(Shown(s.memberSlotCovers[0][1]));
  Press(s, s.shopSlots[0]);
  RightClick(s);
  EXPECT_EQ(captain->weapons[1], offered);
  EXPECT_EQ(app->counters.money, 5000u - price);

  // Selling through the ninth slot: half the value.
  Press(s, s.categoryLeft);
  Press(s, s.categoryLeft);
  EXPECT_TRUE(Shown(s.categoryLeftCover));
  Press(s, s.memberSlots[0][1]);
  Press(s, s.shopSlots[kSaleSlot]);
  EXPECT_EQ(Shows(s, "trade_statbox_name"), "-");
  RightClick(s);
  EXPECT_EQ(captain->weapons[1], nullptr);
  EXPECT_EQ(app->counters.money, 5000u - price + price / 2);
  EXPECT_EQ(app->counters.moneyBeforeChange, 5000u - price);

  // The help button is (255, 18, 255); behind its overlay nothing acts.
  EXPECT_TRUE(PressColour(s, 255, QuarterMaster::kHelpGreen, 255));
  EXPECT_TRUE(s.HelpShown());
  EXPECT_FALSE(Press(s, s.backButton));
  EXPECT_EQ(s.nextSection, nullptr);
  PressColour(s, 255, QuarterMaster::kHelpGreen, 255);
  EXPECT_TRUE(Press(s, s.backButton));
  ASSERT_NE(s.nextSection, nullptr);
  EXPECT_EQ(s.nextSection->name, "TEAM_MANAGEMENT");
}

TEST_F(Screens, TradeBetweenMissionsSwapsAndGoesBackByName) {
  Character* a = Member("Captain Zuve");
  Character* b = Member("Sapper Dezov");
  Member("Zozo Rorud");
  auto screen = Open(new CharacterTrade(CharacterTrade::kHubMode));
  CharacterTrade& s = *screen;
  EXPECT_EQ(s.sideUnits[0], a);
  EXPECT_EQ(s.sideUnits[1], b);
  EXPECT_FALSE(Shown(s.leftCovers[0]));
  EXPECT_TRUE(Shown(s.leftCovers[1]));
  EXPECT_FALSE(Shown(s.rightCovers[1]));
  EXPECT_EQ(Shows(s, "char_nameA_text_swap"), a->GetName());

  Weapon* rifle = a->weapons[0];
  Weapon* theirs = b->weapons[1];
  Press(s, s.weaponSlots[0][0]);
  EXPECT_TRUE(Shown(s.markers[0]));
  EXPECT_EQ(Shows(s, "trade_statbox_name"), rifle ? rifle->displayName : std::string("-"));
  Press(s, s.weaponSlots[1][1]);
  EXPECT_TRUE(RightClick(s));
  EXPECT_EQ(a->weapons[0], theirs);
  EXPECT_EQ(b->weapons[1], rifle);
  EXPECT_FALSE(Shown(s.markers[0]));
  EXPECT_FALSE(RightClick(s)) << "the pair was used up";

  // B steps on past A's unit; its left arrow stays free at index 1.
  Press(s, s.rightButtons[1]);
  EXPECT_EQ(s.sideIndex[1], 2);
  EXPECT_FALSE(Shown(s.leftCovers[1]));
  Press(s, s.leftButtons[1]);
  Press(s, s.leftButtons[1]);
  EXPECT_EQ(s.sideIndex[1], 1);

  app->previousSectionName = "LEVEL_UP";
  EXPECT_TRUE(Press(s, s.backButton));
  ASSERT_NE(s.nextSection, nullptr);
  EXPECT_EQ(s.nextSection->name, "LEVEL_UP");
}

namespace {

// A battle with its interface and three squad members (two next to each other, one far
// off) and an enemy, each holding its weapon's model under its hand.
class BattleScreens : public Screens {
 protected:
  bool BetweenMissions() const override { return false; }
  void SetUp() override {
    Screens::SetUp();
    soldier = Add(1, 1, 1);
    partner = Add(13, 2, 2);
    far = Add(5, 5, 1);
    enemy = Add(14, 1, 2);
    for (TurnsTest::Actor* u : {soldier, partner, far, enemy}) {
      auto* bone = new GWBone();
      bone->name = "BONE_rh";
      GWRef::AddChild(u->rootModel, bone);
      bones.push_back(bone);
    }
    soldier->weapons[0] = CreateWeaponFromFile("Lee Enfield");
    // Battle models belong to the battle's loader.
    soldier->weapons[0]->model =
        GWNode::AsNode(level->loader.CreateAsset("rifle_model", GW_TYPE_DUMMY, false, nullptr));
    GWRef::AddChild(bones[0], soldier->weapons[0]->model);
    hud->SelectCharacter(soldier, true);
  }
  void TearDown() override {
    // The switch back to the battle leaves it current; the test's battle goes as the
    // fixture's.
    app->currentSection = nullptr;
    app->switchPending = 0;
    HUDBattle::TearDown();
    for (GWBone* b : bones) GWRef::Release(b);
  }
  TurnsTest::Actor* partner = nullptr;
  TurnsTest::Actor* far = nullptr;
  std::vector<GWBone*> bones;
};

}  // namespace

TEST_F(BattleScreens, TradeInBattleSwapsWithANeighbourAndGoesBackIntoTheBattle) {
  auto screen = Open(new CharacterTrade(CharacterTrade::kBattleMode));
  CharacterTrade& s = *screen;
  EXPECT_EQ(s.candidates, (std::vector<Character*>{soldier, partner}));
  EXPECT_EQ(s.sideUnits[1], partner);
  EXPECT_FALSE(Shown(s.leftButtons[0]));
  EXPECT_FALSE(Shown(s.rightButtons[0]));
  EXPECT_TRUE(Shown(s.leftCovers[1]));
  EXPECT_TRUE(Shown(s.rightCovers[1]));

  // The rifle and its model go to the partner's hand.
  Weapon* rifle = soldier->weapons[0];
  Press(s, s.weaponSlots[0][0]);
  Press(s, s.weaponSlots[1][0]);
  EXPECT_TRUE(RightClick(s));
  EXPECT_EQ(partner->weapons[0], rifle);
  EXPECT_EQ(rifle->model->parent, bones[1]);

  // Back: the selection and the targets refreshed, the battle next, at speed 8.
  hud->SelectCharacter(partner, true);
  app->currentSection = &s;
  partner->plays.clear();
  EXPECT_TRUE(Press(s, s.backButton));
  EXPECT_EQ(hud->selectedUnit, soldier);
  EXPECT_EQ(s.nextSection, level);
  EXPECT_FLOAT_EQ(s.leaveSpeed, 8.0f);
  EXPECT_TRUE(partner->Played(kAnimIdle));
  s.OnAnimationNotify(0, 500, 3, s.leaveAnimation);
  EXPECT_EQ(app->currentSection, level);
  // The screen goes; the battle it handed back stays, its squad showing their weapons.
  soldier->plays.clear();
  screen.reset();
  EXPECT_EQ(app->currentLevel, level);
  EXPECT_TRUE(soldier->Played(kAnimIdle));
}

TEST_F(BattleScreens, AScreenTheGameEndsOnTakesTheKeptBattleWithIt) {
  auto screen = Open(new CharacterStats());
  screen.reset();
  EXPECT_EQ(app->currentLevel, nullptr);
  level = nullptr;
}

TEST_F(BattleScreens, TheSheetWalksEveryUnitOfTheBattle) {
  enemy->weapons[0] = CreateWeaponFromFile("Gewehr");
  auto screen = Open(new CharacterStats());
  CharacterStats& s = *screen;
  // The selected unit, at its place in the list of all units.
  EXPECT_EQ(s.unit, soldier);
  EXPECT_EQ(s.unitIndex, 0u);
  EXPECT_TRUE(Shown(s.leftCover));
  EXPECT_EQ(Shows(s, "name_char_stats"), soldier->GetName());
  EXPECT_EQ(Shows(s, "SAN_numbers_char_stats"), "50/50");
  EXPECT_EQ(Shows(s, "statbox_damage_num"), SheetDamageText(soldier, soldier->weapons[0]));
  EXPECT_EQ(Shows(s, "statbox_san_heal_num"), "-");

  // An empty slot gives only the sound: the box keeps the rifle.
  Press(s, s.equipmentSlots[1]);
  EXPECT_EQ(Shows(s, "statbox_name"), Text(static_cast<uint32_t>(soldier->weapons[0]->nameTextId)));

  // On to the enemy: no sanity of its own, its weapon's figures, the right arrow covered.
  for (int i = 0; i < 3; ++i) Press(s, s.rightArrow);
  EXPECT_EQ(s.unit, enemy);
  EXPECT_EQ(Shows(s, "SAN_numbers_char_stats"), "-");
  EXPECT_EQ(Shows(s, "revival_time_numbers"), "0");
  EXPECT_TRUE(Shown(s.rightCover));
  EXPECT_FALSE(Shown(s.leftCover));
  EXPECT_EQ(Shows(s, "statbox_damage_num"), SheetDamageText(enemy, enemy->weapons[0]));
  Press(s, s.rightArrow);
  EXPECT_EQ(s.unit, enemy);

  EXPECT_TRUE(Press(s, s.backButton));
  EXPECT_EQ(s.nextSection, level);
  EXPECT_FLOAT_EQ(s.leaveSpeed, 8.0f);
  // Gone before its leave ended, the sheet takes the battle it was going back to along.
  screen.reset();
  EXPECT_EQ(app->currentLevel, nullptr);
  level = nullptr;
}
