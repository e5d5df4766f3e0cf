// The interface's modes and panels: which panel each mode opens, whether it stops the
// battle's clock, and what closing gives back; the pause menu's save buttons; the item
// prompt's greying; the attack preview's figures against the combat rules; the
// objectives panel; the unit panel's figures and buttons; the banners and the turn count.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/gfx/GWAnimationSet.h"
#include "game/battle/AICutSceneStep.h"
#include "game/battle/Objective.h"
#include "game/units/Armour.h"
#include "game/units/Equipment.h"
#include "tests/battle/HUDFixtures.h"

using namespace Vulmoth;
using namespace GlimmerwickGfx;
using HUDTest::HUDBattle;
using TurnsTest::Actor;

namespace {

// Puts the HUD into a state, through SetMode, ShowCutSceneMessage or a direct Update call, and
// then compares panels, texts, colours and button covers with what that state should show. Each
// test starts from the fixture's battle with one soldier and one enemy; Sees writes the soldier's
// target list by hand, so distance and range are chosen rather than worked out from the map.
// Several tests run a table of cases over the same units and HUD. Whatever a row changes stays for
// the next one, so the loops set their inputs afresh, close the mode with ClearMode, and undo or
// replace what a row added.
class HUDModes : public HUDBattle {
 public:
  void SetUp() override {
    HUDBattle::SetUp();
    AddSoldierAndEnemy();
  }
  // The soldier sees the enemy `distance` tiles away.
  void Sees(uint32_t distance, bool inRange = true) {
    // The list is emptied first, so a second call replaces the entry: the blade case below turns
    // the three tiles set by its loop into one.
    soldier->targets.clear();
    VisibleTarget t;
    t.target = enemy;
    t.distance = distance;
    t.weaponSlot = 0;
    t.inRange = inRange ? 1 : 0;
    soldier->targets.push_back(t);
    // Marks the list as already built, so the entry written by hand stands for a finished one.
    soldier->flags |= Character::kFlagTargetsBuilt;
  }
};

}  // namespace

