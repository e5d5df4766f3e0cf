// The interface's input through prepared pick results: what a click on each button does
// (end turn, attack with aiming, item use, the slot swaps, the pause menu's choices, help,
// game speed, the next unit, trade and the character sheet), which clicks and presses the
// interface keeps from the battlefield, the keys, the ends of its animations, and the fade
// out of a battle with the squad stored only for the mission's end.
#include <gtest/gtest.h>

#include <string>

#include "engine/framework/GWGameApp.h"
#include "engine/gfx/GWAnimation.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWAnimationSetData.h"
#include "engine/gfx/GWParticleManager.h"
#include "game/battle/AISpawnEvent.h"
#include "game/battle/Objective.h"
#include "game/frontend/LoadingScreen.h"
#include "game/units/Equipment.h"
#include "tests/battle/HUDFixtures.h"

using namespace Vulmoth;
using namespace GlimmerwickGfx;
using HUDTest::ExitLog;
using HUDTest::HUDBattle;
using TurnsTest::Actor;
using GlimmerwickFramework::GW_POINTER_CLICK;
using GlimmerwickFramework::GW_POINTER_IDLE;
using GlimmerwickFramework::GW_POINTER_PRESSED;

namespace {

using Colour = std::array<uint8_t, 3>;
constexpr Colour kHelp{14, 148, 38}, kAttackHelp{14, 150, 38}, kPause{14, 46, 32}, kFastForward{14, 48, 64},
    kSheet{255, 210, 0}, kName{255, 225, 0}, kPlate{12, 12, 12};

class HUDCommands : public HUDBattle {
 public:
  void SetUp() override {
    HUDBattle::SetUp();
    AddSoldierAndEnemy();
    soldier->skills[Character::kFirearmRifleSkill] = 60;
    level->battleActive = 1;
  }
  void OpenAttack(uint32_t distance = 3) {
    soldier->targets.clear();
    VisibleTarget t;
    t.target = enemy;
    t.distance = distance;
    t.weaponSlot = 0;
    t.inRange = 1;
    soldier->targets.push_back(t);
    hud->SetMode(LevelCharacterHUD::kModeAttack, nullptr, enemy);
  }
  // The end of an animation set's run, as the set reports it.
  void Finish(GWAnimationSet* set) { hud->OnAnimationNotify(0, hud->frameClock.now, 3, set); }
  // Takes the section the switch was asked for back from the application.
  GlimmerwickFramework::GWGameSection* TakeSwitch() {
    GlimmerwickFramework::GWGameSection* next = app->switchPending ? app->currentSection : nullptr;
    app->currentSection = nullptr;
    app->switchPending = 0;
    return next;
  }
};

}  // namespace

TEST_F(HUDCommands, EndTurnAsksThenEndsTheSquadsTurn) {
  Actor* second = Add(2, 2, 1);
  level->turnQueue = {soldier, enemy, second};
  level->turnCounter = 1;
  EXPECT_TRUE(ClickOn(hud->endTurnButton));
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeEndTurn);
  EXPECT_EQ(app->pointerPhase, GW_POINTER_IDLE);
  // Cancelled, then asked again through the turn count, and confirmed.
  EXPECT_TRUE(ClickOn(hud->cancelButton));
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeNone);
  EXPECT_TRUE(ClickOn(hud->turnCounterText));
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeEndTurn);
  EXPECT_TRUE(ClickOn(hud->confirmButton));
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeNone);
  EXPECT_EQ(level->turnCounter, 2u);
  EXPECT_STREQ(TextOf(hud->turnCounterText), "2");
  EXPECT_EQ(level->turnQueue, std::vector<Character*>{enemy});
  EXPECT_TRUE(soldier->flags & Character::kFlagTurnDone);
  EXPECT_TRUE(second->flags & Character::kFlagTurnDone);
  EXPECT_FALSE(enemy->flags & Character::kFlagTurnDone);

  // Not in the enemies' phase, and not while the selected unit acts.
  level->sideToMove = 1;
  EXPECT_TRUE(ClickOn(hud->endTurnButton));
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeNone);
  level->sideToMove = 0;
  CharacterAction walking;
  soldier->currentAction = &walking;
  EXPECT_TRUE(ClickOn(hud->endTurnButton));
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeNone);
  soldier->currentAction = nullptr;
}

