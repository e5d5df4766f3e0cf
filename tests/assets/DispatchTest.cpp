// The chunk dispatcher over files built in memory: object trees and their order, roots,
// parents of other files, objects that cannot be made, unknown and misplaced chunks, node
// transforms, bone matrices, and short payloads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/GWFile.h"
#include "engine/gfx/AssetChunkHandlers.h"
#include "engine/gfx/AssetChunkWriter.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWBone.h"
#include "engine/platform/GWMessageBox.h"
#include "tests/assets/AssetBytes.h"
#include "tests/assets/AssetProbes.h"
#include "tests/support/AssetLoad.h"

using namespace GlimmerwickGfx;
using AssetTest::Bytes;
using GlimmerwickFramework::GWFile;

namespace {

constexpr auto& Load = TestSupport::LoadAssetBytes;

std::string NameOf(const GWRef* r) { return r && r->GetName() ? r->GetName() : "<none>"; }

// The names of an object's children in list order.
std::vector<std::string> Children(const GWRef* r) {
  std::vector<std::string> names;
  for (GWRef* c = r ? r->firstChild : nullptr; c; c = c->nextSibling) names.push_back(NameOf(c));
  return names;
}

GWNode* Node(AssetLoaderClass& loader, uint32_t type, const char* name) {
  return GWNode::AsNode(loader.FindAsset(type, name));
}

GWMatrix44 Translation(float x, float y, float z) {
  GWMatrix44 m;
  m.SetTranslation(GWVector3(x, y, z));
  return m;
}

// A handler for a private chunk id that records the dispatcher's state where it stands.
struct StateProbe {
  static constexpr float kId = 7777.0f;
  static std::vector<AssetChunkContext>& Seen() {
    static std::vector<AssetChunkContext> seen;
    return seen;
  }
  static AssetChunkResult Record(AssetChunkContext& c) {
    Seen().push_back(c);
    return AssetChunkResult::Applied;
  }
  StateProbe() {
    Seen().clear();
    saved = SetChunkRow({kId, Record, false});
  }
  ~StateProbe() { SetChunkRow(saved.handler ? saved : AssetChunkRow{kId, nullptr, false}); }
  AssetChunkRow saved{};
};

}  // namespace

TEST(AssetDispatch, ChildrenListInReverseFileOrderUnderTheirParents) {
  AssetLoaderClass loader;
  AssetChunkWriter w;
  w.WriteHeader();
  w.WriteObject(GW_TYPE_DUMMY, 1001, 0, "scene", "NoName");
  w.WriteObject(GW_TYPE_DUMMY, 1002, 0, "first", "scene");
  w.WriteObject(GW_TYPE_DUMMY, 1003, 0, "second", "scene");
  w.WriteObject(GW_TYPE_BONE, 1004, 0, "third", "scene");
  w.WriteObject(GW_TYPE_DUMMY, 1005, 0, "inner", "second");
  w.WriteObject(GW_TYPE_DUMMY, 1006, 0, "lost", "nobody");
  const AssetParseStats stats = Load(loader, w.Bytes());
  EXPECT_EQ(stats.records, 7u);
  EXPECT_EQ(stats.applied, 7u);
  GWRef* scene = loader.FindAsset(GW_TYPE_DUMMY, "scene");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->parent, nullptr);
  EXPECT_EQ(Children(scene), (std::vector<std::string>{"third", "second", "first"}));
  EXPECT_EQ(Children(loader.FindAsset(GW_TYPE_DUMMY, "second")), (std::vector<std::string>{"inner"}));
  // A parent that is not in the file leaves a root.
  EXPECT_EQ(loader.FindAsset(GW_TYPE_DUMMY, "lost")->parent, nullptr);
  // The file's ids replace the drawn ones.
  EXPECT_EQ(loader.FindAssetById(GW_TYPE_ANY, 1005), loader.FindAsset(GW_TYPE_DUMMY, "inner"));
  EXPECT_EQ(loader.FindAssetById(GW_TYPE_BONE, 1004), loader.FindAsset(GW_TYPE_BONE, "third"));
  // Moving a child by hand keeps the links sound.
  GWNode* first = Node(loader, GW_TYPE_DUMMY, "first");
  EXPECT_EQ(first->parent, scene);
}