TEST_F(HUDModes, EachModeOpensItsPanelAndClosingGivesTheBattleBack) {
  // The item row needs something in the slot, because with an empty slot the item prompt does not
  // open at all.
  soldier->equipment[0] = UnitsTest::MakeItem(1, 1, 5, 5, 5, 2);
  Sees(3);
  AICutSceneStep line;
  line.text = "Keep your heads down.";
  // The flags from frame to cancel name what must be visible. The last, paused, concerns the frame
  // clock only: the cut scene leaves that clock running and switches battleActive off instead.
  const struct {
    int32_t mode;
    bool frame, box, attack, bigFrame, pause, objectives, cancel, paused;
  } kModes[] = {
      {LevelCharacterHUD::kModeEndTurn, true, true, false, false, false, false, true, false},
      {LevelCharacterHUD::kModeAttack, true, false, true, false, false, false, true, false},
      {LevelCharacterHUD::kModeCutScene, true, true, false, false, false, false, false, false},
      {LevelCharacterHUD::kModeMessage, true, true, false, false, false, false, false, true},
      {LevelCharacterHUD::kModeItem, true, true, false, false, false, false, true, false},
      {LevelCharacterHUD::kModePause, false, false, false, true, true, false, false, true},
      {LevelCharacterHUD::kModeObjectives, false, false, false, true, false, true, false, false},
      {LevelCharacterHUD::kModePigeon, true, true, false, false, false, false, false, true},
  };
  for (const auto& m : kModes) {
    SCOPED_TRACE(m.mode);
    // Set again for each row, so that the zero found after the cut scene can only come from
    // opening it, and the one found after closing is a real return.
    level->battleActive = 1;
    if (m.mode == LevelCharacterHUD::kModeCutScene)
      hud->ShowCutSceneMessage(&line);
    else
      hud->SetMode(m.mode, "A message.", m.mode == LevelCharacterHUD::kModeItem ? soldier : enemy);
    EXPECT_EQ(hud->mode, m.mode);
    EXPECT_EQ(TreeHidden(hud->messageFrame, true), !m.frame);
    EXPECT_EQ(TreeHidden(hud->messages, true), !m.box);
    EXPECT_EQ(TreeHidden(hud->attackPanel, true), !m.attack);
    EXPECT_EQ(TreeHidden(hud->bigFrame, true), !m.bigFrame);
    EXPECT_EQ(TreeHidden(hud->pauseMenu, true), !m.pause);
    EXPECT_EQ(TreeHidden(hud->objectivesPanel, true), !m.objectives);
    EXPECT_EQ(!Hidden(hud->cancelButton), m.cancel);
    EXPECT_EQ(level->frameClock.paused != 0, m.paused);
    // The buttons that would leave the panel are covered while it is open.
    EXPECT_FALSE(Hidden(hud->pauseGreyed));
    EXPECT_FALSE(Hidden(hud->helpGreyed));
    EXPECT_FALSE(Hidden(hud->fastForwardGreyed));
    // Every row opened by SetMode passes a unit, but only the attack and item modes may keep it as
    // modeTarget; for the others it must stay null.
    const bool targeted = m.mode == LevelCharacterHUD::kModeAttack || m.mode == LevelCharacterHUD::kModeItem;
    EXPECT_EQ(hud->modeTarget != nullptr, targeted);
    if (m.mode == LevelCharacterHUD::kModeCutScene) {
      EXPECT_EQ(level->battleActive, 0);
    }

    hud->ClearMode();
    EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeNone);
    EXPECT_EQ(hud->modeTarget, nullptr);
    EXPECT_FALSE(level->frameClock.paused);
    EXPECT_EQ(level->battleActive, 1);
    // All six are checked after every row, not just the panel the row opened, so one left behind
    // by any mode shows up.
    for (GWSprite2D* p : {hud->messageFrame, hud->messages, hud->attackPanel, hud->bigFrame, hud->pauseMenu,
                          hud->objectivesPanel})
      EXPECT_TRUE(TreeHidden(p, true)) << p->GetName();
    EXPECT_TRUE(Hidden(hud->pauseGreyed));
    // The pause menu can show this cover, so closing has to hide it along with the menu.
    EXPECT_TRUE(Hidden(hud->lastTurnGreyed));
  }
  // The texts the message boxes show.
  hud->SetMode(LevelCharacterHUD::kModeEndTurn, nullptr, nullptr);
  // With no message passed, the end turn prompt supplies its own text from the table.
  EXPECT_EQ(TextOf(hud->textBoxMainHoriz), Text(0x1002B));
  EXPECT_TRUE(SameQuad(hud->messagePortrait, hud->icons.portraits[LevelCharacterHUD::kPortraitEndTurn]));
  hud->SetMode(LevelCharacterHUD::kModeMessage, "Tom runs!", soldier);
  EXPECT_STREQ(TextOf(hud->textBoxMainHoriz), "Tom runs!");
  EXPECT_TRUE(SameQuad(hud->messagePortrait, hud->icons.portraits[LevelCharacterHUD::kPortraitMessage]));
  hud->SetMode(LevelCharacterHUD::kModePigeon, nullptr, soldier);
  EXPECT_EQ(TextOf(hud->textBoxMainHoriz), Text(0x1001F));
  EXPECT_TRUE(SameQuad(hud->messagePortrait, hud->icons.portraits[1]));
  // Opening a mode closes the one before: the clock pauses once, not twice.
  hud->SetMode(LevelCharacterHUD::kModePause, nullptr, nullptr);
  // Message, pigeon and pause, which all stop the clock, were opened in a row without closing.
  // This one ClearMode must be enough to set it running again.
  hud->ClearMode();
  EXPECT_FALSE(level->frameClock.paused);

  // Without an acting unit no attack preview opens, and nothing stays covered.
  level->turnQueue.clear();
  // An empty turn queue means nobody is acting, so the request must end in kModeNone even though a
  // target was given.
  hud->SetMode(LevelCharacterHUD::kModeAttack, nullptr, enemy);
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeNone);
  EXPECT_TRUE(Hidden(hud->pauseGreyed));
}