TEST_F(HUDCommands, AimingMoreStopsAtTheCapTheActionPointsOrTheBestChance) {
  const struct {
    const char* name;
    uint8_t ap, cap, skill, apSpentHit, percent;
    uint8_t attackAP, aim;
  } kCases[] = {
      {"the weapon's cap", 20, 10, 60, 2, 3, 14, 15},
      {"the action points", 9, 10, 60, 2, 3, 8, 6},
      {"the best chance", 20, 10, 95, 2, 3, 8, 6},
      {"a weapon that takes no aiming", 20, 0, 60, 2, 3, 4, 0},
      {"an odd cap the steps jump over", 20, 3, 60, 2, 3, 20, 24},
      {"steps that change nothing", 20, 10, 60, 0, 0, 4, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    soldier->AP = c.ap;
    soldier->weapons[0]->APSpendCap = c.cap;
    soldier->weapons[0]->APspentHitPercent = c.percent;
    soldier->skills[Character::kFirearmRifleSkill] = c.skill;
    soldier->weapons[0]->RangeModifier = 0;
    GameRules::APspentHit = c.apSpentHit;
    OpenAttack();
    EXPECT_EQ(hud->attackAP, 4);
    EXPECT_TRUE(ClickOn(hud->aimMoreButton));
    EXPECT_EQ(hud->attackAP, c.attackAP);
    EXPECT_EQ(soldier->aimBonus, c.aim);
    EXPECT_FLOAT_EQ(hud->aimBonus, static_cast<float>(c.aim));
    EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeAttack);
    // Less takes every step back.
    EXPECT_TRUE(ClickOn(hud->aimLessButton));
    EXPECT_EQ(hud->attackAP, 4);
    EXPECT_EQ(soldier->aimBonus, 0);
    hud->ClearMode();
  }
}

TEST_F(HUDCommands, ConfirmingAnAttackQueuesItWithTheAimedCost) {
  soldier->AP = 20;
  OpenAttack();
  EXPECT_TRUE(ClickOn(hud->aimMoreButton));
  const uint8_t cost = hud->attackAP;
  ASSERT_GT(cost, 4);
  hud->UpdateAttackPreview();
  // The attack help shows and hides over the open preview.
  EXPECT_TRUE(Click({kAttackHelp}));
  EXPECT_FALSE(Hidden(hud->attackHelpOverlay));
  EXPECT_TRUE(Click({kAttackHelp}));
  EXPECT_TRUE(Hidden(hud->attackHelpOverlay));
  // The battle's clock has stood still through pauses the interface's has not.
  level->frameClock.now = 100;
  hud->frameClock.now = 5000;
  EXPECT_TRUE(ClickOn(hud->confirmButton));
  // The veil over the battle starts on the clock the interface draws it with.
  EXPECT_EQ(hud->attackBegin->GetEntry(0)->animation->clock.start, 5000u);
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeNone);
  ASSERT_NE(soldier->currentAction, nullptr);
  EXPECT_EQ(soldier->currentAction->kind, CharacterAction::kAttack);
  EXPECT_EQ(soldier->currentAction->targetUnit, enemy);
  EXPECT_EQ(soldier->reservedAP, cost);

  // A greyed confirm button takes the click and does nothing else.
  soldier->CancelActions();
  OpenAttack();
  soldier->AP = 2;
  hud->UpdateAttackPreview();
  EXPECT_TRUE(hud->hudFlags & LevelCharacterHUD::kFlagConfirmGreyed);
  EXPECT_TRUE(ClickOn(hud->confirmButton));
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeAttack);
  EXPECT_EQ(soldier->currentAction, nullptr);
  // A target that has left the battle cannot be attacked: the panel stays for cancelling.
  soldier->AP = 20;
  hud->SetAttackButtonGreyed(false);
  level->RemoveCharacter(enemy);
  enemy = nullptr;
  EXPECT_EQ(hud->modeTarget, nullptr);
  EXPECT_TRUE(ClickOn(hud->confirmButton));
  EXPECT_EQ(soldier->currentAction, nullptr);
  EXPECT_TRUE(ClickOn(hud->cancelButton));
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeNone);
}