TEST(AssetDispatch, ParentsResolveWithinOneFileOnly) {
  AssetLoaderClass loader;
  AssetChunkWriter one;
  one.WriteHeader();
  one.WriteObject(GW_TYPE_DUMMY, 2001, 0, "base", "NoName");
  Load(loader, one.Bytes());
  AssetChunkWriter two;
  two.WriteHeader();
  two.WriteObject(GW_TYPE_DUMMY, 2002, 0, "child", "base");
  two.WriteObject(GW_TYPE_DUMMY, 2003, 0, "local", "NoName");
  two.WriteObject(GW_TYPE_DUMMY, 2004, 0, "grandchild", "local");
  Load(loader, two.Bytes());
  EXPECT_EQ(loader.FindAsset(GW_TYPE_DUMMY, "child")->parent, nullptr);
  EXPECT_TRUE(Children(loader.FindAsset(GW_TYPE_DUMMY, "base")).empty());
  EXPECT_EQ(NameOf(loader.FindAsset(GW_TYPE_DUMMY, "grandchild")->parent), "local");
  // The registry holds the second file's objects only; the lists hold both files'.
  EXPECT_EQ(GetAssetRegistry().count, 3u);
  EXPECT_EQ(loader.GetCount(GW_TYPE_DUMMY), 4u);
}

TEST(AssetDispatch, AnObjectNamingItselfAsParentStaysARoot) {
  AssetLoaderClass loader;
  AssetChunkWriter w;
  w.WriteObject(GW_TYPE_DUMMY, 3001, 0, "loop", "loop");
  w.WriteObject(GW_TYPE_DUMMY, 3002, 0, "top", "NoName");
  w.WriteObject(GW_TYPE_DUMMY, 3003, 0, "top", "top");  // the first "top" is its parent
  Load(loader, w.Bytes());
  GWRef* loop = loader.FindAssetById(GW_TYPE_DUMMY, 3001);
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(loop->parent, nullptr);
  EXPECT_EQ(loop->firstChild, nullptr);
  EXPECT_EQ(loader.FindAssetById(GW_TYPE_DUMMY, 3003)->parent, loader.FindAssetById(GW_TYPE_DUMMY, 3002));
}

TEST(AssetDispatch, AnObjectThatCannotBeMadeSkipsItsChunks) {
  AssetLoaderClass loader;
  GlimmerwickPlatform::GWClearMessageBoxLog();
  AssetChunkWriter w;
  w.WriteObject(GW_TYPE_DUMMY, 4001, 0, "before", "NoName");
  w.WriteNode(0, Translation(1, 0, 0), Translation(1, 0, 0));
  w.WriteObject(9, 4002, 0, "ghost", "NoName");  // no kind 9
  w.WriteNode(0x4, Translation(5, 5, 5), Translation(5, 5, 5));
  w.WriteInverseBind(Translation(6, 6, 6));
  w.WriteObject(GW_TYPE_DUMMY, 4003, 0, "after", "ghost");
  const AssetParseStats stats = Load(loader, w.Bytes());
  ASSERT_EQ(GlimmerwickPlatform::GWMessageBoxLog().size(), 1u);
  EXPECT_EQ(GlimmerwickPlatform::GWMessageBoxLog()[0].text, "AssetLoaderClass,285");
  EXPECT_EQ(stats.skipped, 3u);  // the ghost's 4007 and its two chunks
  GWNode* before = Node(loader, GW_TYPE_DUMMY, "before");
  EXPECT_EQ(before->localMatrix.GetTranslation().x, 1.0f);
  EXPECT_FALSE(before->nodeFlags & 0x4);
  EXPECT_EQ(Node(loader, GW_TYPE_DUMMY, "after")->parent, nullptr);
}

TEST(AssetDispatch, UnknownChunksArePassedOver) {
  AssetLoaderClass loader;
  AssetChunkWriter w;
  w.WriteObject(GW_TYPE_DUMMY, 5001, 0, "node", "NoName");
  w.Begin(4999.5f);
  w.WriteInt(0xdeadbeef);
  w.End();
  w.Begin(4015.0f);  // a whole id next to the known ones that no kind handles
  w.End();
  w.WriteNode(0x1000, Translation(0, 2, 0), Translation(3, 2, 0));
  const AssetParseStats stats = Load(loader, w.Bytes());
  EXPECT_EQ(stats.unknown, 2u);
  GWNode* node = Node(loader, GW_TYPE_DUMMY, "node");
  EXPECT_EQ(node->nodeFlags, 0x1000u | GW_NODE_DIRTY);
  EXPECT_EQ(node->localMatrix.GetTranslation().y, 2.0f);
  EXPECT_EQ(node->worldMatrix.GetTranslation().x, 3.0f);
}

