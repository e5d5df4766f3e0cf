// The mesh chunk against hand-built payloads: vertex strides, empty buffers, chained
// sections, palettes, the vertex format and what does not fit in it, untrusted section
// ranges, bone names and their resolution, locked buffers, the kind of the last node, and
// damaged payloads (cut anywhere, counts that overflow) leaving the model as it was.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/framework/GWFile.h"
#include "engine/gfx/AssetChunkHandlers.h"
#include "engine/gfx/AssetChunkWriter.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/AssetMeshPayload.h"
#include "engine/gfx/GWBone.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWMaterialList.h"
#include "engine/gfx/GWMeshSection.h"
#include "engine/gfx/GWTriangleMesh.h"
#include "engine/gfx/GWTriangleModel.h"
#include "engine/gfx/GWVertexStreamModifierSkin.h"
#include "tests/assets/AssetBytes.h"
#include "tests/meshes/MeshFixtures.h"

using namespace GlimmerwickGfx;
using AssetTest::Bytes;
using MeshTest::Load;

namespace {

constexpr uint32_t kModelType = 8;

// 4007 then 4003 for a node of the kind at the origin.
Bytes Object(uint32_t type, uint32_t id, const std::string& name, const std::string& parent = "NoName") {
  Bytes file;
  file.Chunk(4007.0f, Bytes().U32(type).U32(id).U32(0).Str(name).Str(parent));
  if (type != GW_TYPE_FIXED_MATERIAL) {
    Bytes node;
    node.U32(0);
    for (int m = 0; m < 2; ++m)
      for (int i = 0; i < 16; ++i) node.F32(i % 5 == 0 ? 1.0f : 0.0f);
    file.Chunk(4003.0f, node);
  }
  return file;
}

// A file holding a model named "model" whose mesh chunk is the payload, after `before`.
std::vector<uint8_t> ModelFile(const Bytes& mesh, const Bytes& before = Bytes(),
                               const Bytes& after = Bytes()) {
  Bytes file;
  file.Append(before).Append(Object(kModelType, 100, "model")).Chunk(4001.0f, mesh).Append(after);
  return file.v;
}

// Fields 1 to 5: the box (maximum first), S, the unused word, V.
Bytes Head(uint32_t S, uint32_t V) {
  return Bytes().F32(1).F32(2).F32(3).F32(-1).F32(-2).F32(-3).U32(S).U32(0xaaaa).U32(V);
}

// Fields 7 and 8: the mask and fourteen descriptors {offset, count, 2 unused, type}.
Bytes Format(uint32_t mask, const std::map<int, GWVertexAttribute>& attributes) {
  Bytes b;
  b.U32(mask);
  for (int k = 0; k < 14; ++k) {
    auto it = attributes.find(k);
    const GWVertexAttribute a = it == attributes.end() ? GWVertexAttribute() : it->second;
    b.U8(a.offset).U8(a.count).U8(0xee).U8(0xee).U32(a.type);
  }
  return b;
}

// Fields 3 to 12 of a section record, with no palette unless given.
Bytes Record(uint32_t firstIndex, uint32_t indexCount, uint32_t firstVertex, uint32_t endVertex,
             const std::vector<uint32_t>& palette = {}) {
  Bytes b;
  b.U32(GL_TRIANGLES).U32(0xbbbb).U32(firstIndex).U32(indexCount).U32(firstVertex).U32(endVertex).U32(0xcccc);
  b.U32(static_cast<uint32_t>(palette.size()));
  for (uint32_t p : palette) b.U32(p);
  return b.F32(-1).F32(-1).F32(-1).F32(1).F32(1).F32(1);
}

const std::map<int, GWVertexAttribute> kPositionOnly = {{0, {0, 3, GL_FLOAT}}};

GWTriangleModel* Model(AssetLoaderClass& loader) {
  return dynamic_cast<GWTriangleModel*>(loader.FindAsset(kModelType, "model"));
}

// The payload every damage case starts from: S 16, three vertices, position and colour,
// three indices, one section with one chained record and a palette of one, one bone.
Bytes StandardMesh(const std::map<std::string, uint32_t>& changed = {}) {
  auto field = [&](const char* name, uint32_t value) {
    auto it = changed.find(name);
    return it == changed.end() ? value : it->second;
  };
  Bytes b = Head(field("S", 16), field("V", 3));
  for (int v = 0; v < 3; ++v) b.F32(float(v)).F32(float(v == 1)).F32(float(v == 2)).U32(0xff0000ffu);
  b.Append(Format(0x401, {{0, {0, 3, GL_FLOAT}}, {10, {12, 4, GL_UNSIGNED_BYTE}}}));
  b.U32(field("I", 3)).Raw({0, 0, 1, 0, 2, 0});
  b.U32(field("N", 1));
  b.U32(field("material", 4)).Text("mat").U8(0);
  b.U32(field("E", 1));
  for (int r = 0; r < 2; ++r) {
    b.U32(GL_TRIANGLES).U32(0).U32(0).U32(3).U32(0).U32(3).U32(0).U32(field("P", 1)).U32(0);
    b.F32(0).F32(0).F32(0).F32(1).F32(1).F32(0);
  }
  b.U32(field("B", 1)).Str("bone").U32(0);
  return b;
}

}  // namespace