TEST_F(HUDCommands, UsingAnItemOnAComrade) {
  Actor* comrade = Add(2, 2, 1);
  comrade->HP = 5;
  soldier->skills[Character::kFirstAidSkill] = 50;
  soldier->equipment[0] = UnitsTest::MakeItem(1, 1, 6, 6, 6, 2);
  hud->SelectCharacter(soldier, true);
  EXPECT_TRUE(SameQuad(hud->equipmentIcon, hud->icons.equipment[1]));
  hud->SetMode(LevelCharacterHUD::kModeItem, nullptr, comrade);
  EXPECT_TRUE(ClickOn(hud->confirmButton));
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeNone);
  EXPECT_GT(comrade->HP, 5);
  EXPECT_LT(soldier->AP, 10);
  // The kit is used up: the slot shows empty again.
  EXPECT_EQ(soldier->equipment[0], nullptr);
  EXPECT_TRUE(SameQuad(hud->equipmentIcon, hud->icons.equipment[0]));

  // A target gone from the battle takes nothing and the prompt closes.
  soldier->equipment[0] = UnitsTest::MakeItem(1, 1, 6, 6, 6, 2);
  hud->SetMode(LevelCharacterHUD::kModeItem, nullptr, comrade);
  level->RemoveCharacter(comrade);
  const uint8_t ap = soldier->AP;
  EXPECT_TRUE(ClickOn(hud->confirmButton));
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeNone);
  EXPECT_EQ(soldier->AP, ap);
  EXPECT_NE(soldier->equipment[0], nullptr);
}

TEST_F(HUDCommands, SwappingTheWeaponAndTheItem) {
  soldier->weapons[1] = UnitsTest::MakeWeapon(kWeaponWebleyRevolver, 3, 6);
  soldier->weapons[1]->APcost = 3;
  soldier->equipment[1] = UnitsTest::MakeItem(4, 1, 0, 0, 0, 1);
  EXPECT_TRUE(ClickOn(hud->weaponIcon));
  EXPECT_EQ(hud->weaponSwapStart->playSerial, 1u);
  EXPECT_TRUE(hud->hudFlags & LevelCharacterHUD::kFlagSecondWeapon);
  // The icon changes when the slot has turned over.
  EXPECT_TRUE(SameQuad(hud->weaponIcon, hud->icons.weapons[kWeaponLeeEnfield]));
  soldier->plays.clear();
  Finish(hud->weaponSwapStart);
  EXPECT_EQ(soldier->currentWeapon, 1);
  EXPECT_TRUE(SameQuad(hud->weaponIcon, hud->icons.weapons[kWeaponWebleyRevolver]));
  EXPECT_STREQ(TextOf(hud->weaponSlotText), "3");
  EXPECT_EQ(hud->attackAP, 3);
  EXPECT_EQ(hud->weaponSwapEnd->playSerial, 1u);
  EXPECT_TRUE(soldier->Played(kAnimIdle));

  // The item slot the same way; in the attack preview too.
  OpenAttack();
  EXPECT_TRUE(ClickOn(hud->equipmentIcon));
  EXPECT_TRUE(hud->hudFlags & LevelCharacterHUD::kFlagSecondEquipment);
  Finish(hud->equipmentSwapStart);
  EXPECT_EQ(soldier->currentEquipment, 1);
  EXPECT_TRUE(SameQuad(hud->equipmentIcon, hud->icons.equipment[4]));
  EXPECT_STREQ(TextOf(hud->equipmentCostText), "1");
  EXPECT_EQ(hud->equipmentSwapEnd->playSerial, 1u);

  // A swap whose unit has left the battle by the time its slot turns does nothing.
  EXPECT_TRUE(ClickOn(hud->weaponIcon));
  level->RemoveCharacter(soldier);
  soldier = nullptr;
  Finish(hud->weaponSwapStart);
  EXPECT_EQ(hud->weaponSwapEnd->playSerial, 1u);
}

