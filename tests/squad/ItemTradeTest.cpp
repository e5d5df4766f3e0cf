// The item trade: which chosen pair a right click swaps, what each kind of swap does to
// the two units (the weapons' models change hands), who stands beside whom in battle, and
// the sides' arrows.
#include <gtest/gtest.h>

#include "engine/gfx/GWBone.h"
#include "engine/gfx/GWList.h"
#include "engine/gfx/GWNode.h"
#include "engine/gfx/GWTypeId.h"
#include "game/battle/LevelGrid.h"
#include "game/squad/ItemTrade.h"
#include "game/units/Armour.h"
#include "game/units/Character.h"
#include "game/units/Equipment.h"
#include "game/units/Weapon.h"

using namespace Vulmoth;
using namespace GlimmerwickGfx;

namespace {

// Two squad members, each with a model root holding its right-hand bone.
class Trade : public testing::Test {
 protected:
  void SetUp() override {
    for (Character* u : {a, b}) {
      u->rootModel = new GWNode(GW_TYPE_DUMMY);
      auto* bone = new GWBone();
      bone->name = kWeaponHandBone;
      GWRef::AddChild(u->rootModel, bone);
      bones.push_back(bone);
    }
  }
  void TearDown() override {
    delete a;
    delete b;
    for (GWBone* bone : bones) GWRef::Release(bone);
    for (GWNode* root : roots) GWRef::Release(root);
  }
  Weapon* Armed(Character* u, int slot) {
    auto* w = new Weapon();
    w->model = new GWNode(GW_TYPE_DUMMY);
    GWRef::AddChild(bones[u == a ? 0 : 1], w->model);
    u->weapons[slot] = w;
    return w;
  }
  Character* a = new Character(1);
  Character* b = new Character(13);
  std::vector<GWBone*> bones;
  std::vector<GWNode*> roots;
};

}  // namespace

TEST_F(Trade, ArmourThenEquipmentThenWeapons) {
  auto* helmet = new Armour();
  auto* vest = new Armour();
  a->armour[0] = helmet;
  b->armour[0] = vest;
  Weapon* rifle = Armed(a, 1);

  // Armour and weapons both chosen: one right click swaps the armour, the next the weapons.
  TradeChoice choice;
  choice.armour[0] = 0;
  choice.armour[1] = 1;  // an armour slot takes any piece, head or body
  choice.weapon[0] = 1;
  choice.weapon[1] = 0;
  EXPECT_EQ(SwapChosenPair(a, b, choice), TradeKind::kArmour);
  EXPECT_EQ(a->armour[0], nullptr);
  EXPECT_EQ(b->armour[1], helmet);
  EXPECT_EQ(b->armour[0], vest);
  EXPECT_EQ(choice.armour[0], -1);
  EXPECT_EQ(choice.weapon[0], 1);
  EXPECT_EQ(SwapChosenPair(a, b, choice), TradeKind::kWeapons);
  EXPECT_EQ(b->weapons[0], rifle);
  EXPECT_EQ(a->weapons[1], nullptr);
  // Its model went to the other unit's hand; the current slots stay as they were.
  EXPECT_EQ(rifle->model->parent, bones[1]);
  EXPECT_EQ(a->currentWeapon, 0);

  // A kind chosen on one side only is no pair; a choice of another kind stays for later.
  choice = TradeChoice();
  choice.weapon[0] = 1;
  choice.armour[1] = 0;
  EXPECT_EQ(SwapChosenPair(a, b, choice), TradeKind::kNone);
  choice.armour[0] = 1;
  choice.weapon[1] = 0;
  EXPECT_EQ(SwapChosenPair(a, b, choice), TradeKind::kArmour);
  EXPECT_EQ(a->armour[1], vest);
  EXPECT_EQ(SwapChosenPair(a, b, choice), TradeKind::kWeapons);
  EXPECT_EQ(a->weapons[1], rifle);
  EXPECT_EQ(rifle->model->parent, bones[0]);

  // Two empty slots make a pair that changes nothing.
  choice = TradeChoice();
  choice.weapon[0] = 0;
  choice.weapon[1] = 1;
  EXPECT_EQ(SwapChosenPair(a, b, choice), TradeKind::kWeapons);
  EXPECT_EQ(a->weapons[0], nullptr);
  EXPECT_EQ(b->weapons[1], nullptr);
  EXPECT_EQ(SwapChosenPair(a, nullptr, choice), TradeKind::kNone);
}

