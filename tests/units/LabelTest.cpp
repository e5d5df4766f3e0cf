// The floating label of a unit in a battle (the interface's label template, no window):
// the label made once, the action-point number with its status glyphs and colours, the
// health bar's length and colour, the rising texts of every kind of change with the
// animations they start, and the messages of a breakdown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gfx/GWFixedMaterial.h"
#include "game/battle/LevelGrid.h"
#include "game/units/StatusGlyphs.h"
#include "tests/units/CharacterFixtures.h"

using namespace Vulmoth;
using namespace GlimmerwickGfx;

namespace {

// A unit that records the animations the rules play.
class Recorder : public Character {
 public:
  using Character::Character;
  // Keeps only the state number and plays nothing. The tests can then compare which animations a
  // rule started, and in what order.
  void PlayAnimation(uint32_t, int32_t state, float, bool, bool, float) override { played.push_back(state); }
  std::vector<int32_t> played;
};

// Supplies a battle with its interface and makes labelled units on request. The units are locals
// of the tests, so they are gone before the battle that holds the label template and the colours.
class Label : public testing::Test {
 protected:
  void SetUp() override {
    UnitsTest::SetRuleTexts();
    GameSettings::healthBarsShown = 1;
    UIMetrics::Apply(false);
  }
  // These settings are static and outlive a test. Some tests switch the bars off or change the
  // scale, so both are put back even when a test ends early on an ASSERT.
  void TearDown() override {
    GameSettings::healthBarsShown = 1;
    UIMetrics::Apply(false);
  }
  // A unit with a label from the interface.
  std::unique_ptr<Recorder> Unit(int32_t type, uint8_t hp = 20) {
    auto unit = std::make_unique<Recorder>(type);
    // The health is set before the label is made, because the label takes its bar length from it:
    // a new unit starts with a full bar.
    unit->HP = unit->MaxHP = hp;
    unit->POW = 10;
    unit->SAN = 50;
    battle.hud->CreateHPLabel(unit.get());
    // Forgets anything played while the label was made, so the list holds only what the test
    // itself causes.
    unit->played.clear();
    return unit;
  }
  static GWTextPanel2D* Part(const Character& u, const char* name) { return Character::LabelText(&u, name); }
  // A missing panel or a null text reads as empty, since building a std::string from null is
  // undefined. An expected empty text therefore doesn't prove that the panel exists.
  static std::string Text(const Character& u, const char* name) {
    GWTextPanel2D* p = Part(u, name);
    return p && p->GetText() ? p->GetText() : "";
  }
  // Looks only at the panel's own flag, not at its parents': a panel under a hidden label can
  // still count as shown. A missing panel counts as hidden.
  static bool Shown(const Character& u, const char* name) {
    GWTextPanel2D* p = Part(u, name);
    return p && !(p->nodeFlags & GW_NODE_HIDDEN);
  }
  // Declared before the battle, so it is built first and destroyed last.
  UnitsTest::TablesScope tables;
  UnitsTest::Battle battle;
};

}  // namespace

TEST_F(Label, MadeOnceFromTheTemplateWithItsTextsRefreshed) {
  auto unit = Unit(6);
  // Written straight into the field, which refreshes nothing: the number below still reads "0"
  // from when the label was made.
  unit->AP = 5;
  GWSprite2D* label = unit->labelNode;
  ASSERT_NE(label, nullptr);
  EXPECT_NE(label, battle.hud->hpLabelTemplate);
  EXPECT_STREQ(label->GetName(), "HP");
  // The link runs both ways: labelNode leads from the unit to its label, and userValue leads back.
  EXPECT_EQ(label->userValue, unit.get());
  EXPECT_FALSE(label->nodeFlags & GW_NODE_HIDDEN);
  // The floating text waits hidden; the number shows.
  EXPECT_FALSE(Shown(*unit, "HP_Text"));
  EXPECT_TRUE(Shown(*unit, "ap_float_textX"));
  EXPECT_EQ(Text(*unit, "ap_float_textX"), "0");
  EXPECT_FLOAT_EQ(label->halfWidth, 50.0f);  // full health: 100 units at scale 1
  EXPECT_FLOAT_EQ(label->halfHeight, 8.0f);
  battle.hud->CreateHPLabel(unit.get());
  // A second call for the same unit must keep the node it has, not hang another label over it.
  EXPECT_EQ(unit->labelNode, label);
}

