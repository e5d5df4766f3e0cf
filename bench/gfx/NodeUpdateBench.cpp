// The world-transform pass over a tree of 10,000 nodes (a root, 99 children of 100 children
// each), with every node recomputed and with none: time per node. And the building of one
// parent's 64,000 children one at a time, with the pass over them: time per child (it
// stays flat as the list grows).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/gfx/GWDummy.h"

using namespace GlimmerwickGfx;

namespace {

constexpr int kChildren = 99;
constexpr int kGrandchildren = 100;
constexpr int kNodes = 1 + kChildren + kChildren * kGrandchildren;

struct Tree {
  GWDummy* root = nullptr;
  std::vector<GWDummy*> nodes;

  Tree() {
    root = new GWDummy();
    nodes.push_back(root);
    for (int i = 0; i < kChildren; ++i) {
      auto* child = new GWDummy();
      child->GetLocalMatrixForWrite().SetRotationZ(0.01f * float(i));
      GWNode::SetPosition(child, float(i), 0, 0);
      nodes.push_back(child);
      for (int j = 0; j < kGrandchildren; ++j) {
        auto* leaf = new GWDummy();
        GWNode::SetPosition(leaf, 0, float(j), 1);
        GWRef::AddChild(child, leaf);
        nodes.push_back(leaf);
      }
      GWRef::AddChild(root, child);
    }
    root->UpdateWorldTransform(nullptr);
  }
  ~Tree() {
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) GWRef::Release(*it);
  }
};

void PerNode(benchmark::State& state) {
  state.counters["per_node"] = benchmark::Counter(
      double(kNodes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Marking the root dirty is enough: each recomputed node hands dirtiness to its first child
// and its next sibling, so the whole tree is recomputed.
void BM_UpdateWorldTransformAllDirty(benchmark::State& state) {
  Tree tree;
  for (auto _ : state) {
    tree.root->GetLocalMatrixForWrite();
    tree.root->UpdateWorldTransform(nullptr);
    benchmark::DoNotOptimize(tree.nodes.back()->worldMatrix.m[12]);
  }
  PerNode(state);
}
BENCHMARK(BM_UpdateWorldTransformAllDirty);

void BM_UpdateWorldTransformNoneDirty(benchmark::State& state) {
  Tree tree;
  for (auto _ : state) {
    tree.root->UpdateWorldTransform(nullptr);
    benchmark::DoNotOptimize(tree.nodes.back()->worldMatrix.m[12]);
  }
  PerNode(state);
}
BENCHMARK(BM_UpdateWorldTransformNoneDirty);

void BM_BuildManyChildren(benchmark::State& state) {
  const int children = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto* root = new GWDummy();
    std::vector<GWDummy*> made;
    made.reserve(static_cast<size_t>(children));
    for (int i = 0; i < children; ++i) {
      auto* child = new GWDummy();
      GWNode::SetPosition(child, float(i), 0, 0);
      GWRef::AddChild(root, child);
      made.push_back(child);
    }
    root->UpdateWorldTransform(nullptr);
    benchmark::DoNotOptimize(made.front()->worldMatrix.m[12]);
    state.PauseTiming();
    for (auto it = made.rbegin(); it != made.rend(); ++it) GWRef::Release(*it);
    GWRef::Release(root);
    state.ResumeTiming();
  }
  state.counters["per_child"] = benchmark::Counter(
      double(children), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildManyChildren)->Arg(4000)->Arg(64000)->Unit(benchmark::kMillisecond);

}  // namespace
