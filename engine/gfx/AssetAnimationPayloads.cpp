// Decoding of the animation chunks, field by field in file order.
#include "engine/gfx/AssetAnimationPayloads.h"

#include <cstring>

#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/GWValueRecord.h"

namespace GlimmerwickGfx {

namespace {

// Whether count records of at least size bytes each can be in what is left of the chunk.
bool Fits(AssetFileChunkFile& file, uint32_t position, uint32_t count, uint32_t size) {
  // The product is taken in 64 bits because a large count would wrap in 32: 0x10000001 records of
  // 16 bytes would come out as 16 and seem to fit.
  return static_cast<uint64_t>(count) * size <= file.Remaining(position);
}

// Copies the bit pattern, where a cast would convert the number: 1.0f becomes 0x3F800000, not 1.
uint32_t Bits(float f) {
  uint32_t w;
  std::memcpy(&w, &f, sizeof w);
  return w;
}

// Does not test for a failed read, so callers check ReadFailed before they use the count. Old keys
// are dropped so that a reused record starts empty.
void ReadHeader(AssetFileChunkFile& file, uint32_t& position, AssetChannelPayload& out) {
  out.count = file.ReadInt(position);
  out.interpolation = file.ReadInt(position);
  out.flags = file.ReadInt(position);
  out.hasKeys = false;
  out.keys.clear();
}

// Integers and bytes fill the first word alone. A type not listed here reads nothing and leaves
// the words as they were, so the next field starts where the value would have been.
void ReadValue(AssetFileChunkFile& file, uint32_t& position, uint32_t valueType, uint32_t words[4]) {
  switch (valueType) {
    case GW_VALUE_INT:
      words[0] = file.ReadInt(position);
      break;
    case GW_VALUE_FLOAT:
      words[0] = Bits(file.ReadFloat(position));
      break;
    case GW_VALUE_VECTOR3:
    case GW_VALUE_VECTOR4: {
      // The zeros matter for a three-float vector, whose fourth word is still written below.
      float v[4] = {0, 0, 0, 0};
      if (valueType == GW_VALUE_VECTOR3)
        file.ReadVector3(position, v);
      else
        file.ReadVector4(position, v);
      for (int i = 0; i < 4; ++i) words[i] = Bits(v[i]);
      break;
    }
    case GW_VALUE_BYTE:
      words[0] = file.ReadByte(position);
      break;
    default:
      break;
  }
}

// The three blocks of a TRS animation. uvForm: rotation times whole and w as read.
bool ReadTRSBlocks(AssetFileChunkFile& file, uint32_t& position, AssetKeyframePayload& out, bool uvForm) {
  // Measured before the first read, so the limit on keys without data is the whole payload and
  // does not shrink from channel to channel.
  const uint64_t payloadBytes = file.Remaining(position);
  out.length = file.ReadInt(position);
  for (uint32_t c = 0; c < 3; ++c) {
    AssetChannelPayload& channel = out.channels[c];
    ReadHeader(file, position, channel);
    if (file.ReadFailed()) return false;
    // Just interpolation 1 has key bytes here; after other headers the next block follows at once.
    // With interpolation 4, 70000 keys fail the fixed limit, and 500 keys fail in a payload of 200
    // bytes.
    if (channel.interpolation != 1) {
      // No key data: the keys, if the animation makes them, keep their first values.
      if (channel.interpolation == 4 && (channel.count > kMaxKeysWithoutData || channel.count > payloadBytes))
        return false;
      continue;
    }
    const bool rotation = c == 1;
    // A rotation key is a time and four floats, the others a time and three. With 100 bytes left,
    // 5 rotation keys fit (100) but 6 do not (120).
    if (!Fits(file, position, channel.count, rotation ? 20 : 16)) return false;
    channel.hasKeys = true;
    channel.keys.resize(channel.count);
    for (AssetKeyPayload& key : channel.keys) {
      const uint32_t time = file.ReadInt(position);
      // Narrowing wraps: a time of 65537 is kept as 1.
      key.time = rotation && uvForm ? time : (time & 0xFFFFu);
      float v[4] = {0, 0, 0, 0};
      if (rotation) {
        file.ReadVector4(position, v);
        // For a unit quaternion, flipping w alone gives the opposite rotation.
        if (!uvForm) v[3] = -v[3];
      } else {
        file.ReadVector3(position, v);
      }
      for (int i = 0; i < 4; ++i) key.words[i] = Bits(v[i]);
    }
  }
  // The key loop does not test its reads, so a failure there is reported here.
  return !file.ReadFailed();
}

}  // namespace

// Values past the fourth are ignored and missing ones stay 0: {1.0f, 2.0f} gives the words
// 0x3F800000, 0x40000000, 0, 0.
AssetKeyPayload FloatKey(uint32_t time, std::initializer_list<float> values, uint32_t valueType) {
  AssetKeyPayload key;
  key.time = time;
  key.valueType = valueType;
  int i = 0;
  for (float v : values) {
    if (i < 4) key.words[i++] = Bits(v);
  }
  return key;
}

// Must agree with the bytes ReadValue takes for each type, since the parameter reader sizes its
// keys with it.
uint32_t KeyValueSize(uint32_t valueType) {
  switch (valueType) {
    case GW_VALUE_INT:
    case GW_VALUE_FLOAT:
      return 4;
    case GW_VALUE_VECTOR3:
      return 12;
    case GW_VALUE_VECTOR4:
      return 16;
    case GW_VALUE_BYTE:
      return 1;
    default:
      return 0;
  }
}

// A failure partway leaves entries already filled in, so the caller must not use the list when
// this returns false.
bool ReadAnimationSetPayload(AssetFileChunkFile& file, uint32_t& position,
                             std::vector<AssetSetEntryPayload>& out) {
  out.clear();
  const uint32_t count = file.ReadInt(position);
  // Two strings of at least their 4-byte counts, an id and a type.
  if (file.ReadFailed() || !Fits(file, position, count, 16)) return false;
  out.resize(count);
  std::string unused;
  for (AssetSetEntryPayload& entry : out) {
    // The string is dropped, but reading it moves the position on to the id.
    file.ReadString(position, unused);
    entry.animationId = file.ReadInt(position);
    file.ReadString(position, entry.target);
    entry.targetTypeId = file.ReadInt(position);
    // Tested for each entry because the check above covers the smallest size: 3 entries pass with
    // 48 bytes left, yet one long string can use those up.
    if (file.ReadFailed()) return false;
  }
  return true;
}

bool ReadTRSPayload(AssetFileChunkFile& file, uint32_t& position, AssetKeyframePayload& out) {
  out.channelCount = 3;
  return ReadTRSBlocks(file, position, out, false);
}

bool ReadUVPayload(AssetFileChunkFile& file, uint32_t& position, AssetKeyframePayload& out) {
  out.channelCount = 4;
  // Channel 3 begins where the third block ends, so its header can't be located unless all three
  // were read.
  if (!ReadTRSBlocks(file, position, out, true)) return false;
  AssetChannelPayload& channel = out.channels[3];
  ReadHeader(file, position, channel);
  // A time and a value type at least.
  if (file.ReadFailed() || !Fits(file, position, channel.count, 8)) return false;
  channel.hasKeys = true;
  channel.keys.resize(channel.count);
  for (AssetKeyPayload& key : channel.keys) {
    key.time = file.ReadInt(position) & 0xFFFFu;
    key.valueType = file.ReadInt(position);
    ReadValue(file, position, key.valueType, key.words);
    // Each key names its own type, so sizes vary: 10 keys pass the check with 80 bytes left, but
    // as floats they need 120.
    if (file.ReadFailed()) return false;
  }
  return true;
}

bool ReadParamAnimationPayload(AssetFileChunkFile& file, uint32_t& position,
                               AssetParamAnimationPayload& out) {
  out.length = file.ReadInt(position);
  ReadHeader(file, position, out.channel);
  out.valueType = file.ReadInt(position);
  file.ReadString(position, out.target);
  if (file.ReadFailed()) return false;
  AssetChannelPayload& channel = out.channel;
  // All keys share one type, so this size is exact: a float key takes 8 bytes, a byte key 5.
  if (!Fits(file, position, channel.count, 4 + KeyValueSize(out.valueType))) return false;
  channel.hasKeys = true;
  channel.keys.resize(channel.count);
  for (AssetKeyPayload& key : channel.keys) {
    key.time = file.ReadInt(position) & 0xFFFFu;
    // The file gives the type once; each key gets a copy because the handler takes a value's kind
    // from its key.
    key.valueType = out.valueType;
    ReadValue(file, position, out.valueType, key.words);
  }
  return !file.ReadFailed();
}

}  // namespace GlimmerwickGfx
