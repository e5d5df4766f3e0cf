// The mesh chunk: bounded decoding of the payload and its application to a model's mesh.
#include "engine/gfx/AssetMeshPayload.h"

#include <GL/gl.h>

#include <cstdint>
#include <cstring>

#include "engine/gfx/AssetChunkHandlers.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetFileLoadClass.h"
#include "engine/gfx/GWMaterial.h"
#include "engine/gfx/GWMaterialList.h"
#include "engine/gfx/GWMeshSection.h"
#include "engine/gfx/GWTriangleMesh.h"
#include "engine/gfx/GWTriangleModel.h"

namespace GlimmerwickGfx {

namespace {

constexpr uint32_t kFormatBytes = 8 * GWVertexBuffer::kAttributes;
// The fewest bytes a record can take, so that a count can be checked before its records
// are read: a string is at least its length word.
constexpr uint64_t kChainedRecordBytes = 7 * 4 + 4 + 2 * 12;
constexpr uint64_t kSectionRecordBytes = 4 + 4 + kChainedRecordBytes;
constexpr uint64_t kBoneRecordBytes = 4 + 4;

uint32_t LoadU32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// count x each bytes still to come: false (and the chunk's reads failed) when they are not
// there.
bool Fits(AssetFileChunkFile& file, uint32_t& position, uint64_t count, uint64_t each) {
  if (count * each <= file.Remaining(position)) return true;
  // A read of more than is left fails the chunk and moves to its end.
  file.ReadBytes(position, nullptr, file.Remaining(position) + 1);
  return false;
}

void ReadRecord(AssetFileChunkFile& file, uint32_t& at, AssetMeshSectionRecord& r) {
  r.primitiveMode = file.ReadInt(at);
  file.ReadInt(at);  // not used
  r.firstIndex = file.ReadInt(at);
  r.indexCount = file.ReadInt(at);
  r.firstVertex = file.ReadInt(at);
  r.endVertex = file.ReadInt(at);
  file.ReadInt(at);  // not used
  const uint32_t p = file.ReadInt(at);
  if (!Fits(file, at, p, 4)) return;
  r.palette.resize(p);
  // Values above 255 keep their low byte, as the section stores a byte per entry.
  for (uint8_t& entry : r.palette) entry = static_cast<uint8_t>(file.ReadInt(at) & 0xff);
  file.ReadVector3(at, r.boundsMinimum);
  file.ReadVector3(at, r.boundsMaximum);
}

// An attribute the draw or the skinning may read must lie inside the file's vertex.
bool AttributeFits(int k, const GWVertexAttribute& a, uint32_t vertexSize) {
  const uint32_t size = GetGLTypeSize(a.type);
  if (size == 0 || a.count == 0) return false;
  // The draw takes positions from the vertex's start and normals as three components.
  const uint32_t offset = k == GW_ATTRIBUTE_POSITION ? 0 : a.offset;
  const uint32_t count = k == GW_ATTRIBUTE_NORMAL ? 3 : a.count;
  return uint64_t{offset} + uint64_t{count} * size <= vertexSize;
}

// The record as the section keeps it; one whose indices reach past the index buffer or
// name a vertex past the vertex buffer draws nothing, and its skinned range is cut to the
// vertices there are.
void FillSection(GWMeshSection& s, const AssetMeshSectionRecord& r, const GWTriangleMesh& mesh) {
  s.primitiveMode = r.primitiveMode;
  s.firstIndex = r.firstIndex;
  s.indexCount = r.indexCount;
  const uint32_t vertices = mesh.vertexBuffer.vertexCount;
  s.endVertex = r.endVertex < vertices ? r.endVertex : vertices;
  s.firstVertex = r.firstVertex < s.endVertex ? r.firstVertex : s.endVertex;
  s.SetPalette(r.palette.data(), static_cast<uint32_t>(r.palette.size()));
  s.boundsMinimum = GWVector3(r.boundsMinimum[0], r.boundsMinimum[1], r.boundsMinimum[2]);
  s.boundsMaximum = GWVector3(r.boundsMaximum[0], r.boundsMaximum[1], r.boundsMaximum[2]);
  bool drawable = uint64_t{r.firstIndex} + r.indexCount <= mesh.indexBuffer.indexCount;
  for (uint32_t i = 0; drawable && i < r.indexCount; ++i)
    drawable = mesh.indexBuffer.data[r.firstIndex + i] < vertices;
  if (!drawable) {
    s.firstIndex = 0;
    s.indexCount = 0;
  }
}

void ApplyVertices(GWTriangleMesh& mesh, const AssetMeshPayload& p) {
  GWVertexBuffer& buffer = mesh.vertexBuffer;
  if (buffer.lockFlag) return;
  buffer.lockFlag = 1;
  const uint64_t stride = GWMeshStride(p.vertexSize);
  // The old vertices go whatever comes: with none, or too many to hold, there are none.
  buffer.ReleaseData();
  if (p.vertexCount > 0 && buffer.Allocate(p.vertexCount, static_cast<uint32_t>(stride))) {
    for (uint32_t v = 0; v < p.vertexCount; ++v)
      std::memcpy(buffer.data + v * stride, p.vertices.data() + uint64_t{v} * p.vertexSize, p.vertexSize);
  }
  buffer.stride = static_cast<uint32_t>(stride);
  buffer.stridePad = static_cast<uint32_t>(stride - p.vertexSize);
  buffer.attributeMask = p.attributeMask;
  for (int k = 0; k < GWVertexBuffer::kAttributes; ++k) {
    buffer.format[k] = p.format[k];
    if (!AttributeFits(k, p.format[k], p.vertexSize)) {
      buffer.format[k] = GWVertexAttribute();
      buffer.attributeMask &= ~(1u << k);
    }
  }
  buffer.lockFlag = 0;
}

void ApplyIndices(GWTriangleMesh& mesh, const AssetMeshPayload& p) {
  GWIndexBuffer& buffer = mesh.indexBuffer;
  if (buffer.lockFlag) return;
  buffer.lockFlag = 1;
  buffer.ReleaseData();
  const auto count = static_cast<uint32_t>(p.indices.size());
  if (count > 0 && buffer.Allocate(count)) std::memcpy(buffer.data, p.indices.data(), size_t{count} * 2);
  buffer.lockFlag = 0;
}

void ApplySections(GWTriangleMesh& mesh, const AssetMeshPayload& p, AssetFileLoadClass* loader) {
  const auto n = static_cast<uint32_t>(p.sections.size());
  if (n == 0) return;
  // A list shared with another mesh is not this mesh's to change.
  if (!mesh.materialList || (mesh.cloneFlags & GWTriangleMesh::kCloneSharedMaterials)) mesh.CreateData();
  mesh.materialList->Resize(n);
  mesh.AllocSections(n);
  for (uint32_t i = 0; i < n; ++i) {
    const AssetMeshSection& section = p.sections[i];
    GWRef* found = loader && !section.material.empty()
                       ? loader->FindAsset(GW_TYPE_ANY_MATERIAL, section.material.c_str())
                       : nullptr;
    if (auto* material = dynamic_cast<GWMaterial*>(found)) mesh.materialList->SetEntry(i, material);
    GWMeshSection* link = mesh.sections[i];
    for (size_t r = 0; r < section.records.size(); ++r) {
      if (r > 0) {
        link->next = new GWMeshSection();
        link = link->next;
      }
      FillSection(*link, section.records[r], mesh);
    }
  }
}

}  // namespace

uint64_t GWMeshStride(uint32_t vertexSize) { return (uint64_t{vertexSize} + 15) & ~uint64_t{15}; }

bool ReadMeshPayload(AssetFileChunkFile& file, uint32_t& at, AssetMeshPayload& out) {
  out = AssetMeshPayload();
  file.ReadVector3(at, out.boxMaximum);
  file.ReadVector3(at, out.boxMinimum);
  out.vertexSize = file.ReadInt(at);
  file.ReadInt(at);  // not used
  out.vertexCount = file.ReadInt(at);
  if (file.ReadFailed()) return false;
  // Vertices of no bytes have nothing to draw from; a size that cannot be padded to a
  // stride is no vertex size.
  if ((out.vertexCount > 0 && out.vertexSize == 0) || GWMeshStride(out.vertexSize) > UINT32_MAX) {
    file.ReadBytes(at, nullptr, file.Remaining(at) + 1);
    return false;
  }
  if (!Fits(file, at, out.vertexCount, out.vertexSize)) return false;
  out.vertices.resize(uint64_t{out.vertexCount} * out.vertexSize);
  file.ReadBytes(at, out.vertices.data(), static_cast<uint32_t>(out.vertices.size()));

  out.attributeMask = file.ReadInt(at);
  uint8_t format[kFormatBytes];
  file.ReadBytes(at, format, kFormatBytes);
  for (int k = 0; k < GWVertexBuffer::kAttributes; ++k) {
    const uint8_t* d = format + 8 * k;
    out.format[k] = GWVertexAttribute{d[0], d[1], LoadU32(d + 4)};
  }

  const uint32_t indexCount = file.ReadInt(at);
  if (!Fits(file, at, indexCount, 2)) return false;
  std::vector<uint8_t> indexBytes(uint64_t{indexCount} * 2);
  file.ReadBytes(at, indexBytes.data(), static_cast<uint32_t>(indexBytes.size()));
  out.indices.resize(indexCount);
  for (uint32_t i = 0; i < indexCount; ++i)
    out.indices[i] = static_cast<uint16_t>(indexBytes[2 * i] | indexBytes[2 * i + 1] << 8);

  const uint32_t sectionCount = file.ReadInt(at);
  if (!Fits(file, at, sectionCount, kSectionRecordBytes)) return false;
  out.sections.resize(sectionCount);
  for (AssetMeshSection& section : out.sections) {
    file.ReadString(at, section.material);
    const uint32_t chained = file.ReadInt(at);
    if (!Fits(file, at, uint64_t{chained} + 1, kChainedRecordBytes)) return false;
    section.records.resize(uint64_t{chained} + 1);
    for (AssetMeshSectionRecord& record : section.records) ReadRecord(file, at, record);
    if (file.ReadFailed()) return false;
  }

  const uint32_t boneCount = file.ReadInt(at);
  if (!Fits(file, at, boneCount, kBoneRecordBytes)) return false;
  out.boneNames.resize(boneCount);
  for (std::string& boneName : out.boneNames) {
    file.ReadString(at, boneName);
    file.ReadInt(at);  // not used
  }
  return !file.ReadFailed();
}

void ApplyMeshPayload(GWTriangleModel& model, const AssetMeshPayload& p, AssetFileLoadClass* loader) {
  model.boxMaximum = GWVector3(p.boxMaximum[0], p.boxMaximum[1], p.boxMaximum[2]);
  model.boxMinimum = GWVector3(p.boxMinimum[0], p.boxMinimum[1], p.boxMinimum[2]);
  if (!model.mesh) model.CreateData();
  GWTriangleMesh& mesh = *model.mesh;
  ApplyVertices(mesh, p);
  ApplyIndices(mesh, p);
  ApplySections(mesh, p, loader);
  const auto bones = static_cast<uint32_t>(p.boneNames.size());
  if (bones == 0) return;
  // The bind-pose copy, empty bone slots and the skin modifier; the names wait for the end
  // of the file.
  mesh.AllocBones(bones);
  for (uint32_t b = 0; b < bones; ++b) mesh.SetBoneName(b, p.boneNames[b]);
}

AssetChunkResult ReadMeshChunk(AssetChunkContext& context) {
  auto* model = dynamic_cast<GWTriangleModel*>(context.lastNode);
  if (!model) return AssetChunkResult::Skipped;
  AssetMeshPayload payload;
  if (!ReadMeshPayload(*context.file, context.position, payload)) return AssetChunkResult::Damaged;
  ApplyMeshPayload(*model, payload, context.loader);
  return AssetChunkResult::Applied;
}

}  // namespace GlimmerwickGfx
