// The payloads of the chunks that configure materials, parameters, cameras, text panels,
// sprites and particle systems, decoded into plain records. Each kind's chunk handler
// reads its payload here and then applies it to its object; keeping the decoding apart
// lets it be checked against hand-built bytes on its own. Every reader is bounded by the
// chunk and returns false (with nothing to apply) for a payload shorter than its fields.
#pragma once

#include <cstdint>
#include <string>

#include "engine/gfx/GWValueRecord.h"

namespace GlimmerwickGfx {

class AssetFileChunkFile;

// 4000.
struct AssetMaterialPayload {
  uint32_t flags = 0;
};
bool ReadMaterialPayload(AssetFileChunkFile& file, uint32_t& position, AssetMaterialPayload& out);

// 4014, the value after the lookups: a kind, then an s32 (3), f32 (5), vector3 (11),
// vector4 (14) or ONE byte (24). Other kinds carry no value: out.kind is the kind read,
// the words stay 0 and hasValue is false.
bool ReadParameterPayload(AssetFileChunkFile& file, uint32_t& position, GWValueRecord& out, bool& hasValue);

// 4009.
struct AssetCameraPayload {
  uint32_t projection = 0;  // 0 perspective, anything else orthographic
  float aspect = 0.0f;
  float fieldOfView = 0.0f;
  float nearPlane = 0.0f;
  float farPlane = 0.0f;
};
bool ReadCameraPayload(AssetFileChunkFile& file, uint32_t& position, AssetCameraPayload& out);

// 4005: the material name is there only from version 1.1.
struct AssetTextPanelPayload {
  float scale = 0.0f;
  uint32_t flags = 0;
  std::string font;
  std::string assetText;
  std::string text;
  bool hasMaterial = false;
  std::string material;
};
bool ReadTextPanelPayload(AssetFileChunkFile& file, float version, uint32_t& position,
                          AssetTextPanelPayload& out);

// 4006: the low 8 bits of the flag word count; the corners in the sprite's corner order
// (GWSprite2D::uv: corner i of the file is corner i of the sprite).
struct AssetSpritePayload {
  uint8_t flags = 0;
  float offset[2] = {0, 0};
  float halfSize[2] = {0, 0};
  float uv[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  std::string material;
};
bool ReadSpritePayload(AssetFileChunkFile& file, uint32_t& position, AssetSpritePayload& out);

// 5000.
struct AssetParticlePayload {
  uint32_t volumeKind = 0;
  float extents[3] = {0, 0, 0};
  uint32_t maxParticles = 0;
  float depthFactor = 0.0f;
  uint32_t flags = 0;
  uint32_t secondFlags = 0;
  float cellLeft = 0.0f;
  float cellTop = 0.0f;
  float texture[4] = {0, 0, 0, 0};  // texture width, height, cell width, height
  uint8_t stepsPerSecond = 0;
  uint32_t tickStep = 0;  // one byte in the file
};
bool ReadParticlePayload(AssetFileChunkFile& file, uint32_t& position, AssetParticlePayload& out);

}  // namespace GlimmerwickGfx