// Follows one step object through the sources of a line: the text table by id, the same line
// behind a word of pain, and the step's own string.
TEST_F(HUDModes, CutSceneLines) {
  const std::string line = Text(0x10047);
  AICutSceneStep step;
  step.portraitType = 13;
  step.textId = 0x10047;
  hud->ShowCutSceneMessage(&step);
  EXPECT_EQ(TextOf(hud->textBoxMainHoriz), line);
  EXPECT_TRUE(SameQuad(hud->messagePortrait, hud->icons.portraits[13]));
  // A wounded speaker's line begins with a word of pain drawn from the generator.
  step.speaker = soldier;
  soldier->flags |= Character::kFlagIncapacitated;
  GlimmerwickFramework::GWSeedRand(1234);
  // The test draws the number first to learn which word to expect. The remainder runs from 0 to
  // 100.
  const int r = GlimmerwickFramework::GWRand() % 101;
  // 25 to 49 gives 0x10002, 50 to 74 gives 0x10001, and both ends, 0 to 24 and 75 to 100, give
  // 0x10003. A draw of 60, for example, expects 0x10001.
  const uint32_t prefix = r >= 25 && r < 50 ? 0x10002 : r >= 50 && r < 75 ? 0x10001 : 0x10003;
  // Seeding again makes the HUD draw the same number the test just used; without it the HUD would
  // get the next one in the sequence and might pick another word. It also means the HUD must make
  // this draw before any other.
  GlimmerwickFramework::GWSeedRand(1234);
  hud->ShowCutSceneMessage(&step);
  EXPECT_EQ(TextOf(hud->textBoxMainHoriz), Text(prefix) + " " + line);
  // Its own text when the step has no id; a "%" in it is text.
  step.speaker = nullptr;
  // An id of -1 stands for no table text, and with the speaker cleared no word of pain goes in
  // front.
  step.textId = -1;
  step.text = "50% %s %n";
  hud->ShowCutSceneMessage(&step);
  EXPECT_STREQ(TextOf(hud->textBoxMainHoriz), "50% %s %n");
}

TEST_F(HUDModes, PauseMenuOffersOnlyTheSavesThatExist) {
  // Campaign 0 looks for the plain file names and campaign 1 for those beginning with "qd_". The
  // fourth and sixth rows hold only the other campaign's files, and these must not enable
  // anything.
  const struct {
    uint32_t campaign;
    const char* files[2];
    bool lastTurn, lastObjective;
  } kCases[] = {
      {0, {nullptr, nullptr}, false, false},
      {0, {"lastTurn.data", nullptr}, true, false},
      {0, {"lastObjective.data", nullptr}, false, true},
      {0, {"qd_lastTurn.data", "qd_lastObjective.data"}, false, false},
      {1, {"qd_lastTurn.data", "qd_lastObjective.data"}, true, true},
      {1, {"lastTurn.data", nullptr}, false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.campaign) + (c.files[0] ? c.files[0] : ""));
    // The folder is emptied for each row. Otherwise lastTurn.data from the second row would still
    // be there in the third, which expects the last turn button to be off.
    std::filesystem::remove_all(saves);
    std::filesystem::create_directories(saves);
    for (const char* f : c.files)
      if (f) SaveFile(f);
    // The campaign and the files must be in place before the menu opens, since the buttons are
    // checked straight after SetMode with no further update.
    app->campaign = c.campaign;
    hud->SetMode(LevelCharacterHUD::kModePause, nullptr, nullptr);
    // A button and its grey cover are opposites: when the save exists the button can be picked and
    // the cover is hidden, otherwise the reverse.
    EXPECT_EQ(Pickable(hud->lastTurnButton), c.lastTurn);
    EXPECT_EQ(Hidden(hud->lastTurnGreyed), c.lastTurn);
    EXPECT_EQ(Pickable(hud->lastObjectiveButton), c.lastObjective);
    EXPECT_EQ(Hidden(hud->lastObjectiveGreyed), c.lastObjective);
    hud->ClearMode();
  }
}

