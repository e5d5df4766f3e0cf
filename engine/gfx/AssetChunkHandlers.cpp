// The chunk handler table and the handlers of the chunks every asset file uses: the file
// header, the object header that creates and links each object, node transforms and bone
// bind matrices. Each handler reads all of its fields before it changes anything, so a
// short payload leaves its target as it was.
#include "engine/gfx/AssetChunkHandlers.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWBone.h"
#include "engine/gfx/GWNode.h"

namespace GlimmerwickGfx {

namespace {

// Chunk id, handler, whether it needs a current object. Each kind that asset files
// configure adds the rows of its chunks here.
const AssetChunkRow kBuiltInChunkRows[] = {
    {kChunkHeader, ReadHeaderChunk, false},
    {kChunkObject, ReadObjectChunk, false},
    {kChunkNode, ReadNodeChunk, true},
    {kChunkInverseBind, ReadInverseBindChunk, true},
    {kChunkIgnored, IgnoreChunk, true},
    {kChunkMaterial, ReadMaterialChunk, true},
    {kChunkTextureLayer, ReadTextureLayerChunk, true},
    {kChunkParameter, ReadParameterChunk, true},
    {kChunkCamera, ReadCameraChunk, true},
    {kChunkTextPanel, ReadTextPanelChunk, true},
    {kChunkSprite, ReadSpriteChunk, true},
    {kChunkMesh, ReadMeshChunk, true},
    {kChunkAnimationSet, ReadAnimationSetChunk, true},
    {kChunkAnimationUV, ReadUVAnimationChunk, true},
    {kChunkAnimationTRS, ReadTRSAnimationChunk, true},
    {kChunkAnimationParam, ReadParamAnimationChunk, true},
    {kChunkParticleSystem, ReadParticleSystemChunk, true},
};

std::vector<AssetChunkRow>& ChunkTable() {
  static std::vector<AssetChunkRow> table(std::begin(kBuiltInChunkRows), std::end(kBuiltInChunkRows));
  return table;
}

}  // namespace

const AssetChunkRow* FindChunkRow(float id) {
  for (const AssetChunkRow& row : ChunkTable()) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

AssetChunkRow RemoveChunkRow(float id) {
  std::vector<AssetChunkRow>& table = ChunkTable();
  for (auto it = table.begin(); it != table.end(); ++it) {
    if (it->id == id) {
      const AssetChunkRow old = *it;
      table.erase(it);
      return old;
    }
  }
  return AssetChunkRow{id, nullptr, false};
}

AssetChunkRow SetChunkRow(const AssetChunkRow& row) {
  const AssetChunkRow old = RemoveChunkRow(row.id);
  if (row.handler) ChunkTable().push_back(row);
  return old;
}

AssetChunkResult ReadHeaderChunk(AssetChunkContext& context) {
  AssetFileChunkFile& file = *context.file;
  const float version = file.ReadFloat(context.position);
  if (file.ReadFailed()) return AssetChunkResult::Damaged;
  // The seventeen words after the version carry nothing the engine reads.
  file.fileVersion = version;
  return AssetChunkResult::Applied;
}

AssetChunkResult ReadObjectChunk(AssetChunkContext& context) {
  AssetFileChunkFile& file = *context.file;
  uint32_t& at = context.position;
  context.currentObject = nullptr;
  const uint32_t typeId = file.ReadInt(at);
  const uint32_t id = file.ReadInt(at);
  const uint32_t ownerId = file.ReadInt(at);
  std::string name, parentName;
  file.ReadString(at, name);
  file.ReadString(at, parentName);
  if (file.ReadFailed()) return AssetChunkResult::Damaged;
  context.ownerId = ownerId;
  if (!context.loader) return AssetChunkResult::Skipped;
  GWRef* object = context.loader->CreateAsset(name.c_str(), typeId, false, nullptr);
  if (!object) return AssetChunkResult::Skipped;
  object->uniqueId = id;
  context.currentObject = object;
  // The shared default parameter only carries a name for the next 4014; it belongs to no
  // tree, as child or as parent. Nor is an object ever its own parent (a parent name equal to its own name
  // finds it, since it is registered already); AddChild refuses that and any ancestor.
  if (parentName != kNoParentName && typeId != GW_TYPE_PARAMETER) {
    GWRef* parent = FindRegisteredAsset(&GetAssetRegistry(), parentName.c_str());
    if (parent && parent != object && parent->typeId != GW_TYPE_PARAMETER) GWRef::AddChild(parent, object);
  }
  return AssetChunkResult::Applied;
}

AssetChunkResult ReadNodeChunk(AssetChunkContext& context) {
  GWNode* node = GWNode::AsNode(context.currentObject);
  // Node flags and matrices written into anything else would land on fields of another
  // kind; a later sprite or text panel chunk must not find a stale node either.
  context.lastNode = nullptr;
  if (!node) return AssetChunkResult::Skipped;
  AssetFileChunkFile& file = *context.file;
  const uint32_t flags = file.ReadInt(context.position);
  GWMatrix44 local, world;
  file.ReadMatrix(context.position, local);
  file.ReadMatrix(context.position, world);
  if (file.ReadFailed()) return AssetChunkResult::Damaged;
  node->nodeFlags |= flags | GW_NODE_DIRTY;
  node->localMatrix = local;
  node->worldMatrix = world;
  context.lastNode = node;
  return AssetChunkResult::Applied;
}

AssetChunkResult ReadInverseBindChunk(AssetChunkContext& context) {
  auto* bone = dynamic_cast<GWBone*>(context.currentObject);
  if (!bone) return AssetChunkResult::Skipped;
  // A bone that shares the matrix of a bone of the same name keeps that matrix.
  if (bone->cloneFlags & GW_BONE_SHARED_MATRIX) return AssetChunkResult::Applied;
  AssetFileChunkFile& file = *context.file;
  GWMatrix44 matrix;
  file.ReadMatrix(context.position, matrix);
  if (file.ReadFailed()) return AssetChunkResult::Damaged;
  // A new matrix rather than a write into the old one: clones made from this bone before
  // keep the matrix they were made with.
  bone->inverseBindMatrix = std::make_shared<GWMatrix44>(matrix);
  return AssetChunkResult::Applied;
}

AssetChunkResult IgnoreChunk(AssetChunkContext&) { return AssetChunkResult::Applied; }

}  // namespace GlimmerwickGfx
