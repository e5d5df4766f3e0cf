// The greedy A* of the battle. Ties between nodes of equal f fall as std::push_heap and
// std::pop_heap leave them with "greater f sinks" as the order: one fixed rule, so a
// search over the same grid always takes the same route.
#include "game/battle/PathSearch.h"

#include <algorithm>
#include <cstdlib>

#include "game/battle/LevelGrid.h"

namespace Vulmoth {
namespace {
bool Sinks(const AStarNode* a, const AStarNode* b) { return a->f > b->f; }
}  // namespace

uint32_t AStarTileCost(const AStarContext& c, int32_t x, int32_t y) {
  if (!c.tiles || x < 0 || y < 0 || x >= c.width || y >= c.height) return kAStarBlocked;
  const LevelTile& t = c.tiles[y * c.width + x];
  if (!IsWalkableTerrain(t.terrain) || (t.occupant && t.occupant != c.unit)) return kAStarBlocked;
  return 0;
}

float AStarGoalDistance(const AStarNode& node, const AStarNode& goal) {
  return static_cast<float>(std::abs(node.x - goal.x) + std::abs(node.y - goal.y));
}

AStarSearch::~AStarSearch() {
  for (AStarNode* n : live_) delete n;
}

AStarNode* AStarSearch::NewNode(int32_t x, int32_t y) {
  auto* n = new AStarNode();
  n->x = x;
  n->y = y;
  live_.insert(n);
  allocatedNodes = static_cast<uint32_t>(live_.size());
  return n;
}

void AStarSearch::FreeNode(AStarNode* node) {
  if (!node || !live_.erase(node)) return;
  const auto at = at_.find(Key(node->x, node->y));
  if (at != at_.end() && at->second == node) at_.erase(at);
  delete node;
  allocatedNodes = static_cast<uint32_t>(live_.size());
}

void AStarSearch::Forget(AStarNode* node) {
  if (node == start_) start_ = nullptr;
  if (node == goal_) goal_ = nullptr;
  FreeNode(node);
}

void AStarSearch::SetStartAndGoal(int32_t startX, int32_t startY, int32_t goalX, int32_t goalY) {
  FreeAllNodes();
  start_ = NewNode(startX, startY);
  goal_ = NewNode(goalX, goalY);
  state = kSearching;
  start_->g = 0.0f;
  start_->h = AStarGoalDistance(*start_, *goal_);
  start_->f = start_->g + start_->h;
  start_->parent = nullptr;
  open_.push_back(start_);
  std::push_heap(open_.begin(), open_.end(), Sinks);
  at_[Key(startX, startY)] = start_;
  stepCount = 0;
  cancelRequested = false;
}

void AStarSearch::AddSuccessor(int32_t x, int32_t y) { successors_.push_back(NewNode(x, y)); }

uint32_t AStarSearch::Step() {
  if (state == kSucceeded || state == kFailed) return state;
  if (open_.empty() || cancelRequested) {
    FreeAllNodes();
    state = kFailed;
    return state;
  }
  ++stepCount;
  std::pop_heap(open_.begin(), open_.end(), Sinks);
  AStarNode* n = open_.back();
  open_.pop_back();
  if (n->x == goal_->x && n->y == goal_->y) {
    goal_->parent = n->parent;
    if (n != start_) {
      // The goal node stands in for n at the end of the chain.
      FreeNode(n);
      for (AStarNode* node = goal_; node != start_ && node->parent; node = node->parent) node->parent->child = node;
    }
    FreeUnusedNodes();
    state = kSucceeded;
    return state;
  }
  successors_.clear();
  AStarGetSuccessors(*this, *n, n->parent);
  for (AStarNode* s : successors_) {
    const float newg = n->g + static_cast<float>(AStarTileCost(context, n->x, n->y));
    const auto at = at_.find(Key(s->x, s->y));
    AStarNode* existing = at != at_.end() ? at->second : nullptr;
    if (existing && existing->g <= newg) {
      FreeNode(s);
      continue;
    }
    s->parent = n;
    s->g = newg;
    s->h = AStarGoalDistance(*s, *goal_);
    s->f = s->g + s->h;
    if (existing) {
      // A dearer node at the same place gives way. With every g at 0 this never happens;
      // it is kept for a cost that would make it happen.
      const auto inClosed = std::find(closed_.begin(), closed_.end(), existing);
      if (inClosed != closed_.end()) {
        closed_.erase(inClosed);
      } else {
        open_.erase(std::find(open_.begin(), open_.end(), existing));
        std::make_heap(open_.begin(), open_.end(), Sinks);
      }
      FreeNode(existing);
    }
    open_.push_back(s);
    std::push_heap(open_.begin(), open_.end(), Sinks);
    at_[Key(s->x, s->y)] = s;
  }
  successors_.clear();
  closed_.push_back(n);
  return state;
}

void AStarSearch::FreeSolutionNodes() {
  AStarNode* node = start_;
  while (node) {
    AStarNode* next = node->child;
    Forget(node);
    node = next;
  }
  // A start at the goal has no chain: the goal node is still there.
  Forget(goal_);
}

void AStarSearch::FreeAllNodes() {
  for (AStarNode* n : live_) delete n;
  live_.clear();
  at_.clear();
  open_.clear();
  closed_.clear();
  successors_.clear();
  start_ = goal_ = nullptr;
  allocatedNodes = 0;
}

void AStarSearch::FreeUnusedNodes() {
  for (AStarNode* n : open_)
    if (!n->child && n != start_) FreeNode(n);
  for (AStarNode* n : closed_)
    if (!n->child && n != start_) FreeNode(n);
  open_.clear();
  closed_.clear();
}

bool AStarGetSuccessors(AStarSearch& search, const AStarNode& node, const AStarNode* parent) {
  static const int kOffsets[8][2] = {{-1, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, 0}, {0, -1}, {1, 0}, {0, 1}};
  for (const auto& o : kOffsets) {
    const int32_t x = node.x + o[0];
    const int32_t y = node.y + o[1];
    if (AStarTileCost(search.context, x, y) >= kAStarBlocked) continue;
    if (parent && parent->x == x && parent->y == y) continue;
    search.AddSuccessor(x, y);
  }
  return true;
}

bool AStarFindPath(const LevelGrid& grid, const Character* unit, int32_t startX, int32_t startY, int32_t goalX,
                   int32_t goalY, std::vector<LevelTile*>& out) {
  out.clear();
  AStarContext context;
  context.tiles = grid.tiles;
  context.width = grid.width;
  context.height = grid.height;
  context.unit = unit;
  AStarSearch search(context);
  search.SetStartAndGoal(startX, startY, goalX, goalY);
  uint32_t state = AStarSearch::kSearching;
  uint32_t calls = 0;
  while (state == AStarSearch::kSearching) {
    state = search.Step();
    // Past the limit the search gives up, even when this very step reached the goal.
    if (++calls > kAStarStepLimit) {
      search.FreeAllNodes();
      return false;
    }
  }
  if (state != AStarSearch::kSucceeded) return false;
  for (const AStarNode* n = search.SolutionStart()->child; n; n = n->child) out.push_back(grid.GetTile(n->x, n->y));
  search.FreeSolutionNodes();
  return true;
}

}  // namespace Vulmoth