TEST_F(HUDModes, ItemPromptGreysWhatCannotBeUsed) {
  Actor* friendUnit = Add(2, 2, 1);
  enum Target { kHealthy, kDown, kSaneToTheFull };
  // The field open says whether the prompt appears at all, greyed whether its confirm button is
  // refused. In a row that does not open, greyed is not looked at.
  const struct {
    uint32_t kind;
    Target target;
    uint8_t userAP;
    bool open, greyed;
  } kCases[] = {
      {1, kHealthy, 10, true, false},        {1, kDown, 10, true, false},  // a kit helps a wounded man up
      {3, kDown, 1, true, true},                                           // but costs its action points
      {9, kDown, 10, true, false},           {5, kHealthy, 10, true, false},
      {6, kDown, 10, true, true},            {7, kHealthy, 10, true, false},
      {8, kSaneToTheFull, 10, true, true},   {7, kDown, 10, true, true},
      {4, kHealthy, 10, false, false},  // the gas mask is no item to use on anyone
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.target));
    delete soldier->equipment[0];
    // The last argument is the item's cost in action points, here 2. The row with userAP 1 is
    // therefore greyed although the same kind of target could otherwise be helped.
    soldier->equipment[0] = UnitsTest::MakeItem(c.kind, 1, 5, 5, 5, 2);
    soldier->equipment[0]->nameTextId = 0x20070;
    soldier->AP = c.userAP;
    // Having no hit points is enough to count as down here; the incapacitated flag is not set. A
    // target that is not full has 20 sanity, and the full one has 50.
    friendUnit->HP = c.target == kDown ? 0 : 15;
    friendUnit->SAN = c.target == kSaneToTheFull ? 50 : 20;
    hud->SetMode(LevelCharacterHUD::kModeItem, nullptr, friendUnit);
    EXPECT_EQ(hud->mode == LevelCharacterHUD::kModeItem, c.open);
    if (c.open) {
      EXPECT_EQ((hud->hudFlags & LevelCharacterHUD::kFlagConfirmGreyed) != 0, c.greyed);
      EXPECT_TRUE(SameQuad(hud->confirmButton, c.greyed ? hud->confirmGreyedFace : hud->confirmFace));
      EXPECT_EQ(hud->modeTarget, friendUnit);
      // The portrait is the target's, not the user's: friendUnit was added as type 2.
      EXPECT_TRUE(SameQuad(hud->messagePortrait, hud->icons.portraits[2]));
    } else {
      EXPECT_TRUE(TreeHidden(hud->messages, true));
    }
    hud->ClearMode();
  }
  // The prompt names the item and the target, whatever "%" the target's name holds.
  friendUnit->SetTypeName("Tom %n%s");
  friendUnit->HP = 15;
  delete soldier->equipment[0];
  soldier->equipment[0] = UnitsTest::MakeItem(1, 1, 5, 5, 5, 2);
  soldier->equipment[0]->nameTextId = 0x20070;
  hud->SetMode(LevelCharacterHUD::kModeItem, nullptr, friendUnit);
  EXPECT_EQ(TextOf(hud->textBoxMainHoriz), "Use the " + Text(0x20070) + " on Tom %n%s?");
  // No item: no prompt.
  hud->ClearMode();
  delete soldier->equipment[0];
  // The slot must be null after the delete, both to stand for an empty one and so that nothing
  // reads the freed item.
  soldier->equipment[0] = nullptr;
  hud->SetMode(LevelCharacterHUD::kModeItem, nullptr, friendUnit);
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeNone);
}