TEST(MeshChunk, VerticesAreStoredAtSixteenByteStrides) {
  const struct {
    uint32_t S, V, stride;
  } cases[] = {{36, 2, 48}, {32, 2, 32}, {24, 3, 32}, {16, 1, 16}, {1, 2, 16}, {17, 2, 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE("S = " + std::to_string(c.S));
    AssetLoaderClass loader;
    Bytes mesh = Head(c.S, c.V);
    for (uint32_t i = 0; i < c.S * c.V; ++i) mesh.U8(static_cast<uint8_t>(i + 1));
    mesh.Append(Format(0, {})).U32(0).U32(0).U32(0);
    const AssetParseStats stats = Load(loader, ModelFile(mesh));
    EXPECT_EQ(stats.applied, stats.records);
    GWTriangleModel* model = Model(loader);
    ASSERT_NE(model, nullptr);
    const GWVertexBuffer& vb = model->mesh->vertexBuffer;
    EXPECT_EQ(vb.stride, c.stride);
    EXPECT_EQ(vb.stridePad, c.stride - c.S);
    EXPECT_EQ(vb.vertexCount, c.V);
    ASSERT_NE(vb.data, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(vb.data) % 16, 0u);
    for (uint32_t v = 0; v < c.V; ++v) {
      for (uint32_t i = 0; i < c.S; ++i)
        EXPECT_EQ(vb.data[v * c.stride + i], static_cast<uint8_t>(v * c.S + i + 1));
      // The pad bytes stay as they were allocated.
      for (uint32_t i = c.S; i < c.stride; ++i) EXPECT_EQ(vb.data[v * c.stride + i], 0);
    }
    // The file gives the maximum first.
    EXPECT_EQ(model->boxMaximum.z, 3.0f);
    EXPECT_EQ(model->boxMinimum.y, -2.0f);
  }
}

TEST(MeshChunk, NoVerticesAndNoIndicesReadOnFromTheFollowingFields) {
  AssetLoaderClass loader;
  Bytes mesh = Head(24, 0);
  mesh.Append(Format(0x21, {{0, {0, 3, GL_FLOAT}}, {5, {12, 2, GL_FLOAT}}}));
  mesh.U32(0);  // I
  mesh.U32(1).Str("mat").U32(0).Append(Record(0, 0, 0, 0));
  mesh.U32(0);  // B
  const AssetParseStats stats = Load(loader, ModelFile(mesh, Object(GW_TYPE_FIXED_MATERIAL, 7, "mat")));
  EXPECT_EQ(stats.applied, stats.records);
  GWTriangleMesh* m = Model(loader)->mesh;
  EXPECT_EQ(m->vertexBuffer.data, nullptr);
  EXPECT_EQ(m->vertexBuffer.vertexCount, 0u);
  EXPECT_EQ(m->indexBuffer.data, nullptr);
  EXPECT_EQ(m->indexBuffer.indexCount, 0u);
  EXPECT_EQ(m->vertexBuffer.attributeMask, 0x21u);
  EXPECT_EQ(m->vertexBuffer.format[5].offset, 12);
  EXPECT_EQ(m->vertexBuffer.format[5].count, 2);
  ASSERT_EQ(m->sectionCount, 1u);
  EXPECT_EQ(m->sections[0]->primitiveMode, static_cast<uint32_t>(GL_TRIANGLES));
  EXPECT_EQ(m->materialList->Entry(0), loader.FindAsset(GW_TYPE_FIXED_MATERIAL, "mat"));
  EXPECT_EQ(m->boneCount, 0u);
}

TEST(MeshChunk, ChainedSectionsFollowTheirSectionAndShareItsMaterial) {
  AssetLoaderClass loader;
  Bytes mesh = Head(12, 3);
  for (int i = 0; i < 9; ++i) mesh.F32(0);
  mesh.Append(Format(0x1, kPositionOnly));
  mesh.U32(12);
  for (int i = 0; i < 12; ++i) mesh.U8(static_cast<uint8_t>(i % 3)).U8(0);
  mesh.U32(2);
  // Section 0 with two chained records behind it, then section 1 with none. The palettes
  // narrow each entry to its low byte.
  mesh.Str("first").U32(2).Append(Record(0, 3, 0, 3, {0, 255, 256, 260}));
  mesh.Append(Record(3, 3, 0, 3)).Append(Record(6, 3, 1, 2, {1}));
  mesh.Str("second").U32(0).Append(Record(9, 3, 0, 3));
  mesh.U32(0);
  Bytes before = Object(GW_TYPE_FIXED_MATERIAL, 1, "first");
  before.Append(Object(GW_TYPE_FIXED_MATERIAL, 2, "second"));
  Load(loader, ModelFile(mesh, before));
  GWTriangleMesh* m = Model(loader)->mesh;
  ASSERT_EQ(m->sectionCount, 2u);
  ASSERT_EQ(m->materialList->count, 2u);
  EXPECT_STREQ(m->materialList->Entry(0)->GetName(), "first");
  EXPECT_STREQ(m->materialList->Entry(1)->GetName(), "second");
  const GWMeshSection* s = m->sections[0];
  EXPECT_EQ(s->paletteCount, 4u);
  EXPECT_EQ(std::vector<uint8_t>(s->bonePalette, s->bonePalette + 4), (std::vector<uint8_t>{0, 255, 0, 4}));
  ASSERT_NE(s->next, nullptr);
  EXPECT_EQ(s->next->firstIndex, 3u);
  ASSERT_NE(s->next->next, nullptr);
  EXPECT_EQ(s->next->next->firstIndex, 6u);
  EXPECT_EQ(s->next->next->firstVertex, 1u);
  EXPECT_EQ(s->next->next->endVertex, 2u);
  EXPECT_EQ(s->next->next->paletteCount, 1u);
  EXPECT_EQ(s->next->next->next, nullptr);
  EXPECT_EQ(m->sections[1]->firstIndex, 9u);
  EXPECT_EQ(m->sections[1]->next, nullptr);
}

TEST(MeshChunk, AttributesThatDoNotFitInTheVertexAreDropped) {
  // S = 24: position 3 floats at 0, texture coordinates 2 floats at 12 and colour 4 bytes
  // at 20 fit; the rest would be read past the vertex, or have a type of no known size.
  const struct {
    const char* what;
    int k;
    GWVertexAttribute a;
    bool kept;
  } cases[] = {
      {"position", 0, {0, 3, GL_FLOAT}, true},
      {"texture coordinates", 5, {12, 2, GL_FLOAT}, true},
      {"colour", 10, {20, 4, GL_UNSIGNED_BYTE}, true},
      {"normal at 16 needs 12 bytes", 3, {16, 3, GL_FLOAT}, false},
      {"normal is always 3 components", 3, {16, 1, GL_FLOAT}, false},
      {"colour as 32-bit integers", 10, {20, 1, GL_INT}, false},
      {"texture coordinates of no components", 5, {12, 0, GL_FLOAT}, false},
      {"colour past the vertex", 10, {22, 4, GL_UNSIGNED_BYTE}, false},
      {"blend indices in the vertex", 2, {20, 4, GL_UNSIGNED_BYTE}, true},
      {"blend weights past it", 1, {20, 2, GL_FLOAT}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AssetLoaderClass loader;
    Bytes mesh = Head(24, 1);
    for (int i = 0; i < 24; ++i) mesh.U8(0);
    mesh.Append(Format(1u << c.k, {{c.k, c.a}})).U32(0).U32(0).U32(0);
    Load(loader, ModelFile(mesh));
    const GWVertexBuffer& vb = Model(loader)->mesh->vertexBuffer;
    EXPECT_EQ(vb.attributeMask, c.kept ? 1u << c.k : 0u);
    EXPECT_EQ(vb.format[c.k].type, c.kept ? c.a.type : 0u);
  }
}

TEST(MeshChunk, SectionsWhoseIndicesReachPastTheBuffersDrawNothing) {
  AssetLoaderClass loader;
  Bytes mesh = Head(12, 3);
  for (int i = 0; i < 9; ++i) mesh.F32(0);
  mesh.Append(Format(0x1, kPositionOnly));
  mesh.U32(6).Raw({0, 0, 1, 0, 2, 0, 0, 0, 3, 0, 2, 0});  // index 4 is 3: no such vertex
  mesh.U32(4);
  mesh.Str("").U32(0).Append(Record(0, 3, 0, 3));   // fine
  mesh.Str("").U32(0).Append(Record(3, 3, 0, 3));   // names vertex 3
  mesh.Str("").U32(0).Append(Record(4, 3, 0, 3));   // runs past the six indices
  mesh.Str("").U32(0).Append(Record(0, 3, 5, 90));  // skins past the three vertices
  mesh.U32(0);
  Load(loader, ModelFile(mesh));
  GWTriangleMesh* m = Model(loader)->mesh;
  ASSERT_EQ(m->sectionCount, 4u);
  EXPECT_EQ(m->sections[0]->indexCount, 3u);
  EXPECT_EQ(m->sections[1]->indexCount, 0u);
  EXPECT_EQ(m->sections[2]->indexCount, 0u);
  EXPECT_EQ(m->sections[3]->indexCount, 3u);
  EXPECT_EQ(m->sections[3]->firstVertex, 3u);
  EXPECT_EQ(m->sections[3]->endVertex, 3u);
  // A material name that nothing has leaves the entry empty.
  EXPECT_EQ(m->materialList->Entry(0), nullptr);
}

TEST(MeshChunk, BoneNamesResolveToTheBonesOfTheFile) {
  // The rig comes after the model: names are turned into bones once the file is read.
  Bytes rig = Object(GW_TYPE_DUMMY, 1, "rig");
  rig.Append(Object(GW_TYPE_BONE, 2, "hip", "rig")).Append(Object(GW_TYPE_BONE, 3, "knee", "hip"));
  rig.Append(Object(GW_TYPE_DUMMY, 4, "marker"));
  const struct {
    const char* what;
    std::vector<std::string> names;
    std::vector<const char*> bound;  // null: the slot stays empty
    const char* root;
  } cases[] = {
      {"both bones", {"hip", "knee"}, {"hip", "knee"}, "rig"},
      {"the last is missing: no skeleton root", {"hip", "ankle"}, {"hip", nullptr}, nullptr},
      {"a dummy of the name is no bone", {"knee", "marker"}, {"knee", nullptr}, nullptr},
      {"only the last", {"nothing", "knee"}, {nullptr, "knee"}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AssetLoaderClass loader;
    Bytes mesh = Head(32, 1);
    for (int i = 0; i < 32; ++i) mesh.U8(0);
    mesh.Append(Format(0x7, {{0, {0, 3, GL_FLOAT}}, {1, {12, 2, GL_FLOAT}}, {2, {20, 4, GL_UNSIGNED_BYTE}}}));
    mesh.U32(0).U32(0).U32(static_cast<uint32_t>(c.names.size()));
    for (const std::string& n : c.names) mesh.Str(n).U32(0xdddd);
    Load(loader, ModelFile(mesh, Bytes(), rig));
    GWTriangleMesh* m = Model(loader)->mesh;
    ASSERT_EQ(m->boneCount, c.names.size());
    EXPECT_TRUE(m->bonesResolved);
    for (uint32_t b = 0; b < m->boneCount; ++b) {
      GWBone* bone = m->Bone(b);
      if (!c.bound[b]) {
        EXPECT_EQ(bone, nullptr);
        EXPECT_EQ(m->BoneName(b), nullptr);  // the name is gone either way
        continue;
      }
      ASSERT_NE(bone, nullptr);
      EXPECT_EQ(bone->name, c.bound[b]);
      EXPECT_EQ(bone->backLink, m);
      EXPECT_EQ(bone->referenceCount, 2);  // the loader's and the mesh's
    }
    GWNode* root = m->SkeletonRoot();
    EXPECT_EQ(root ? root->name : std::string("none"), c.root ? c.root : "none");
    // Prepared for skinning: a bind pose and the two-weight modifier in slot 0.
    EXPECT_TRUE(m->vertexBuffer.bindPoseCopyPresent);
    EXPECT_EQ(m->streamModifiers[0], &GWVertexStreamModifierSkin::CreateInstances()->twoWeights);
    EXPECT_TRUE(m->IsSkinned());
  }
}

TEST(MeshChunk, LockedBuffersAreReadPast) {
  // A chunk of a test's own, between the model's 4003 and its 4001, locks both buffers.
  const AssetChunkRow saved = SetChunkRow({4016.0f,
                                           [](AssetChunkContext& c) {
                                             auto* model = dynamic_cast<GWTriangleModel*>(c.lastNode);
                                             model->mesh->vertexBuffer.lockFlag = 1;
                                             model->mesh->indexBuffer.lockFlag = 1;
                                             return AssetChunkResult::Applied;
                                           },
                                           true});
  AssetLoaderClass loader;
  Bytes file = Object(kModelType, 100, "model");
  file.Chunk(4016.0f, Bytes());
  file.Chunk(4001.0f, StandardMesh());
  const AssetParseStats stats = Load(loader, file.v);
  SetChunkRow(saved.handler ? saved : AssetChunkRow{4016.0f, nullptr, false});
  EXPECT_EQ(stats.applied, stats.records);
  GWTriangleMesh* m = Model(loader)->mesh;
  EXPECT_EQ(m->vertexBuffer.data, nullptr);
  EXPECT_EQ(m->vertexBuffer.attributeMask, 0u);
  EXPECT_EQ(m->indexBuffer.data, nullptr);
  // What follows the buffers is read all the same.
  ASSERT_EQ(m->sectionCount, 1u);
  EXPECT_NE(m->sections[0]->next, nullptr);
  EXPECT_EQ(m->boneCount, 1u);
  m->vertexBuffer.Unlock();
  m->indexBuffer.Unlock();
}

TEST(MeshChunk, OnlyTheMeshOfAModelPlacedByItsNodeChunkIsFilled) {
  AssetLoaderClass loader;
  Bytes file = Object(GW_TYPE_DUMMY, 1, "dummy");
  file.Chunk(4001.0f, StandardMesh());
  // A model without its 4003: the last node is still none.
  file.Chunk(4007.0f, Bytes().U32(kModelType).U32(2).U32(0).Str("bare").Str("NoName"));
  file.Chunk(4001.0f, StandardMesh());
  const AssetParseStats stats = Load(loader, file.v);
  EXPECT_EQ(stats.skipped, 2u);
  auto* bare = dynamic_cast<GWTriangleModel*>(loader.FindAsset(kModelType, "bare"));
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->mesh->sectionCount, 0u);
}

TEST(MeshChunk, TheWriterWritesTheLayoutTheReaderReads) {
  // The standard payload decoded and written again gives the same bytes, its unused words
  // being 0.
  Bytes payload = StandardMesh();
  Bytes file;
  file.Chunk(4001.0f, payload);
  GlimmerwickFramework::GWFile f;
  f.OpenMemory(file.v.data(), static_cast<uint32_t>(file.size()));
  AssetFileChunkFile chunks(&f);
  ASSERT_NE(chunks.ReadChunkList(), nullptr);
  chunks.currentChunk = chunks.firstChunk;
  uint32_t at = 0;
  AssetMeshPayload decoded;
  ASSERT_TRUE(ReadMeshPayload(chunks, at, decoded));
  EXPECT_EQ(at, payload.size());
  AssetChunkWriter w;
  w.WriteMesh(decoded);
  std::vector<uint8_t> expected = file.v;
  // Field 4 (at payload byte 28) and the two unused bytes of each descriptor (from byte 88
  // on, after the 48 vertex bytes and the mask) are written as 0.
  const size_t payloadAt = 12;
  for (size_t i = 28; i < 32; ++i) expected[payloadAt + i] = 0;
  for (size_t k = 0; k < 14; ++k)
    expected[payloadAt + 88 + 8 * k + 2] = expected[payloadAt + 88 + 8 * k + 3] = 0;
  EXPECT_EQ(w.Bytes(), expected);
}

TEST(MeshChunk, AnyCutOfThePayloadIsDamagedAndChangesNothing) {
  const Bytes whole = StandardMesh();
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    Bytes part;
    part.v.assign(whole.v.begin(), whole.v.begin() + static_cast<std::ptrdiff_t>(cut));
    AssetLoaderClass loader;
    const AssetParseStats stats = Load(loader, ModelFile(part));
    EXPECT_EQ(stats.damaged, 1u);
    GWTriangleModel* model = Model(loader);
    EXPECT_EQ(model->boxMaximum.x, 0.0f);
    EXPECT_EQ(model->mesh->vertexBuffer.data, nullptr);
    EXPECT_EQ(model->mesh->sectionCount, 0u);
    EXPECT_EQ(model->mesh->boneCount, 0u);
  }
  AssetLoaderClass loader;
  EXPECT_EQ(Load(loader, ModelFile(whole)).damaged, 0u);
}

TEST(MeshChunk, CountsPastThePayloadAreDamaged) {
  // Each count is checked in 64 bits against the bytes left: products that wrap round in
  // 32 bits to something small are caught, and nothing is allocated for them.
  const struct {
    const char* field;
    uint32_t value;
  } cases[] = {
      {"V", 1000},        {"V", 0x10000000},  // V x 16 wraps to 0
      {"S", 0},           {"S", 0x40000000}, {"S", 0xfffffff8},
      {"I", 1000},        {"I", 0x80000000},  // 2 x I wraps to 0
      {"N", 2},           {"N", 0xffffffff}, {"E", 2},
      {"E", 0xffffffff},  {"P", 1000},       {"P", 0x40000001},  // 4 x P wraps to 4
      {"B", 2},           {"B", 0xffffffff}, {"material", 0xffffffff},
      {"material", 5000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + std::to_string(c.value));
    AssetLoaderClass loader;
    const AssetParseStats stats = Load(loader, ModelFile(StandardMesh({{c.field, c.value}})));
    EXPECT_EQ(stats.damaged, 1u);
    EXPECT_EQ(Model(loader)->mesh->vertexBuffer.data, nullptr);
  }
}