// The last argument of SetAP asks for the rising text, which gives the change and not the new
// value: 5 to 8 reads "+3" and 8 to 6 reads "-2". The number beside the bar is refreshed either
// way.
TEST_F(Label, ActionPointsTextColourAndGlyphs) {
  auto unit = Unit(6);
  unit->AP = 5;
  Character::SetAP(unit.get(), 5, true);
  EXPECT_EQ(Text(*unit, "HP_Text"), "0");  // an unchanged value still shows
  EXPECT_TRUE(Shown(*unit, "HP_Text"));
  // Changes of action points, health and sanity share this one panel, so its material is what
  // tells them apart.
  EXPECT_EQ(Part(*unit, "HP_Text")->material, battle.hud->apColour);
  Character::SetAP(unit.get(), 8, true);
  EXPECT_EQ(Text(*unit, "HP_Text"), "+3");
  Character::SetAP(unit.get(), 6, true);
  EXPECT_EQ(Text(*unit, "HP_Text"), "-2");
  EXPECT_EQ(Text(*unit, "ap_float_textX"), "6");
  EXPECT_EQ(Part(*unit, "ap_float_textX")->material, battle.hud->apColour);
  // Not enough for the weapon: the warning colour.
  unit->weapons[0] = UnitsTest::MakeWeapon(kWeaponLewis);
  // One more than the 6 points the unit has. The colour is chosen when SetAP runs, so the call is
  // repeated with an unchanged value.
  unit->weapons[0]->APcost = 7;
  Character::SetAP(unit.get(), 6, false);
  EXPECT_EQ(Part(*unit, "ap_float_textX")->material, battle.hud->warningColour);
  EXPECT_FALSE(Shown(*unit, "ap_floatX_symbol"));

  const std::string CV = StatusGlyphs::CV(), SN = StatusGlyphs::SN(), WK = StatusGlyphs::WK(),
                    NH = StatusGlyphs::NH();
  EXPECT_EQ(CV, "\xC2\x81");
  battle.Tile(1, 1)->terrain = 4;
  // Three states at once must give three glyphs in a fixed order. CV belongs to the tile's
  // terrain, as the enemy further down shows by standing on the same tile; SAN 0 and the objective
  // flag bring the other two.
  auto squad = Unit(6);
  squad->tile = battle.Tile(1, 1);
  squad->SAN = 0;
  squad->flags |= Character::kFlagAtObjective;
  Character::SetAP(squad.get(), 3, false);
  EXPECT_EQ(Text(*squad, "ap_floatX_symbol01"), CV + SN + WK);
  // Out of play replaces the other glyphs instead of joining them, although all three states still
  // hold.
  squad->flags |= Character::kFlagOutOfPlay;
  Character::SetAP(squad.get(), 3, false);
  EXPECT_EQ(Text(*squad, "ap_floatX_symbol01"), NH);
  squad->flags = 0;
  squad->SAN = 50;
  squad->tile = nullptr;
  Character::SetAP(squad.get(), 3, false);
  // With no state left, a squad member's glyph panel stays visible with an empty text, whereas an
  // enemy's is hidden, as checked below.
  EXPECT_TRUE(Shown(*squad, "ap_floatX_symbol01"));
  EXPECT_EQ(Text(*squad, "ap_floatX_symbol01"), "");

  auto enemy = Unit(14);
  enemy->tile = battle.Tile(1, 1);
  enemy->flags = Character::kFlagOutOfReach;
  // Side 0 is the players' move, where an enemy out of reach shows NH in place of its terrain
  // glyph.
  battle.level->sideToMove = 0;
  Character::SetAP(enemy.get(), 3, false);
  EXPECT_EQ(Text(*enemy, "ap_floatX_symbol01"), NH);
  battle.level->sideToMove = 1;  // out of reach counts only in the players' move
  Character::SetAP(enemy.get(), 3, false);
  EXPECT_EQ(Text(*enemy, "ap_floatX_symbol01"), CV);
  enemy->tile = nullptr;
  Character::SetAP(enemy.get(), 3, false);
  EXPECT_FALSE(Shown(*enemy, "ap_floatX_symbol01"));
  EXPECT_EQ(Text(*enemy, "ap_floatX_symbol01"), "");
  squad->tile = enemy->tile = nullptr;

  // A squad member down shows its count-down in the warning colour.
  auto down = Unit(6);
  down->flags = Character::kFlagIncapacitated;
  down->RevivalTime = 3;
  Character::SetAP(down.get(), 0, false);
  // The count-down takes the place of the action points: the 0 passed to SetAP is not shown.
  EXPECT_EQ(Text(*down, "ap_float_textX"), "Up in 3");
  EXPECT_EQ(Part(*down, "ap_float_textX")->material, battle.hud->warningColour);
  // With the bars switched off the number goes too.
  GameSettings::healthBarsShown = 0;
  // The value is the same as before; the call only refreshes the label now that the setting has
  // changed.
  Character::SetAP(down.get(), 0, false);
  EXPECT_FALSE(Shown(*down, "ap_float_textX"));
}