TEST_F(HUDModes, AttackPreviewFiguresFollowTheCombatRules) {
  UnitsTest::TablesScope tables;
  // The row's last two numbers, 2 and 3, are what the blade case gains. Half of 10 to 20 is 5 to
  // 10, and with the bonus added after the skill that makes 7 to 13.
  UnitsTest::OnlyRow(StatTables::meleeDamageBonus, StatTables::kMeleeDamageBonusRows, 0, 255, 2, 3);
  // kCover marks a chance lowered by cover that can still be confirmed. kRed keeps its figures but
  // greys the confirm button, and kNone shows XX in place of every figure.
  enum Colour { kPlain, kCover, kRed, kNone };
  // The rifle: cost 4, damage 10 to 20, fall-off 1 and range modifier 2 a tile; skill 80.
  const struct {
    const char* name;
    std::function<void(Actor&, Actor&, Weapon&, HUDModes&)> setup;
    const char* damage;
    const char* ap;
    const char* hit;
    Colour colour;
  } kCases[] = {
      {"three tiles", [](Actor&, Actor&, Weapon&, HUDModes&) {}, "6 - 14", "4", "76%", kPlain},
      {"in cover", [](Actor&, Actor& t, Weapon&, HUDModes&) { t.tile->terrain = kTerrainTrench; }, "6 - 14", "4",
       "65%", kCover},
      {"cover and an indirect weapon",
       [](Actor&, Actor& t, Weapon& w, HUDModes&) {
         // The same trench as in the case before, where the chance fell to 65 and the damage
         // stayed. With an indirect weapon the chance must stay at 76.
         t.tile->terrain = kTerrainTrench;
         w.IndirectAttack = 1;
       },
       "6 - 14", "4", "76%", kPlain},
      {"armour", [](Actor&, Actor& t, Weapon&, HUDModes&) { t.armour[1] = UnitsTest::MakeArmour(5); }, "1 - 9", "4",
       "76%", kPlain},
      {"armour above the damage", [](Actor&, Actor& t, Weapon&, HUDModes&) { t.armour[1] = UnitsTest::MakeArmour(30); },
       "1 - 1", "4", "76%", kPlain},
      {"armour against an armour-piercing weapon",
       [](Actor&, Actor& t, Weapon& w, HUDModes&) {
         // Armour is taken from the damage, down to no less than 1: 5 points turn 6 - 14 into 1 -
         // 9, and 30 points give 1 - 1. With ArmourImmune set, the same 30 points must change
         // nothing.
         t.armour[1] = UnitsTest::MakeArmour(30);
         w.ArmourImmune = 1;
       },
       "6 - 14", "4", "76%", kPlain},
      {"aimed", [](Actor& a, Actor&, Weapon&, HUDModes&) { a.aimBonus = 10; }, "6 - 14", "4", "86%", kPlain},
      {"a chance above the best", [](Actor& a, Actor&, Weapon&, HUDModes&) { a.skills[Character::kFirearmRifleSkill] = 150; },
       "12 - 27", "4", "99%", kPlain},
      {"a chance below nothing", [](Actor&, Actor&, Weapon& w, HUDModes&) { w.RangeModifier = 50; }, "6 - 14", "4",
       "-20%", kRed},
      {"out of range", [](Actor&, Actor&, Weapon&, HUDModes& f) { f.Sees(3, false); }, "XX - XX", "XX", "XX", kNone},
      {"no longer seen", [](Actor& a, Actor&, Weapon&, HUDModes&) { a.targets.clear(); }, "XX - XX", "XX", "XX",
       kNone},
      {"too few action points", [](Actor& a, Actor&, Weapon&, HUDModes&) { a.AP = 3; }, "XX - XX", "XX", "XX", kNone},
      {"a pigeon on its way back",
       [](Actor& a, Actor&, Weapon&, HUDModes&) {
         delete a.weapons[0];
         // Replacing the weapon frees the rifle that the loop still refers to, so this case leaves
         // its Weapon argument unnamed and goes through weapons[0]. The pigeon cases and the blade
         // do the same.
         a.weapons[0] = UnitsTest::MakeWeapon(kWeaponPigeon, 10, 20);
         a.weapons[0]->APcost = 4;
         // Any turns left in ResetTime mean the bird is away, so no figures are given although the
         // target is seen and the cost could be paid.
         a.weapons[0]->ResetTime = 1;
       },
       "XX - XX", "XX", "XX", kNone},
      {"a pigeon where no artillery answers",
       [](Actor& a, Actor&, Weapon&, HUDModes& f) {
         delete a.weapons[0];
         a.weapons[0] = UnitsTest::MakeWeapon(kWeaponPigeon, 10, 20);
         a.weapons[0]->APcost = 4;
         f.level->artilleryAvailable = 0;
       },
       "XX - XX", "XX", "XX", kNone},
      {"a blade beside the enemy, with the strength bonus",
       [](Actor& a, Actor&, Weapon&, HUDModes& f) {
         delete a.weapons[0];
         a.weapons[0] = UnitsTest::MakeWeapon(kWeaponBayonet, 10, 20);
         a.weapons[0]->APcost = 4;
         // At one tile there is no tile beyond the first, so this fall-off must not lower the
         // blade's damage.
         a.weapons[0]->DamageRangeModifier = 1;
         a.skills[Character::kMartialArtsSkill] = 50;
         f.Sees(1);
       },
       "7 - 13", "4", "50%", kPlain},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Read anew for each row, because the end of the loop may have put a new rifle in the slot. It
    // must not be used after c.setup, which may have deleted it.
    Weapon* rifle = soldier->weapons[0];
    rifle->DamageRangeModifier = 1;
    rifle->RangeModifier = 2;
    rifle->IndirectAttack = 0;
    rifle->ArmourImmune = 0;
    soldier->skills[Character::kFirearmRifleSkill] = 80;
    soldier->AP = 10;
    enemy->tile->terrain = kTerrainNormal;
    level->artilleryAvailable = 1;
    Sees(3);
    // The panel opens on the ordinary state and the row's change comes afterwards, so the figures
    // checked below show that UpdateAttackPreview reads the units again.
    hud->SetMode(LevelCharacterHUD::kModeAttack, nullptr, enemy);
    c.setup(*soldier, *enemy, *rifle, *this);
    hud->UpdateAttackPreview();
    EXPECT_STREQ(TextOf(hud->attackDamageText), c.damage);
    EXPECT_STREQ(TextOf(hud->attackAPText), c.ap);
    EXPECT_STREQ(TextOf(hud->attackHitText), c.hit);
    // A chance of -20% is shown as it is, but it cannot be confirmed, just like a shot with no
    // figures.
    const bool greyed = c.colour == kNone || c.colour == kRed;
    EXPECT_EQ((hud->hudFlags & LevelCharacterHUD::kFlagConfirmGreyed) != 0, greyed);
    if (c.colour == kCover) {
      EXPECT_EQ(hud->attackHitText->material, hud->coverHitColour);
    }
    if (c.colour == kRed) {
      EXPECT_EQ(hud->attackHitText->material, hud->warningColour);
    }
    if (c.colour == kPlain) {
      // The action point text serves as the sample of the ordinary colour.
      EXPECT_EQ(hud->attackHitText->material, hud->attackAPText->material);
    }
    // The unit panel shows what the attack will leave.
    if (c.colour != kNone) {
      // All the rows with figures have 10 action points and a weapon that costs 4. Rows without
      // figures are left out, since there is no attack to take off.
      EXPECT_EQ(TextOf(hud->apText), std::to_string(Character::GetAP(soldier) - 4));
    }
    hud->ClearMode();
    // The loop takes each slot by reference, so the null is written into the unit itself. With a
    // copy, the next row would delete the same armour again.
    for (Armour*& a : enemy->armour) {
      delete a;
      a = nullptr;
    }
    soldier->aimBonus = 0;
    // Only the pigeon and blade rows leave another weapon behind. The rifle is put back with its
    // cost of 4, and the top of the loop sets its remaining figures.
    if (soldier->weapons[0]->typeId != kWeaponLeeEnfield) {
      delete soldier->weapons[0];
      soldier->weapons[0] = UnitsTest::MakeWeapon(kWeaponLeeEnfield, 10, 20);
      soldier->weapons[0]->APcost = 4;
    }
  }
}