TEST_F(HUDCommands, ClicksAndPressesOverTheInterfaceStayThere) {
  // A click that finds nothing of the interface reaches the battlefield untouched.
  EXPECT_FALSE(Click({}));
  EXPECT_EQ(app->pointerPhase, GW_POINTER_CLICK);
  // One on a back plate, between buttons, is the interface's.
  EXPECT_TRUE(Click({kPlate}));
  EXPECT_EQ(app->pointerPhase, GW_POINTER_IDLE);
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeNone);
  // A press over any part of it too, so that no drag of the camera starts there.
  gl.picked = {kPlate};
  app->pointerPhase = GW_POINTER_PRESSED;
  EXPECT_TRUE(hud->Update());
  gl.picked.clear();
  EXPECT_FALSE(hud->Update());
  // With a panel open every click belongs to the interface.
  hud->SetMode(LevelCharacterHUD::kModeEndTurn, nullptr, nullptr);
  EXPECT_TRUE(Click({}));
  EXPECT_EQ(app->pointerPhase, GW_POINTER_IDLE);
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeEndTurn);
}

TEST_F(HUDCommands, KeysEscapeOpensThePauseMenuAndOthersAreDropped) {
  hud->SetMode(LevelCharacterHUD::kModeObjectives, nullptr, nullptr);
  PressKey(GlimmerwickFramework::GW_KEY_ESCAPE);
  EXPECT_TRUE(hud->Update());
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModePause);
  EXPECT_EQ(app->keyCount, 0u);
  PressKey(GlimmerwickFramework::GW_KEY_ESCAPE);
  EXPECT_TRUE(hud->Update());
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModePause);
  hud->ClearMode();
  // Another key empties the queue and leaves the pointer for the next frame.
  PressKey(GlimmerwickFramework::GW_KEY_LEFT);
  gl.picked = {{hud->endTurnButton->pickColour[0], hud->endTurnButton->pickColour[1], hud->endTurnButton->pickColour[2]}};
  app->pointerPhase = GW_POINTER_CLICK;
  EXPECT_FALSE(hud->Update());
  EXPECT_EQ(app->keyCount, 0u);
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeNone);
  EXPECT_TRUE(hud->Update());
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeEndTurn);
}

TEST_F(HUDCommands, HelpPausesAndOnlyTheUnitCommandsWorkUnderIt) {
  EXPECT_TRUE(Click({kHelp}));
  EXPECT_TRUE(TreeHidden(hud->helpOverlay, false));
  EXPECT_TRUE(level->frameClock.paused);
  // Pause, fast forward and end turn do nothing; swapping the weapon still does.
  EXPECT_TRUE(Click({kPause}));
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeNone);
  EXPECT_TRUE(Click({kFastForward}));
  EXPECT_FLOAT_EQ(GameSettings::gameSpeed, 1.0f);
  EXPECT_TRUE(ClickOn(hud->endTurnButton));
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeNone);
  EXPECT_TRUE(ClickOn(hud->weaponIcon));
  EXPECT_EQ(hud->weaponSwapStart->playSerial, 1u);
  EXPECT_TRUE(Click({kHelp}));
  EXPECT_TRUE(TreeHidden(hud->helpOverlay, true));
  EXPECT_FALSE(level->frameClock.paused);
}