TEST_F(Trade, EquipmentMakesItsReceiverReadyAndModelsNeedAHand) {
  auto* kit = new Equipment();
  a->equipment[0] = kit;
  a->currentEquipment = 1;
  b->currentEquipment = 1;
  TradeChoice choice;
  choice.equipment[0] = 0;
  choice.equipment[1] = 1;
  EXPECT_EQ(SwapChosenPair(a, b, choice), TradeKind::kEquipment);
  EXPECT_EQ(b->equipment[1], kit);
  EXPECT_EQ(b->currentEquipment, 0);
  EXPECT_EQ(a->currentEquipment, 1);  // it received nothing

  // A unit without a model (a roster member) hands its weapon's model to a unit with a
  // hand, and takes one back without showing it anywhere.
  Weapon* pistol = Armed(b, 0);
  roots.push_back(b->rootModel);
  b->rootModel = nullptr;
  GWRef::Detach(bones[1]);
  choice.weapon[0] = 0;
  choice.weapon[1] = 1;
  EXPECT_EQ(SwapChosenPair(b, a, choice), TradeKind::kWeapons);
  EXPECT_EQ(a->weapons[1], pistol);
  EXPECT_EQ(pistol->model->parent, bones[0]);
  choice.weapon[0] = 0;
  choice.weapon[1] = 1;
  EXPECT_EQ(SwapChosenPair(b, a, choice), TradeKind::kWeapons);
  EXPECT_EQ(b->weapons[0], pistol);
  EXPECT_EQ(pistol->model->parent, nullptr);
}

TEST(TradeCandidates, PartnersStandNextToTheSelectedUnit) {
  LevelTile tiles[5];
  const uint8_t places[5][2] = {{7, 5}, {5, 4}, {5, 5}, {6, 6}, {3, 5}};  // c, d, a, b, e
  std::vector<Character*> units;
  GWList squad;
  for (int i = 0; i < 5; ++i) {
    tiles[i].x = places[i][0];
    tiles[i].y = places[i][1];
    units.push_back(new Character(1));
    units.back()->tile = &tiles[i];
    units.back()->HP = 10;
    squad.PushBack(units.back());
  }
  Character* selected = units[2];
  // Diagonal neighbours count, two tiles away does not; the selected unit comes first.
  EXPECT_EQ(BattleTradeCandidates(squad, selected), (std::vector<Character*>{selected, units[1], units[3]}));
  selected->HP = selected->MinHP;
  EXPECT_EQ(BattleTradeCandidates(squad, selected), (std::vector<Character*>{selected}));
  EXPECT_TRUE(BattleTradeCandidates(squad, nullptr).empty());

  // The arrows pass over the other side's unit and stop at the ends.
  const std::vector<Character*> c = {units[0], units[1], units[2]};
  EXPECT_EQ(StepTradeCandidate(c, 1, -1, units[0]), -1);
  EXPECT_EQ(StepTradeCandidate(c, 1, +1, units[0]), 2);
  EXPECT_EQ(StepTradeCandidate(c, 0, +1, units[1]), 2);
  EXPECT_EQ(StepTradeCandidate(c, 2, +1, units[1]), -1);
  EXPECT_EQ(StepTradeCandidate(c, 0, -1, units[1]), -1);
  for (Character* u : units) {
    u->tile = nullptr;
    delete u;
  }
}
