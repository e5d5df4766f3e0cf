// The chunk dispatcher's table: one handler per chunk id, and the state the handlers share
// while one file is parsed. Each kind of engine object that asset files configure adds the
// rows of its chunks to the table in AssetChunkHandlers.cpp (kBuiltInChunkRows); tests can
// put in a handler of their own with SetChunkHandler.
#pragma once

#include <cstdint>

namespace GlimmerwickGfx {

class AssetFileChunkFile;
class AssetFileLoadClass;
class GWRef;
struct AssetFileChunk;

// Chunk ids (whole numbers stored as floats).
constexpr float kChunkMaterial = 4000.0f;
constexpr float kChunkMesh = 4001.0f;
constexpr float kChunkIgnored = 4002.0f;
constexpr float kChunkNode = 4003.0f;
constexpr float kChunkInverseBind = 4004.0f;
constexpr float kChunkTextPanel = 4005.0f;
constexpr float kChunkSprite = 4006.0f;
constexpr float kChunkObject = 4007.0f;
constexpr float kChunkTextureLayer = 4008.0f;
constexpr float kChunkCamera = 4009.0f;
constexpr float kChunkAnimationSet = 4010.0f;
constexpr float kChunkAnimationUV = 4011.0f;
constexpr float kChunkAnimationTRS = 4012.0f;
constexpr float kChunkAnimationParam = 4013.0f;
constexpr float kChunkParameter = 4014.0f;
constexpr float kChunkParticleSystem = 5000.0f;
constexpr float kChunkHeader = 6000.0f;

// The parent name that means "no parent".
constexpr const char* kNoParentName = "NoName";

// Dispatcher state: cleared at the start of each file, carried from chunk to chunk.
struct AssetChunkContext {
  AssetFileChunkFile* file = nullptr;
  AssetFileLoadClass* loader = nullptr;
  AssetFileChunk* chunk = nullptr;
  // Read position in the chunk's payload, from 0.
  uint32_t position = 0;
  // The object of the latest 4007, or none when its creation failed.
  GWRef* currentObject = nullptr;
  // The current object at the latest 4003 that applied to a node.
  GWRef* lastNode = nullptr;
  // The current object at the latest 4000.
  GWRef* lastMaterial = nullptr;
  // The third field of the latest 4007.
  uint32_t ownerId = 0;
};

enum class AssetChunkResult {
  Applied,
  Skipped,  // nothing to apply it to, or a target of the wrong kind
  Damaged,  // the payload is shorter than its fields: nothing of it was applied
};

using AssetChunkHandler = AssetChunkResult (*)(AssetChunkContext& context);

struct AssetChunkRow {
  float id;
  AssetChunkHandler handler;
  // Every chunk but the header and the object header configures the current object and is
  // skipped while there is none.
  bool needsCurrentObject;
};

// The row of a chunk id, or none for an id nobody handles.
const AssetChunkRow* FindChunkRow(float id);
// Puts in (or with no handler takes out) the row of an id; returns the row it replaced
// (handler none when there was none), so a test can restore it.
AssetChunkRow SetChunkRow(const AssetChunkRow& row);
AssetChunkRow RemoveChunkRow(float id);

// The handlers of the chunks every file uses.
AssetChunkResult ReadHeaderChunk(AssetChunkContext& context);       // 6000
AssetChunkResult ReadObjectChunk(AssetChunkContext& context);       // 4007
AssetChunkResult ReadNodeChunk(AssetChunkContext& context);         // 4003
AssetChunkResult ReadInverseBindChunk(AssetChunkContext& context);  // 4004
AssetChunkResult IgnoreChunk(AssetChunkContext& context);           // 4002

// The handlers of the chunks that configure objects of a kind (AssetSceneChunks.cpp).
AssetChunkResult ReadMaterialChunk(AssetChunkContext& context);      // 4000
AssetChunkResult ReadTextureLayerChunk(AssetChunkContext& context);  // 4008
AssetChunkResult ReadParameterChunk(AssetChunkContext& context);     // 4014
AssetChunkResult ReadCameraChunk(AssetChunkContext& context);        // 4009
AssetChunkResult ReadTextPanelChunk(AssetChunkContext& context);     // 4005
AssetChunkResult ReadSpriteChunk(AssetChunkContext& context);        // 4006
AssetChunkResult ReadMeshChunk(AssetChunkContext& context);          // 4001 (AssetMeshPayload.cpp)

// The handlers of the animation chunks (AssetAnimationChunks.cpp).
AssetChunkResult ReadAnimationSetChunk(AssetChunkContext& context);    // 4010
AssetChunkResult ReadUVAnimationChunk(AssetChunkContext& context);     // 4011
AssetChunkResult ReadTRSAnimationChunk(AssetChunkContext& context);    // 4012
AssetChunkResult ReadParamAnimationChunk(AssetChunkContext& context);  // 4013
// The particle-system settings (AssetParticleChunks.cpp).
AssetChunkResult ReadParticleSystemChunk(AssetChunkContext& context);  // 5000

}  // namespace GlimmerwickGfx