TEST_F(HUDCommands, FastForwardTogglesTheGameSpeed) {
  EXPECT_TRUE(Click({kFastForward}));
  EXPECT_FLOAT_EQ(GameSettings::gameSpeed, 2.0f);
  EXPECT_FLOAT_EQ(GWParticleManager::Instance()->clockSpeed, 2.0f);
  EXPECT_TRUE(Hidden(hud->fastForwardButton));
  EXPECT_FALSE(Hidden(hud->fastForwardOnButton));
  EXPECT_TRUE(Click({kFastForward}));
  EXPECT_FLOAT_EQ(GameSettings::gameSpeed, 1.0f);
  EXPECT_FLOAT_EQ(GWParticleManager::Instance()->clockSpeed, 1.0f);
  EXPECT_FALSE(Hidden(hud->fastForwardButton));
}

// The two arrows turn the battle's camera a quarter each way; under help they do nothing.
TEST_F(HUDCommands, TheRotateButtonsTurnTheCameraAQuarterEachWay) {
  const float start = level->orbitAngle;
  EXPECT_TRUE(ClickOn(hud->rotateLeftButton));
  EXPECT_FLOAT_EQ(level->orbitAngle, start + 1.5707964f);
  EXPECT_TRUE(ClickOn(hud->rotateRightButton));
  EXPECT_TRUE(ClickOn(hud->rotateRightButton));
  EXPECT_FLOAT_EQ(level->orbitAngle, start - 1.5707964f);
  EXPECT_TRUE(Click({kHelp}));
  EXPECT_TRUE(ClickOn(hud->rotateLeftButton));
  EXPECT_FLOAT_EQ(level->orbitAngle, start - 1.5707964f);
}

TEST_F(HUDCommands, TheNameHandsTheTurnToTheNextSquadMember) {
  Actor* second = Add(2, 2, 1);
  soldier->linkedUnit = second;
  EXPECT_TRUE(Click({kName}));
  EXPECT_EQ(level->GetActiveCharacter(), second);
  EXPECT_EQ(hud->selectedUnit, second);
  // No unit commands for a selected enemy.
  hud->SelectCharacter(enemy, true);
  EXPECT_TRUE(Click({kName}));
  EXPECT_EQ(level->GetActiveCharacter(), second);
}

TEST_F(HUDCommands, ThePortraitOpensTheObjectivesWithTheirTabs) {
  EXPECT_TRUE(ClickOn(hud->portrait));
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeObjectives);
  EXPECT_TRUE(ClickOn(hud->statsTab));
  EXPECT_EQ(TextOf(hud->missionTitle), Text(0x10040));
  EXPECT_EQ(TextOf(hud->objectiveLines[0]), Text(0x10043));
  EXPECT_EQ(TextOf(hud->objectiveLines[2]), Text(0x10041));
  EXPECT_EQ(hud->objectivesTab->material, hud->greyColour);
  EXPECT_EQ(hud->statsTab->material, hud->returnButton->material);
  EXPECT_TRUE(ClickOn(hud->objectivesTab));
  EXPECT_EQ(TextOf(hud->missionTitle), Text(0x100D2));
  EXPECT_EQ(hud->statsTab->material, hud->greyColour);
  EXPECT_TRUE(ClickOn(hud->objectivesClose));
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeNone);
}