// The full width is HP / MaxHP * 100 * scale, so 6 of 96 gives 6.25. The colour uses whole-number
// division instead: 96 / 16 is 6, and 6 is not above 6, so the bar warns. With MaxHP 0 the width
// must come out as 0 and not as the result of a division by zero.
TEST_F(Label, HealthBarLengthAndColour) {
  const struct {
    uint8_t hp, maxHP;
    float scale;
    float width;
    bool warning;
  } cases[] = {
      // The health colour while HP is above MaxHP / 16 in whole numbers: 100 / 16 is 6.
      {7, 100, 1.0f, 7.0f, false},  {6, 100, 1.0f, 6.0f, true},  {6, 96, 1.0f, 6.25f, true},
      {100, 100, 2.0f, 200.0f, false}, {0, 0, 1.0f, 0.0f, true},  // no MaxHP: an empty bar
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.hp) + " of " + std::to_string(c.maxHP));
    // Set before the label is made, so that making it and SetHP both work at the same scale.
    UIMetrics::uiScale = c.scale;
    auto unit = Unit(6, c.maxHP);
    Character::SetHP(unit.get(), c.hp, false);
    // The node stores half sizes, so they are doubled to compare with the full width and height.
    EXPECT_FLOAT_EQ(unit->labelNode->halfWidth * 2.0f, c.width);
    EXPECT_FLOAT_EQ(unit->labelNode->halfHeight * 2.0f, 16.0f * c.scale);
    EXPECT_EQ(unit->labelNode->material, c.warning ? battle.hud->warningColour : battle.hud->healthColour);
  }
  GameSettings::healthBarsShown = 0;
  auto unit = Unit(6);
  EXPECT_TRUE(unit->labelNode->nodeFlags & GW_NODE_HIDDEN);
}