TEST(AssetDispatch, NodeChunksApplyToNodesOnly) {
  AssetTest::ProbeKinds probes;
  StateProbe probe;
  AssetLoaderClass loader;
  AssetChunkWriter w;
  w.WriteObject(GW_TYPE_DUMMY, 6001, 0, "node", "NoName");
  w.WriteNode(0, Translation(1, 1, 1), Translation(1, 1, 1));
  w.Begin(StateProbe::kId);
  w.End();
  // A record kind is no node: its 4003 is skipped and no later chunk finds a last node.
  w.WriteObject(AssetTest::ProbeRecord::kTypeId, 6002, 77, "record", "NoName");
  w.Begin(StateProbe::kId);
  w.End();
  w.WriteNode(0, Translation(2, 2, 2), Translation(2, 2, 2));
  w.Begin(StateProbe::kId);
  w.End();
  // A bone matrix for a dummy is skipped as well.
  w.WriteObject(GW_TYPE_DUMMY, 6003, 0, "plain", "NoName");
  w.WriteInverseBind(Translation(9, 9, 9));
  const AssetParseStats stats = Load(loader, w.Bytes());
  EXPECT_EQ(stats.skipped, 2u);
  ASSERT_EQ(StateProbe::Seen().size(), 3u);
  GWRef* node = loader.FindAsset(GW_TYPE_DUMMY, "node");
  GWRef* record = loader.FindAsset(AssetTest::ProbeRecord::kTypeId, "record");
  EXPECT_EQ(StateProbe::Seen()[0].lastNode, node);
  EXPECT_EQ(StateProbe::Seen()[0].ownerId, 0u);
  // A new object keeps the last node; a 4003 it cannot take clears it.
  EXPECT_EQ(StateProbe::Seen()[1].lastNode, node);
  EXPECT_EQ(StateProbe::Seen()[1].currentObject, record);
  EXPECT_EQ(StateProbe::Seen()[1].ownerId, 77u);
  EXPECT_EQ(StateProbe::Seen()[2].lastNode, nullptr);
  EXPECT_EQ(Node(loader, GW_TYPE_DUMMY, "node")->localMatrix.GetTranslation().x, 1.0f);
}

TEST(AssetDispatch, BoneMatricesOfSharedBonesStayShared) {
  AssetLoaderClass loader;
  AssetChunkWriter w;
  w.WriteObject(GW_TYPE_BONE, 7001, 0, "arm", "NoName");
  w.WriteInverseBind(Translation(0, 0, -10));
  w.WriteObject(GW_TYPE_BONE, 7002, 0, "arm", "NoName");
  w.WriteInverseBind(Translation(0, 0, -99));  // ignored: the bone shares the first's matrix
  Load(loader, w.Bytes());
  auto* first = dynamic_cast<GWBone*>(loader.FindAssetById(GW_TYPE_BONE, 7001));
  auto* second = dynamic_cast<GWBone*>(loader.FindAssetById(GW_TYPE_BONE, 7002));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->inverseBindMatrix->GetTranslation().z, -10.0f);
  EXPECT_EQ(second->inverseBindMatrix, first->inverseBindMatrix);

  // A bone of a later file with the same name shares it too.
  AssetChunkWriter later;
  later.WriteObject(GW_TYPE_BONE, 7003, 0, "arm", "NoName");
  later.WriteInverseBind(Translation(0, 0, -5));
  Load(loader, later.Bytes());
  auto* third = dynamic_cast<GWBone*>(loader.FindAssetById(GW_TYPE_BONE, 7003));
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->inverseBindMatrix->GetTranslation().z, -10.0f);
}

TEST(AssetDispatch, ShortPayloadsChangeNothing) {
  AssetLoaderClass loader;
  Bytes file;
  AssetChunkWriter w;
  w.WriteObject(GW_TYPE_BONE, 8001, 0, "bone", "NoName");
  file.v = w.Bytes();
  file.Chunk(4003.0f, Bytes().U32(0x4).F32(1).F32(2));        // flags and two floats of a matrix
  file.Chunk(4004.0f, Bytes().F32(1).F32(0).F32(0));          // three floats of a matrix
  file.Chunk(4007.0f, Bytes().U32(GW_TYPE_DUMMY).U32(8002));  // no owner, no names
  file.Chunk(4007.0f, Bytes().U32(GW_TYPE_DUMMY).U32(8003).U32(0).Str("half").U32(40).Text("NoName"));
  file.Chunk(6000.0f, Bytes().Raw({0, 0}));
  file.Record(4003.0f, 1.0f, 64).U32(0);  // cut inside its payload
  const AssetParseStats stats = Load(loader, file.v);
  EXPECT_EQ(stats.damaged, 5u);
  EXPECT_EQ(stats.trailingBytes, 16u);
  auto* bone = dynamic_cast<GWBone*>(loader.FindAsset(GW_TYPE_BONE, "bone"));
  ASSERT_NE(bone, nullptr);
  EXPECT_EQ(bone->nodeFlags, GW_NODE_DIRTY);
  EXPECT_EQ(bone->localMatrix.m[0], 1.0f);
  EXPECT_EQ(bone->localMatrix.m[1], 0.0f);
  EXPECT_EQ(bone->inverseBindMatrix->m[5], 1.0f);
  EXPECT_EQ(loader.GetCount(GW_TYPE_DUMMY), 0u);
}