TEST_F(HUDModes, TheObjectivesPanelShowsWhereTheMissionStands) {
  const uint32_t kTexts[4] = {0x10041, 0x10042, 0x10043, 0x10047};
  // Builds a mission from a list of statuses, numbering the objectives from 1, and opens the panel
  // on it. The pending one becomes the current objective. There are four texts, so a list may hold
  // at most four statuses.
  const auto Make = [&](std::initializer_list<uint32_t> statuses) {
    level->objectives.Clear();
    // Reset after clearing, so it does not go on pointing at an objective of the mission before.
    level->currentObjective = nullptr;
    uint32_t i = 1;
    for (uint32_t status : statuses) {
      Objective* o = level->GetObjective(i);
      o->status = status;
      o->textId = kTexts[i - 1];
      if (status == Objective::kStatusPending) level->currentObjective = o;
      ++i;
    }
    // Make is called again while the panel is still open; setting the mode once more is what
    // refreshes it.
    hud->SetMode(LevelCharacterHUD::kModeObjectives, nullptr, nullptr);
  };
  const auto Line = [&](uint32_t index) { return std::to_string(index) + ") " + Text(kTexts[index - 1]); };
  // The message box's material serves as the sample for the colour of the current objective's
  // line.
  GWFixedMaterial* current = hud->messages->material;

  Make({Objective::kStatusPending});
  EXPECT_EQ(TextOf(hud->missionTitle), Text(0x100D2));
  EXPECT_EQ(TextOf(hud->objectivesTab), Text(0x1002D) + " (1/1)");
  EXPECT_EQ(TextOf(hud->objectiveLines[0]), Line(1));
  EXPECT_EQ(hud->objectiveLines[0]->material, current);
  EXPECT_STREQ(TextOf(hud->objectiveLines[1]), "");
  EXPECT_EQ(hud->statsTab->material, hud->greyColour);

  Make({Objective::kStatusDone, Objective::kStatusPending});
  EXPECT_EQ(TextOf(hud->objectiveLines[0]), Line(1));
  EXPECT_EQ(hud->objectiveLines[0]->material, hud->unknownColour);
  EXPECT_EQ(TextOf(hud->objectiveLines[1]), Line(2));
  EXPECT_EQ(hud->objectiveLines[1]->material, current);

  // A long mission: the one just done, the current one, and the next still hidden.
  Make({Objective::kStatusDone, Objective::kStatusDone, Objective::kStatusPending, Objective::kStatusNew});
  // The first figure is the number of the current objective, not how many are done: two are done
  // here, and the third is current.
  EXPECT_EQ(TextOf(hud->objectivesTab), Text(0x1002D) + " (3/4)");
  // The lines start one before the current objective, so the first of the four no longer appears.
  // With the first one current, as in the next mission, the list starts at 1.
  EXPECT_EQ(TextOf(hud->objectiveLines[0]), Line(2));
  EXPECT_EQ(hud->objectiveLines[0]->material, hud->unknownColour);
  EXPECT_EQ(TextOf(hud->objectiveLines[1]), Line(3));
  EXPECT_EQ(hud->objectiveLines[1]->material, current);
  EXPECT_EQ(TextOf(hud->objectiveLines[2]), Text(0x1002E));
  EXPECT_EQ(hud->objectiveLines[2]->material, hud->unknownColour);

  Make({Objective::kStatusPending, Objective::kStatusNew, Objective::kStatusNew, Objective::kStatusNew});
  EXPECT_EQ(TextOf(hud->objectiveLines[0]), Line(1));
  EXPECT_EQ(TextOf(hud->objectiveLines[2]), Text(0x1002E));

  // The tutorial and the second campaign have no title here; no objective counts them all.
  app->levelId = 13;
  level->currentObjective = nullptr;
  // The panel is already open, so a direct update is enough to pick up the changed level and the
  // missing objective.
  hud->UpdateObjectivesPanel();
  EXPECT_STREQ(TextOf(hud->missionTitle), "");
  EXPECT_EQ(TextOf(hud->objectivesTab), Text(0x1002D) + " (4/4)");
}

