// Writes asset chunk files: the inverse of AssetFileChunkFile's readers. A record is opened
// with Begin, filled with the typed writers in the readers' encodings, and closed with End,
// which stores its payload size. The helpers below write the payloads of the chunk kinds
// field by field; the data generator writes every asset file through them, and the tests
// build their files with them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gfx/AssetAnimationPayloads.h"
#include "engine/gfx/GWMatrix44.h"

namespace GlimmerwickGfx {

struct AssetMeshPayload;
struct AssetParticlePayload;

class AssetChunkWriter {
 public:
  // Opens a record (an End must follow before the next Begin).
  void Begin(float id, float version = 1.0f);
  // Closes the open record, writing its payload size.
  void End();

  void WriteFloat(float v);
  void WriteInt(uint32_t v);
  void WriteByte(uint8_t v);
  void WriteVector2(float x, float y);
  void WriteVector3(const float v[3]);
  void WriteVector4(const float v[4]);
  // Sixteen floats in GWMatrix44 element order.
  void WriteMatrix(const GWMatrix44& m);
  // u32 n counting the zero, the text, the zero.
  void WriteString(const std::string& text);
  void WriteBytes(const void* data, uint32_t n);
  // A 32-byte field tag (the text, zero-filled), for readers in field-tag mode.
  void WriteTag(const std::string& text);

  // A whole record with a stated size that need not match its payload (damaged files for
  // tests): id, version, size, then the bytes as given.
  void WriteRawRecord(float id, float version, uint32_t statedSize, const std::vector<uint8_t>& payload);

  // 6000: the format version and seventeen zero words.
  void WriteHeader(float formatVersion = 1.0f);
  // 4007: type id, id, owner id, name, parent name ("NoName" for none).
  void WriteObject(uint32_t typeId, uint32_t id, uint32_t ownerId, const std::string& name,
                   const std::string& parentName);
  // 4003: node flags, local matrix, world matrix.
  void WriteNode(uint32_t flags, const GWMatrix44& local, const GWMatrix44& world);
  // 4004: a bone's inverse bind matrix.
  void WriteInverseBind(const GWMatrix44& inverseBind);
  // 4000: material flags.
  void WriteMaterialFlags(uint32_t flags);
  // 4008: the texture just created becomes the last material's next layer.
  void WriteTextureLayer();
  // 4014: a parameter value of kind 5 (float), 11 (vector3) or 14 (vector4), from as many
  // components of values.
  void WriteParameterFloats(uint32_t kind, const float* values);
  // 4014: kind 3 (a 32-bit integer) or 24 (one byte).
  void WriteParameterInt(uint32_t kind, uint32_t value);
  // 4009: projection (0 perspective), aspect, field of view, near, far.
  void WriteCamera(uint32_t projection, float aspect, float fieldOfView, float nearPlane, float farPlane);
  // 4005 version 1.1 with a material name, 1.0 without.
  void WriteTextPanel(float scale, uint32_t flags, const std::string& font, const std::string& assetText,
                      const std::string& text, const std::string* material);
  // 4006: flags, offset, half width and height, the (u, v) of the four corners in the
  // sprite's corner order (GWSprite2D::uv), material name.
  void WriteSprite(uint32_t flags, const float offset[2], const float halfSize[2], const float uv[8],
                   const std::string& material);
  // 5000: the particle-system settings in payload order (the tick step as one byte).
  void WriteParticleSystem(const AssetParticlePayload& settings);

  // 4001: bounds (maximum first), the vertices of vertexSize bytes, mask, format, indices,
  // sections (each with its material name and chained records) and bone names, the unused
  // words written as 0.
  void WriteMesh(const AssetMeshPayload& mesh);
  // 4010: the entries, each after an empty unused string.
  void WriteAnimationSet(const std::vector<AssetSetEntryPayload>& entries);
  // 4012: the length and three blocks, each its count, interpolation and flags, and its
  // keys (as many as it holds) only when its interpolation is 1. Keys hold rotations as
  // the engine keeps them: w is written negated, as the format stores it.
  void WriteTRSAnimation(uint32_t length, const AssetChannelPayload channels[3]);
  // 4011: the three blocks as 4012 but with w as it is, then channel 3 with its typed keys
  // (time, value type, value).
  void WriteUVAnimation(uint32_t length, const AssetChannelPayload channels[4]);
  // 4013: length, the block's count, interpolation and flags, the value type, the target
  // name, then each key's time and value in that type.
  void WriteParamAnimation(uint32_t length, const AssetChannelPayload& channel, uint32_t valueType,
                           const std::string& target);
  // A value of the type: s32, f32, 3 or 4 floats, or one byte; nothing for other types.
  void WriteValue(uint32_t valueType, const uint32_t words[4]);

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::string ByteString() const { return std::string(bytes_.begin(), bytes_.end()); }

 private:
  void WriteChannelHeader(const AssetChannelPayload& channel);
  void WriteTRSBlocks(uint32_t length, const AssetChannelPayload* channels, bool uvForm);

  std::vector<uint8_t> bytes_;
  // Offset of the open record's size field, or -1.
  int64_t sizeAt_ = -1;
};

}  // namespace GlimmerwickGfx
