// Asset chunk records and payloads, little-endian, in the readers' encodings.
#include "engine/gfx/AssetChunkWriter.h"

#include <cassert>
#include <cstring>

#include "engine/gfx/AssetChunkHandlers.h"
#include "engine/gfx/AssetChunkPayloads.h"
#include "engine/gfx/AssetMeshPayload.h"
#include "engine/gfx/GWValueRecord.h"

namespace GlimmerwickGfx {

// Builds records by appending to one growing byte buffer. Begin writes the id, the version and a
// zero where the size belongs and remembers that offset, the typed writers append the payload, and
// End goes back to fill in the size. Just one record can be open, so the helpers for the chunk
// kinds open and close their own record and must be called between records, not inside one. Larger
// writers are composed of the small ones, so byte order is settled mainly in WriteInt.
void AssetChunkWriter::Begin(float id, float version) {
  assert(sizeAt_ < 0 && "a record is open");
  WriteFloat(id);
  WriteFloat(version);
  sizeAt_ = static_cast<int64_t>(bytes_.size());
  WriteInt(0);
}

// The size excludes its own four bytes and all that precedes them. For a first record holding one
// u32, the size field is at offset 8 and the buffer ends at 16, so 16 - 8 - 4 stores 4. With
// asserts compiled out, a stray call returns without touching the buffer.
void AssetChunkWriter::End() {
  assert(sizeAt_ >= 0 && "no record is open");
  if (sizeAt_ < 0) return;
  const auto at = static_cast<size_t>(sizeAt_);
  const auto size = static_cast<uint32_t>(bytes_.size() - at - 4);
  for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<uint8_t>(size >> (8 * i));
  sizeAt_ = -1;
}

void AssetChunkWriter::WriteInt(uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Copies the bit pattern instead of converting the number, so 1.0 becomes 0x3F800000 and is stored
// as 00 00 80 3F.
void AssetChunkWriter::WriteFloat(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  WriteInt(bits);
}

void AssetChunkWriter::WriteByte(uint8_t v) { bytes_.push_back(v); }

void AssetChunkWriter::WriteVector2(float x, float y) {
  WriteFloat(x);
  WriteFloat(y);
}

void AssetChunkWriter::WriteVector3(const float v[3]) {
  for (int i = 0; i < 3; ++i) WriteFloat(v[i]);
}

void AssetChunkWriter::WriteVector4(const float v[4]) {
  for (int i = 0; i < 4; ++i) WriteFloat(v[i]);
}

void AssetChunkWriter::WriteMatrix(const GWMatrix44& m) {
  for (float f : m.m) WriteFloat(f);
}

// The stored count includes the terminating zero, so an empty string still takes five bytes: a
// count of 1 and the zero.
void AssetChunkWriter::WriteString(const std::string& text) {
  WriteInt(static_cast<uint32_t>(text.size() + 1));
  WriteBytes(text.c_str(), static_cast<uint32_t>(text.size() + 1));
}

void AssetChunkWriter::WriteBytes(const void* data, uint32_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + n);
}

void AssetChunkWriter::WriteTag(const std::string& text) {
  uint8_t tag[32] = {};
  // Text of 32 bytes or more fills the field with no zero after it; the reader stops at 32 bytes,
  // so that is still a valid tag.
  std::memcpy(tag, text.data(), text.size() < sizeof tag ? text.size() : sizeof tag);
  WriteBytes(tag, sizeof tag);
}

// Leaves sizeAt_ alone, so End does not correct the stated size. Inside an open record these bytes
// would simply count as part of that record's payload.
void AssetChunkWriter::WriteRawRecord(float id, float version, uint32_t statedSize,
                                      const std::vector<uint8_t>& payload) {
  WriteFloat(id);
  WriteFloat(version);
  WriteInt(statedSize);
  bytes_.insert(bytes_.end(), payload.begin(), payload.end());
}

void AssetChunkWriter::WriteHeader(float formatVersion) {
  Begin(kChunkHeader);
  WriteFloat(formatVersion);
  for (int i = 0; i < 17; ++i) WriteInt(0);
  End();
}

void AssetChunkWriter::WriteObject(uint32_t typeId, uint32_t id, uint32_t ownerId, const std::string& name,
                                   const std::string& parentName) {
  Begin(kChunkObject);
  WriteInt(typeId);
  WriteInt(id);
  WriteInt(ownerId);
  WriteString(name);
  WriteString(parentName);
  End();
}

void AssetChunkWriter::WriteNode(uint32_t flags, const GWMatrix44& local, const GWMatrix44& world) {
  Begin(kChunkNode);
  WriteInt(flags);
  WriteMatrix(local);
  WriteMatrix(world);
  End();
}

void AssetChunkWriter::WriteInverseBind(const GWMatrix44& inverseBind) {
  Begin(kChunkInverseBind);
  WriteMatrix(inverseBind);
  End();
}

void AssetChunkWriter::WriteMaterialFlags(uint32_t flags) {
  Begin(kChunkMaterial);
  WriteInt(flags);
  End();
}

void AssetChunkWriter::WriteTextureLayer() {
  Begin(kChunkTextureLayer);
  End();
}

void AssetChunkWriter::WriteParameterFloats(uint32_t kind, const float* values) {
  Begin(kChunkParameter);
  WriteInt(kind);
  // A kind outside these three gets n = 0: the record then holds just the kind, and values is not
  // read.
  const int n = kind == GW_VALUE_FLOAT ? 1 : kind == GW_VALUE_VECTOR3 ? 3 : kind == GW_VALUE_VECTOR4 ? 4 : 0;
  for (int i = 0; i < n; ++i) WriteFloat(values[i]);
  End();
}

void AssetChunkWriter::WriteParameterInt(uint32_t kind, uint32_t value) {
  Begin(kChunkParameter);
  WriteInt(kind);
  // The byte kind makes a five-byte payload and keeps the low 8 bits, so 300 is stored as 44; the
  // integer kind makes eight bytes. Other kinds write no value.
  if (kind == GW_VALUE_BYTE) WriteByte(static_cast<uint8_t>(value));
  if (kind == GW_VALUE_INT) WriteInt(value);
  End();
}

void AssetChunkWriter::WriteCamera(uint32_t projection, float aspect, float fieldOfView, float nearPlane,
                                   float farPlane) {
  Begin(kChunkCamera);
  WriteInt(projection);
  WriteFloat(aspect);
  WriteFloat(fieldOfView);
  WriteFloat(nearPlane);
  WriteFloat(farPlane);
  End();
}

void AssetChunkWriter::WriteTextPanel(float scale, uint32_t flags, const std::string& font,
                                      const std::string& assetText, const std::string& text,
                                      const std::string* material) {
  // The version tells the reader whether a material name follows, so it has to be chosen by the
  // same test as the write below. A pointer to an empty string still gives version 1.1 and an
  // empty name.
  Begin(kChunkTextPanel, material ? 1.1f : 1.0f);
  WriteFloat(scale);
  WriteInt(flags);
  WriteString(font);
  WriteString(assetText);
  WriteString(text);
  if (material) WriteString(*material);
  End();
}

void AssetChunkWriter::WriteSprite(uint32_t flags, const float offset[2], const float halfSize[2],
                                   const float uv[8], const std::string& material) {
  Begin(kChunkSprite);
  WriteInt(flags);
  WriteVector2(offset[0], offset[1]);
  WriteVector2(halfSize[0], halfSize[1]);
  for (int corner = 0; corner < 4; ++corner) WriteVector2(uv[2 * corner], uv[2 * corner + 1]);
  WriteString(material);
  End();
}

void AssetChunkWriter::WriteMesh(const AssetMeshPayload& mesh) {
  Begin(kChunkMesh);
  WriteVector3(mesh.boxMaximum);
  WriteVector3(mesh.boxMinimum);
  WriteInt(mesh.vertexSize);
  WriteInt(0);
  WriteInt(mesh.vertexCount);
  // No byte length is written for this block, so a reader has to derive it from the two numbers
  // before it. The caller must supply vertexSize * vertexCount bytes: 4 vertices of 32 bytes need
  // 128.
  WriteBytes(mesh.vertices.data(), static_cast<uint32_t>(mesh.vertices.size()));
  WriteInt(mesh.attributeMask);
  // An entry takes eight bytes: offset, count, two zero bytes and the type. The number of entries
  // is not written.
  for (const GWVertexAttribute& a : mesh.format) {
    WriteByte(a.offset);
    WriteByte(a.count);
    WriteByte(0);
    WriteByte(0);
    WriteInt(a.type);
  }
  // Counts indices, not bytes: 6 indices store a 6 followed by 12 bytes, the low byte of an index
  // first.
  WriteInt(static_cast<uint32_t>(mesh.indices.size()));
  for (uint16_t i : mesh.indices) {
    WriteByte(static_cast<uint8_t>(i & 0xff));
    WriteByte(static_cast<uint8_t>(i >> 8));
  }
  WriteInt(static_cast<uint32_t>(mesh.sections.size()));
  for (const AssetMeshSection& section : mesh.sections) {
    WriteString(section.material);
    // A section is at least its own record.
    static const std::vector<AssetMeshSectionRecord> kOneEmpty(1);
    const std::vector<AssetMeshSectionRecord>& records = section.records.empty() ? kOneEmpty : section.records;
    // Stores how many records follow the first, so three records store 2. Substituting one default
    // record for an empty list keeps this subtraction from wrapping to 0xFFFFFFFF.
    WriteInt(static_cast<uint32_t>(records.size() - 1));
    for (const AssetMeshSectionRecord& r : records) {
      WriteInt(r.primitiveMode);
      WriteInt(0);
      WriteInt(r.firstIndex);
      WriteInt(r.indexCount);
      WriteInt(r.firstVertex);
      WriteInt(r.endVertex);
      WriteInt(0);
      WriteInt(static_cast<uint32_t>(r.palette.size()));
      // Palette entries are bytes in memory but take a full 32-bit word in the file.
      for (uint8_t entry : r.palette) WriteInt(entry);
      WriteVector3(r.boundsMinimum);
      WriteVector3(r.boundsMaximum);
    }
  }
  WriteInt(static_cast<uint32_t>(mesh.boneNames.size()));
  for (const std::string& bone : mesh.boneNames) {
    WriteString(bone);
    WriteInt(0);
  }
  End();
}

void AssetChunkWriter::WriteAnimationSet(const std::vector<AssetSetEntryPayload>& entries) {
  Begin(kChunkAnimationSet);
  WriteInt(static_cast<uint32_t>(entries.size()));
  for (const AssetSetEntryPayload& entry : entries) {
    WriteString("");
    WriteInt(entry.animationId);
    WriteString(entry.target);
    WriteInt(entry.targetTypeId);
  }
  End();
}

void AssetChunkWriter::WriteValue(uint32_t valueType, const uint32_t words[4]) {
  const uint32_t size = KeyValueSize(valueType);
  // A single byte is less than a word, so the word loop below would write nothing for it. The
  // other sizes are whole words: 12 bytes write words 0 to 2.
  if (valueType == GW_VALUE_BYTE) {
    WriteByte(static_cast<uint8_t>(words[0]));
    return;
  }
  for (uint32_t i = 0; i < size / 4; ++i) WriteInt(words[i]);
}

void AssetChunkWriter::WriteChannelHeader(const AssetChannelPayload& channel) {
  WriteInt(channel.count);
  WriteInt(channel.interpolation);
  WriteInt(channel.flags);
}

// Channel 1 is the rotation with four components; channels 0 and 2 have three. The count in a
// block's header comes from channel.count while the loop follows channel.keys, so the caller must
// keep the two equal for blocks whose keys are written.
void AssetChunkWriter::WriteTRSBlocks(uint32_t length, const AssetChannelPayload* channels, bool uvForm) {
  WriteInt(length);
  for (int c = 0; c < 3; ++c) {
    const AssetChannelPayload& channel = channels[c];
    WriteChannelHeader(channel);
    // The block's header is already out, so such a channel keeps its count and flags in the file,
    // but its keys are dropped.
    if (channel.interpolation != 1) continue;
    for (const AssetKeyPayload& key : channel.keys) {
      WriteInt(key.time);
      const int n = c == 1 ? 4 : 3;
      for (int i = 0; i < n; ++i) {
        uint32_t word = key.words[i];
        // Flips just the sign bit of the stored float: 0x3F800000 (1.0) becomes 0xBF800000 (-1.0).
        // The key itself is left unchanged because word is a copy.
        if (c == 1 && i == 3 && !uvForm) word ^= 0x80000000u;  // w negated
        WriteInt(word);
      }
    }
  }
}

void AssetChunkWriter::WriteTRSAnimation(uint32_t length, const AssetChannelPayload channels[3]) {
  Begin(kChunkAnimationTRS);
  WriteTRSBlocks(length, channels, false);
  End();
}

void AssetChunkWriter::WriteUVAnimation(uint32_t length, const AssetChannelPayload channels[4]) {
  Begin(kChunkAnimationUV);
  WriteTRSBlocks(length, channels, true);
  WriteChannelHeader(channels[3]);
  // Unlike the first three blocks, these keys are written whatever the interpolation is, and the
  // value type is taken from the key, so it may differ from key to key.
  for (const AssetKeyPayload& key : channels[3].keys) {
    WriteInt(key.time);
    WriteInt(key.valueType);
    WriteValue(key.valueType, key.words);
  }
  End();
}

void AssetChunkWriter::WriteParamAnimation(uint32_t length, const AssetChannelPayload& channel,
                                           uint32_t valueType, const std::string& target) {
  Begin(kChunkAnimationParam);
  WriteInt(length);
  WriteChannelHeader(channel);
  WriteInt(valueType);
  WriteString(target);
  // The type was stated once before the target name, so key.valueType is ignored and the keys'
  // words must already be in valueType's form.
  for (const AssetKeyPayload& key : channel.keys) {
    WriteInt(key.time);
    WriteValue(valueType, key.words);
  }
  End();
}

// The fields add up to a fixed 58 bytes: 56 bytes of 32-bit values and two single bytes. Their
// order here is the format, so it must not follow a reordering of the struct.
void AssetChunkWriter::WriteParticleSystem(const AssetParticlePayload& p) {
  Begin(kChunkParticleSystem);
  WriteInt(p.volumeKind);
  WriteVector3(p.extents);
  WriteInt(p.maxParticles);
  WriteFloat(p.depthFactor);
  WriteInt(p.flags);
  WriteInt(p.secondFlags);
  WriteFloat(p.cellLeft);
  WriteFloat(p.cellTop);
  WriteVector4(p.texture);
  WriteByte(p.stepsPerSecond);
  // One byte in the file: a step above 255 cannot be stored.
  WriteByte(static_cast<uint8_t>(p.tickStep));
  End();
}

}  // namespace GlimmerwickGfx