TEST_F(HUDModes, UnitPanelFiguresAndTheBarsButtons) {
  soldier->AP = 7;
  soldier->HP = 13;
  soldier->SAN = 44;
  soldier->DEX = 9;
  soldier->armour[0] = UnitsTest::MakeArmour(2);
  soldier->armour[1] = UnitsTest::MakeArmour(3);
  hud->UpdateStatsPanel();
  EXPECT_STREQ(TextOf(hud->apText), "7");
  EXPECT_STREQ(TextOf(hud->hpText), "13");
  EXPECT_STREQ(TextOf(hud->sanityText), "44");
  EXPECT_STREQ(TextOf(hud->dexterityText), "9");
  // One figure stands for all the armour worn: 2 and 3 from two slots make 5.
  EXPECT_STREQ(TextOf(hud->armourText), "5");
  // Trading needs a comrade beside the unit (a diagonal neighbour counts).
  EXPECT_FALSE(Pickable(hud->tradeButton));
  EXPECT_FALSE(Hidden(hud->tradeGreyed));
  // The comrade stays beside the soldier for the rest of the test, so each later refusal has to
  // come from the state changed just before it.
  Actor* comrade = Add(3, 2, 2);
  hud->UpdateStatsPanel();
  EXPECT_TRUE(Pickable(hud->tradeButton));
  EXPECT_TRUE(Hidden(hud->tradeGreyed));
  EXPECT_TRUE(Pickable(hud->endTurnButton));
  EXPECT_TRUE(Hidden(hud->endTurnGreyed));
  // ...and no trade for a unit that is busy, down or knocked out.
  CharacterAction busy;
  soldier->currentAction = &busy;
  hud->UpdateStatsPanel();
  EXPECT_FALSE(Pickable(hud->tradeButton));
  // Each hindrance is removed before the next is tried, so that every one is shown to be enough
  // alone. It also drops the pointer to the local action before that goes out of scope.
  soldier->currentAction = nullptr;
  soldier->flags |= Character::kFlagIncapacitated;
  hud->UpdateStatsPanel();
  EXPECT_FALSE(Pickable(hud->tradeButton));
  soldier->flags &= ~Character::kFlagIncapacitated;
  soldier->HP = 0;
  hud->UpdateStatsPanel();
  EXPECT_FALSE(Pickable(hud->tradeButton));
  soldier->HP = 13;
  // The enemies' phase covers end turn and trade.
  level->sideToMove = 1;
  hud->UpdateStatsPanel();
  EXPECT_FALSE(Pickable(hud->tradeButton));
  EXPECT_FALSE(Pickable(hud->endTurnButton));
  EXPECT_FALSE(Pickable(hud->turnCounterText));
  EXPECT_FALSE(Hidden(hud->endTurnGreyed));
  EXPECT_FALSE(Hidden(hud->tradeGreyed));
  (void)comrade;
}

