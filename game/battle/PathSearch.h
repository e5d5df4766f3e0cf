// The battle's path search: an open/closed-list A* over the grid in which entering any
// passable tile costs nothing, so nodes are ordered by their Manhattan distance to the
// goal alone. It heads straight for the goal and goes round obstacles only as far as it
// must: a greedy best-first search, not a shortest path. Action points are paid only
// afterwards, by LevelGrid::BuildMovePath.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Vulmoth {

class Character;
struct LevelGrid;
struct LevelTile;

struct AStarNode {
  AStarNode* parent = nullptr;  // the node this one was reached from
  AStarNode* child = nullptr;   // the next node of the found path
  float g = 0.0f;
  float h = 0.0f;
  float f = 0.0f;
  int32_t x = 0;
  int32_t y = 0;
};

// What the tile cost reads: the grid's tiles and size and the moving unit.
struct AStarContext {
  const LevelTile* tiles = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  const Character* unit = nullptr;
};

// The cost of a tile at or above which it cannot be entered.
constexpr uint32_t kAStarBlocked = 9;
// AStarFindPath gives up on a search that has taken more steps than this.
constexpr uint32_t kAStarStepLimit = 201;

// 0 for a tile of the grid that is walkable and empty or held by the moving unit; 9
// otherwise.
uint32_t AStarTileCost(const AStarContext& context, int32_t x, int32_t y);
// |x - goal x| + |y - goal y|.
float AStarGoalDistance(const AStarNode& node, const AStarNode& goal);

class AStarSearch {
 public:
  enum State : uint32_t { kSearching = 1, kSucceeded = 2, kFailed = 3, kOutOfMemory = 4 };

  explicit AStarSearch(const AStarContext& context) : context(context) {}
  // Frees whatever nodes are left.
  ~AStarSearch();
  AStarSearch(const AStarSearch&) = delete;
  AStarSearch& operator=(const AStarSearch&) = delete;

  // New start and goal nodes; the start alone on the open heap; searching.
  void SetStartAndGoal(int32_t startX, int32_t startY, int32_t goalX, int32_t goalY);
  // One expansion: pops the node of least f (ties as the standard heap operations leave
  // them), finishes on the goal, else opens its successors. Returns the state.
  uint32_t Step();
  // A new node at (x, y) on the successor list.
  void AddSuccessor(int32_t x, int32_t y);
  // The start of the solution (follow `child` to the goal) once the state is succeeded.
  const AStarNode* SolutionStart() const { return start_; }
  // Frees the solution's nodes, start to goal.
  void FreeSolutionNodes();
  // Frees every node and empties both lists.
  void FreeAllNodes();
  // Frees the open and closed nodes that are not on the solution and empties both lists.
  void FreeUnusedNodes();

  const AStarContext context;
  uint32_t state = kFailed;
  uint32_t stepCount = 0;
  uint32_t allocatedNodes = 0;
  bool cancelRequested = false;  // nothing in the game sets it

 private:
  static uint64_t Key(int32_t x, int32_t y) {
    return (uint64_t{static_cast<uint32_t>(x)} << 32) | static_cast<uint32_t>(y);
  }
  AStarNode* NewNode(int32_t x, int32_t y);
  void FreeNode(AStarNode* node);
  void Forget(AStarNode* node);

  std::vector<AStarNode*> open_;  // a binary min-heap on f
  std::vector<AStarNode*> closed_;
  std::vector<AStarNode*> successors_;
  // The open or closed node at each position.
  std::unordered_map<uint64_t, AStarNode*> at_;
  std::unordered_set<AStarNode*> live_;
  AStarNode* start_ = nullptr;
  AStarNode* goal_ = nullptr;
};

// Adds the node's neighbours that can be entered, except its parent's position, in the
// order (-1, -1), (+1, +1), (+1, -1), (-1, +1), (-1, 0), (0, -1), (+1, 0), (0, +1). A
// diagonal may pass between two blocked tiles. Always true.
bool AStarGetSuccessors(AStarSearch& search, const AStarNode& node, const AStarNode* parent);
// Searches from start to goal for the unit; `out` gets the path's tiles from the first
// step to the goal (the start excluded). Empty, and false, when the search fails or has
// not reached the goal within 201 steps. A start equal to the goal gives an empty path
// and true.
bool AStarFindPath(const LevelGrid& grid, const Character* unit, int32_t startX, int32_t startY, int32_t goalX,
                   int32_t goalY, std::vector<LevelTile*>& out);

}  // namespace Vulmoth