// SetHP takes the new health, not the damage, and words the text from the difference: 20 to -4
// reads "- 24", with the overshoot counted. A critical hit hides the number even when it kills,
// yet the death animation still plays. With no change the text depends on the cause: a spell, gas,
// or else a miss.
TEST_F(Label, HitPointTextsAndTheirAnimations) {
  // The full loss from gas. Losing 3 (20 to 17) reads as a plain "- 3", while losing 1 (20 to 19)
  // is less than this and reads "Mask - 1".
  GameRules::GasDamage = 3;
  const struct {
    const char* what;
    int32_t type;
    uint8_t hp;
    // The health asked for, which may lie below 0 or above MaxHP. MaxHP is 30 here, so 36 gives
    // "Full".
    int32_t value;
    // The first four are passed to SetHP; gasEffect and down are set on the unit beforehand.
    bool critical, gas, spell, noHitAnimation, gasEffect, down;
    const char* text;
    bool warning;
    int32_t state;  // -1: none
  } cases[] = {
      {"critical", 14, 20, 12, true, false, false, false, true, false, "Critical!", true, kAnimHit},
      {"spell, no change", 14, 20, 20, false, false, true, false, true, false, "No effect", false, kAnimHit},
      {"gas, no change", 6, 20, 20, false, true, false, false, true, false, "Gassed", false, -1},
      {"gas on the immune", 6, 20, 20, false, true, false, false, false, false, "Immune", false, -1},
      {"a miss", 14, 20, 20, false, false, false, false, true, false, "Miss", false, kAnimFlinch},
      {"above MaxHP", 6, 20, 36, false, false, false, false, true, false, "Full", false, -1},
      {"healed", 6, 10, 16, false, false, false, false, true, false, "+ 6", false, -1},
      {"healed while down", 6, 10, 16, false, false, false, false, true, true, "+ 6", false, kAnimRevive},
      {"gas, full damage", 6, 20, 17, false, true, false, false, true, false, "- 3", false, -1},
      {"gas through a mask", 6, 20, 19, false, true, false, false, true, false, "Mask - 1", false, -1},
      {"a wound", 14, 20, 15, false, false, false, false, true, false, "- 5", false, kAnimHit},
      {"a wound, no hit animation", 14, 20, 15, false, false, false, true, true, false, "- 5", false, -1},
      {"a squad member down", 6, 20, -4, false, false, false, false, true, false, "- 24", false, kAnimKnockedOut},
      {"an enemy killed", 14, 20, 0, false, false, false, false, true, false, "- 20", false, kAnimDeath},
      {"an enemy killed by a critical", 14, 20, 0, true, false, false, false, true, false, "Critical!", true,
       kAnimDeath},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto unit = Unit(c.type, 30);
    // Set directly, after the label was made, so that the starting health causes no text or
    // animation of its own.
    unit->HP = c.hp;
    unit->GasEffect = c.gasEffect;
    if (c.down) unit->flags = Character::kFlagIncapacitated;
    Character::SetHP(unit.get(), c.value, c.critical, c.gas, c.spell, c.noHitAnimation, true);
    EXPECT_EQ(Text(*unit, "HP_Text"), c.text);
    EXPECT_TRUE(Shown(*unit, "HP_Text"));
    EXPECT_EQ(Part(*unit, "HP_Text")->material, c.warning ? battle.hud->warningColour : battle.hud->healthColour);
    EXPECT_EQ(unit->played, c.state < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.state});
  }
  // Without show: no text and no animation.
  auto quiet = Unit(14, 30);
  // Shown, this unchanged value would read "Miss" and play the flinch, so an empty result here
  // comes from the missing show argument alone.
  Character::SetHP(quiet.get(), 30, false);
  EXPECT_FALSE(Shown(*quiet, "HP_Text"));
  EXPECT_TRUE(quiet->played.empty());
}