TEST_F(HUDModes, BannersPlayOncePerPhaseAndNeverInTheTutorial) {
  GWAnimationSet* player = hud->bannerAnimations[0];
  GWAnimationSet* enemyTurn = hud->bannerAnimations[1];
  GWAnimationSet* overwatch = hud->bannerAnimations[2];
  hud->ShowPlayerTurnBanner();
  hud->ShowPlayerTurnBanner();
  // playSerial counts how often the animation was started, so the second request in a row must not
  // have raised it.
  EXPECT_EQ(player->playSerial, 1u);
  EXPECT_EQ(player->listener, hud);
  hud->ShowEnemyTurnBanner();
  hud->ShowOverwatchBanner();
  hud->ShowOverwatchBanner();
  hud->ShowPlayerTurnBanner();
  EXPECT_EQ(enemyTurn->playSerial, 1u);
  EXPECT_EQ(overwatch->playSerial, 1u);
  // The player's banner may play again because others were shown in between: a banner is held back
  // only while it was the last one shown.
  EXPECT_EQ(player->playSerial, 2u);

  app->levelId = 1;
  // The last banner was the player's, so this one would be due. Only the level can be what holds
  // it back, and its count stays at 1.
  hud->ShowEnemyTurnBanner();
  EXPECT_EQ(enemyTurn->playSerial, 1u);
}

TEST_F(HUDModes, TheTurnCounterChangesOnlyWhenAsked) {
  level->turnCounter = 4;
  // The battle is already on turn 4 but the text still shows the old number, so changing the
  // counter alone must not touch it.
  EXPECT_STREQ(TextOf(hud->turnCounterText), "1");
  hud->UpdateTurnCounter();
  EXPECT_STREQ(TextOf(hud->turnCounterText), "4");
}
