// A player of the squad's side that takes one decision before each frame of a battle, as
// simply as a careful beginner: read every line the interface shows, attack the visible
// enemy the forecast gives the best chance (the nearest of equal ones), else walk towards
// the current objective's area or the nearest enemy, and end the turn when nobody can do
// more. It gives its orders only through what a player's input ends in: the interface's
// buttons (a click on a node, handed to the harness that owns the pointer) and the
// battlefield's clicks on units and tiles as the battle's frame resolves a pick.
#pragma once
#include <cstdint>
#include <functional>
#include <map>

namespace GlimmerwickGfx {
class GWSprite2D;
}  // namespace GlimmerwickGfx

namespace Vulmoth {
class Character;
class Level;
struct LevelTile;
}  // namespace Vulmoth

namespace CampaignTest {

class PolicyPlayer {
 public:
  // `click` presses an interface node in the next frame.
  PolicyPlayer(Vulmoth::Level* level, std::function<void(const GlimmerwickGfx::GWSprite2D*)> click)
      : level_(level), click_(std::move(click)) {}

  // One decision, taken between two frames: at most one order.
  void Decide();

  // What it has done so far, for a failing test to say where it got stuck.
  uint32_t turnsEnded = 0;
  uint32_t attacks = 0;
  uint32_t walks = 0;
  uint32_t linesRead = 0;

 private:
  bool ReadOpenPanel();
  bool CanAct(const Vulmoth::Character* unit) const;
  bool Spent(const Vulmoth::Character* unit) const;
  // Hands the turn to a squad member who can still act, or ends the squad's turn.
  void EndTurnOrPass(const Vulmoth::Character* active);
  // Orders for the squad member whose turn it is; false when it can do nothing more.
  bool OrderAttack(Vulmoth::Character* unit);
  bool OrderWalk(Vulmoth::Character* unit);
  // Where the unit should go: a free tile it can reach, or null.
  Vulmoth::LevelTile* Destination(const Vulmoth::Character* unit) const;
  void Press(const GlimmerwickGfx::GWSprite2D* node);

  Vulmoth::Level* level_;
  std::function<void(const GlimmerwickGfx::GWSprite2D*)> click_;
  // The squad members that can do nothing more this turn, and the turn it was.
  std::map<const Vulmoth::Character*, uint32_t> spent_;
  // The unit whose order is under way and what it had when it was given.
  const Vulmoth::Character* ordered_ = nullptr;
  const Vulmoth::LevelTile* orderedFrom_ = nullptr;
  uint32_t orderedAP_ = 0;
  // Of the open attack: 1 aimed, 2 confirmed.
  int attackStage_ = 0;
  bool fastAsked_ = false;
  uint32_t turn_ = 0;
};

}  // namespace CampaignTest