TEST(AssetDispatch, AHeaderOnlyFileSetsTheVersionAndNothingElse) {
  AssetLoaderClass loader;
  AssetChunkWriter w;
  w.WriteHeader(1.25f);
  const std::vector<uint8_t>& bytes = w.Bytes();
  GWFile f;
  f.OpenMemory(bytes.data(), static_cast<uint32_t>(bytes.size()));
  AssetFileChunkFile file(&f);
  file.flags |= AssetFileChunkFile::kFieldTags;  // the dispatcher clears it
  AssetParseStats stats;
  file.ParseChunks(&loader, &stats);
  EXPECT_EQ(file.fileVersion, 1.25f);
  EXPECT_EQ(stats.applied, 1u);
  EXPECT_FALSE(file.flags & AssetFileChunkFile::kFieldTags);
  for (uint32_t t = 0; t < AssetLoaderClass::kListCount; ++t) EXPECT_EQ(loader.GetCount(t), 0u);
}

TEST(AssetDispatch, StateStartsEmptyInEveryFile) {
  StateProbe probe;
  AssetLoaderClass loader;
  AssetChunkWriter one;
  one.WriteObject(GW_TYPE_DUMMY, 9001, 55, "a", "NoName");
  one.WriteNode(0, GWMatrix44(), GWMatrix44());
  Load(loader, one.Bytes());
  AssetChunkWriter two;
  two.Begin(StateProbe::kId);
  two.End();
  two.WriteNode(0x4, GWMatrix44(), GWMatrix44());  // no current object in this file
  const AssetParseStats stats = Load(loader, two.Bytes());
  ASSERT_EQ(StateProbe::Seen().size(), 1u);
  EXPECT_EQ(StateProbe::Seen()[0].currentObject, nullptr);
  EXPECT_EQ(StateProbe::Seen()[0].lastNode, nullptr);
  EXPECT_EQ(StateProbe::Seen()[0].ownerId, 0u);
  EXPECT_EQ(stats.skipped, 1u);
  EXPECT_FALSE(Node(loader, GW_TYPE_DUMMY, "a")->nodeFlags & 0x4);
}

TEST(AssetDispatch, AnObjectGivenNoRecordAfterItsCreationIsCounted) {
  // A file cut on a record's boundary leaves no bytes over: only the object it created
  // last and shaped with nothing tells.
  const GWMatrix44 identity;
  AssetChunkWriter whole;
  whole.WriteHeader();
  whole.WriteObject(GW_TYPE_DUMMY, 1, 0, "first", "NoName");
  whole.WriteNode(0, identity, identity);
  whole.WriteObject(GW_TYPE_DUMMY, 2, 0, "second", "NoName");
  whole.WriteNode(0, identity, identity);
  AssetChunkWriter cut;
  cut.WriteHeader();
  cut.WriteObject(GW_TYPE_DUMMY, 1, 0, "first", "NoName");
  cut.WriteNode(0, identity, identity);
  cut.WriteObject(GW_TYPE_DUMMY, 2, 0, "second", "NoName");
  AssetChunkWriter bare;
  bare.WriteObject(GW_TYPE_DUMMY, 1, 0, "first", "NoName");
  bare.WriteObject(GW_TYPE_DUMMY, 2, 0, "second", "NoName");
  bare.WriteNode(0, identity, identity);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    uint32_t unshaped;
  } kCases[] = {{"whole", whole.Bytes(), 0}, {"cut after an object", cut.Bytes(), 1},
                {"an object followed by another", bare.Bytes(), 1}};
  for (const auto& c : kCases) {
    AssetLoaderClass loader;
    const AssetParseStats stats = Load(loader, c.bytes);
    EXPECT_EQ(stats.trailingBytes, 0u) << c.what;
    EXPECT_EQ(stats.unshaped, c.unshaped) << c.what;
  }
}