TEST_F(HUDCommands, TradeAndTheCharacterSheetKeepTheBattle) {
  // No comrade beside the soldier: refused.
  EXPECT_TRUE(ClickOn(hud->tradeButton));
  EXPECT_TRUE(ExitLog::Get().made.empty());
  // Nor for a unit that is no human.
  Actor* guest = Add(40, 0, 1);
  hud->SelectCharacter(guest, true);
  level->turnQueue = {guest};
  EXPECT_TRUE(ClickOn(hud->tradeButton));
  EXPECT_TRUE(ExitLog::Get().made.empty());
  hud->SelectCharacter(soldier, true);
  level->turnQueue = {soldier};
  hud->UpdateStatsPanel();
  ASSERT_TRUE(Pickable(hud->tradeButton));
  EXPECT_TRUE(ClickOn(hud->tradeButton));
  ASSERT_EQ(ExitLog::Get().made.size(), 1u);
  EXPECT_EQ(ExitLog::Get().made[0].what, "trade");
  ASSERT_NE(hud->nextSection, nullptr);
  EXPECT_EQ(hud->nextSection->name, "CHARACTER_TRADE");
  EXPECT_EQ(hud->deleteOnSwitch, 0);
  EXPECT_FALSE(hud->IsActive());
  EXPECT_EQ(level->battleActive, 0);
  // The leaving fade runs at twice the speed asked (4): 8.
  const GWAnimationSetData* fade = hud->fadeToBlack->GetEntry(0);
  ASSERT_NE(fade, nullptr);
  EXPECT_FLOAT_EQ(fade->animation->speed, 8.0f);
  // Nothing more is commanded while it runs.
  EXPECT_TRUE(Click({kSheet}));
  EXPECT_EQ(ExitLog::Get().made.size(), 1u);
  Finish(hud->fadeToBlack);
  delete TakeSwitch();
  EXPECT_EQ(ExitLog::Get().stored, 0);

  // The way back: the battle fades in and is active again.
  hud->Begin(0);
  hud->Render();
  EXPECT_EQ(level->battleActive, 0);
  Finish(hud->fadeAppear);
  EXPECT_TRUE(hud->IsActive());
  EXPECT_EQ(level->battleActive, 1);
  EXPECT_TRUE(Click({kSheet}));
  ASSERT_EQ(ExitLog::Get().made.size(), 2u);
  EXPECT_EQ(ExitLog::Get().made[1].what, "sheet");
  EXPECT_EQ(hud->deleteOnSwitch, 0);
}

TEST_F(HUDCommands, PauseMenuChoices) {
  const struct {
    const char* name;
    uint32_t campaign, levelId;
    const char* files[2];
    int button;  // 0 last turn, 1 last objective, 2 restart, 3 quit
    const char* section;
    const char* save;
    bool newBattle;
    int stored;
  } kCases[] = {
      {"last turn", 0, 2, {"lastTurn.data", nullptr}, 0, "FE_LOADING", "lastTurn.data", false, 0},
      {"last objective, second campaign", 1, 14, {"qd_lastObjective.data", nullptr}, 1, "FE_LOADING",
       "qd_lastObjective.data", false, 0},
      {"restart from the level's start", 0, 2, {"levelStart.data", nullptr}, 2, "FE_LOADING", "levelStart.data",
       false, 0},
      {"restart without a start save", 0, 3, {nullptr, nullptr}, 2, "FE_LOADING", "", true, 1},
      {"restart in the tutorial", 0, 1, {nullptr, nullptr}, 2, "FE_LOADING", "", true, 0},
      {"quit", 0, 2, {nullptr, nullptr}, 3, "FE_FRONTEND", "", false, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    delete level;
    std::filesystem::remove_all(saves);
    std::filesystem::create_directories(saves);
    for (const char* f : c.files)
      if (f) SaveFile(f);
    app->campaign = c.campaign;
    app->levelId = c.levelId;
    ExitLog::Get() = ExitLog();
    MakeLevel();
    PressKey(GlimmerwickFramework::GW_KEY_ESCAPE);
    ASSERT_TRUE(hud->Update());
    ASSERT_EQ(hud->mode, LevelCharacterHUD::kModePause);
    GWTextPanel2D* const buttons[] = {hud->lastTurnButton, hud->lastObjectiveButton, hud->restartButton,
                                      hud->quitButton};
    EXPECT_TRUE(ClickOn(buttons[c.button]));
    EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeNone);
    ASSERT_NE(hud->nextSection, nullptr);
    EXPECT_EQ(hud->nextSection->name, c.section);
    EXPECT_EQ(hud->deleteOnSwitch, 1);
    EXPECT_EQ(ExitLog::Get().stored, c.stored);
    if (std::string(c.section) == "FE_LOADING") {
      ASSERT_EQ(ExitLog::Get().made.size(), 1u);
      EXPECT_EQ(ExitLog::Get().made[0].save, c.save);
      EXPECT_EQ(ExitLog::Get().made[0].next != nullptr, c.newBattle);
      if (c.newBattle) {
        EXPECT_EQ(ExitLog::Get().made[0].next->name, "LEVEL");
      }
    }
  }
  // Back to the battle closes the menu and nothing else.
  delete level;
  MakeLevel();
  hud->SetMode(LevelCharacterHUD::kModePause, nullptr, nullptr);
  EXPECT_TRUE(ClickOn(hud->returnButton));
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeNone);
  EXPECT_EQ(hud->nextSection, nullptr);

  // In the game the saves are resumed behind the loading screen.
  SetBattleExits(DefaultBattleExits());
  app->campaign = 0;
  SaveFile("lastTurn.data");
  hud->SetMode(LevelCharacterHUD::kModePause, nullptr, nullptr);
  EXPECT_TRUE(ClickOn(hud->lastTurnButton));
  auto* loading = dynamic_cast<LoadingScreen*>(hud->nextSection);
  ASSERT_NE(loading, nullptr);
  EXPECT_STREQ(loading->saveName, "lastTurn.data");
}