// At scale 1 the text starts at 280 and may rise by 120 units. After 1 s and 0.1875 s it stands at
// 280 + 100 + 18.75 = 398.75; another 0.0625 s would take it to 405, past 400, and ends it. The
// frame times are binary fractions, so the sums carry no rounding.
TEST_F(Label, RisingTextFollowsTheBattleClock) {
  for (float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    UIMetrics::uiScale = scale;
    auto unit = Unit(6);
    Character::SetAP(unit.get(), 3, true);
    GWTextPanel2D* text = Part(*unit, "HP_Text");
    ASSERT_NE(text, nullptr);
    EXPECT_FLOAT_EQ(text->GetLocalMatrix().m[14], 280.0f * scale);
    // The node's own update would call this; the test calls it by hand to control each step.
    EXPECT_EQ(text->postUpdateCallback, &Character::RiseFloatingText);
    // Paused: the clock gives no time and the text waits.
    battle.level->frameClock.frameSeconds = 0.0f;
    Character::RiseFloatingText(text);
    EXPECT_FLOAT_EQ(text->GetLocalMatrix().m[14], 280.0f * scale);
    // 100 units a second: under 1.2 s it still rises, past it it is gone.
    battle.level->frameClock.frameSeconds = 1.0f;
    Character::RiseFloatingText(text);
    battle.level->frameClock.frameSeconds = 0.1875f;
    Character::RiseFloatingText(text);
    EXPECT_FLOAT_EQ(text->GetLocalMatrix().m[14], 398.75f * scale);
    EXPECT_FALSE(text->nodeFlags & GW_NODE_HIDDEN);
    battle.level->frameClock.frameSeconds = 0.0625f;
    Character::RiseFloatingText(text);
    EXPECT_TRUE(text->nodeFlags & GW_NODE_HIDDEN);
    // At the end the text goes back to its starting height and drops its callback, so the next
    // change can start it afresh.
    EXPECT_FLOAT_EQ(text->GetLocalMatrix().m[14], 280.0f * scale);
    EXPECT_EQ(text->postUpdateCallback, nullptr);
    // The number beside it stays.
    EXPECT_TRUE(Shown(*unit, "ap_float_textX"));
  }
}

TEST_F(Label, BreakdownMessagesAndRaisedSkills) {
  GameRules::SANselection = 101;
  auto unit = Unit(6);
  unit->SetTypeName("Tom Birch");
  // A fixed seed makes the breakdown that is drawn the same on each run.
  GlimmerwickFramework::GWSeedRand(1234);
  Character::SetSanity(unit.get(), 0, true);
  EXPECT_EQ(battle.hud->mode, LevelCharacterHUD::kModeMessage);
  // The message is about the unit, but only the attack and the item have a mode target.
  EXPECT_EQ(battle.hud->modeTarget, nullptr);
  const std::string& message = battle.hud->modeText;
  EXPECT_EQ(message.substr(0, 9), "Tom Birch");
  // The message stops the battle clock, which also holds the rising text in place, as that moves
  // by frame time.
  EXPECT_TRUE(battle.level->frameClock.paused);
  EXPECT_EQ(Text(*unit, "HP_Text"), "-50");
  EXPECT_EQ(Part(*unit, "HP_Text")->material, battle.hud->sanityColour);
  EXPECT_EQ(unit->played, std::vector<int32_t>{kAnimIdle});
  // A name that brings its own "%" stays text: the message is no format.
  auto odd = Unit(6);
  // If the finished text were used as a printf format, these marks would read arguments that
  // aren't there.
  odd->SetTypeName("100%s %n %d");
  Character::SetSanity(odd.get(), 0, true);
  EXPECT_NE(battle.hud->modeText.find("100%s %n %d"), std::string::npos);

  UnitsTest::OnlyRow(StatTables::apCostBonus, StatTables::kAPCostBonusRows, 0, 255, 0);
  auto shooter = Unit(6);
  shooter->weapons[0] = UnitsTest::MakeWeapon(kWeaponLeeEnfield);
  uint32_t seed = 1234;
  // Looks for a seed whose first roll, taken modulo 101, is above 0, so that the attempt to
  // improve succeeds.
  for (;; ++seed) {
    GlimmerwickFramework::GWSeedRand(seed);
    if (GlimmerwickFramework::GWRand() % 101 > 0) break;
  }
  // The check above used up the first number, so the same seed is set again to let the skill rule
  // draw that number itself.
  GlimmerwickFramework::GWSeedRand(seed);
  Character::TryImproveSkill(shooter.get());
  EXPECT_EQ(Text(*shooter, "HP_Text"), "Rifle + 1");
  EXPECT_TRUE(Shown(*shooter, "HP_Text"));
  EXPECT_EQ(Part(*shooter, "HP_Text")->material, battle.hud->apColour);  // no skill-gain node here
}