TEST_F(HUDCommands, LeavingForTheMissionsEndStoresTheSquadWithoutItsGuests) {
  Actor* guest = Add(40, 0, 1);
  AISpawnEvent* event = level->GetSpawnMessage(1);
  event->cutScene.spawnedUnit = guest;
  auto* next = new HUDTest::StandIn("LEVEL_COMPLETE");
  hud->FadeOutTo(next, 1.0f, true);
  // A second way out asked for while the fade runs is refused.
  hud->FadeOutTo(new HUDTest::StandIn("LEVEL_FAILED"), 1.0f, true);
  EXPECT_EQ(hud->nextSection, next);
  EXPECT_FLOAT_EQ(hud->fadeToBlack->GetEntry(0)->animation->speed, 2.0f);
  Finish(hud->fadeToBlack);
  EXPECT_EQ(ExitLog::Get().stored, 1);
  EXPECT_EQ(event->cutScene.spawnedUnit, nullptr);
  EXPECT_EQ(level->players.count, 1u);
  EXPECT_EQ(hud->nextSection, nullptr);
  EXPECT_EQ(TakeSwitch(), next);
  EXPECT_TRUE(app->deleteOld);
  delete next;

  // A lost mission stores it too: the failed screen starts the mission again with those
  // left when there is no save to resume.
  auto* failed = new HUDTest::StandIn("LEVEL_FAILED");
  hud->FadeOutTo(failed, 1.0f, true);
  Finish(hud->fadeToBlack);
  EXPECT_EQ(ExitLog::Get().stored, 2);
  delete TakeSwitch();

  // Any other section: no squad stored.
  auto* menu = new HUDTest::StandIn("FE_FRONTEND");
  hud->FadeOutTo(menu, 1.0f, true);
  Finish(hud->fadeToBlack);
  EXPECT_EQ(ExitLog::Get().stored, 2);
  delete TakeSwitch();

  // In the game the squad goes into the application's roster.
  SetBattleExits(DefaultBattleExits());
  soldier->SetTypeName("Sapper Dezov");
  const size_t before = app->roster.size();
  auto* complete = new HUDTest::StandIn("LEVEL_COMPLETE");
  hud->FadeOutTo(complete, 1.0f, true);
  Finish(hud->fadeToBlack);
  ASSERT_EQ(app->roster.size(), before + 1);
  EXPECT_STREQ(app->roster.back().character->displayName, "Sapper Dezov");
  delete TakeSwitch();
}
