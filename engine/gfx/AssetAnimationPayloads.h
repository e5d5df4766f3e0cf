// The payloads of the animation chunks, decoded into plain records: the entries of an
// animation set (4010) and the keyframes of UV (4011), TRS (4012) and parameter (4013)
// animations. The handlers (AssetAnimationChunks.cpp) apply them to their objects; keeping
// the decoding apart lets it be checked against hand-built bytes. Every count is checked
// against the bytes left in the chunk (in 64 bits) before anything is allocated, and a
// reader returns false, with nothing to apply, for a payload shorter than its fields.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace GlimmerwickGfx {

class AssetFileChunkFile;

// A channel block without key data in the file still makes its keys when its
// interpolation is 4; such a block may ask for at most this many (one per 16-bit time),
// and for no more than the chunk's payload has bytes, so that what a file can make stays
// in proportion to its size.
constexpr uint32_t kMaxKeysWithoutData = 65536;

// 4010: one entry.
struct AssetSetEntryPayload {
  uint32_t animationId = 0;
  std::string target;
  uint32_t targetTypeId = 0;
};
bool ReadAnimationSetPayload(AssetFileChunkFile& file, uint32_t& position,
                             std::vector<AssetSetEntryPayload>& out);

// One key as read: its time as it is kept (narrowed where the format narrows it), the
// value type of a typed key (UV channel 3, parameter keys), and the value: floats (or an
// integer, or a byte) in the words of a value record.
struct AssetKeyPayload {
  uint32_t time = 0;
  uint32_t valueType = 0;
  uint32_t words[4] = {0, 0, 0, 0};
};

// A key whose value is the floats given (at most four), of the value type given.
AssetKeyPayload FloatKey(uint32_t time, std::initializer_list<float> values, uint32_t valueType = 0);

// One channel block: key count, interpolation, flags (the low 8 bits count), and the keys
// when the file holds them (hasKeys).
struct AssetChannelPayload {
  uint32_t count = 0;
  uint32_t interpolation = 0;
  uint32_t flags = 0;
  bool hasKeys = false;
  std::vector<AssetKeyPayload> keys;
};

// 4011 and 4012: the length and the channel blocks (3 for TRS, 4 for UV).
struct AssetKeyframePayload {
  uint32_t length = 0;
  uint32_t channelCount = 0;
  AssetChannelPayload channels[4];
};
// 4012: key data only in blocks of interpolation 1; times narrowed to 16 bits; rotation
// w stored negated.
bool ReadTRSPayload(AssetFileChunkFile& file, uint32_t& position, AssetKeyframePayload& out);
// 4011: the TRS blocks with rotation times whole and w as read, then channel 3 whose
// typed keys (time, value type, value) are always present.
bool ReadUVPayload(AssetFileChunkFile& file, uint32_t& position, AssetKeyframePayload& out);

// 4013: length, one channel block with the value type and target name after its header,
// and keys (time, then a value of that type) always present.
struct AssetParamAnimationPayload {
  uint32_t length = 0;
  AssetChannelPayload channel;
  uint32_t valueType = 0;
  std::string target;
};
bool ReadParamAnimationPayload(AssetFileChunkFile& file, uint32_t& position, AssetParamAnimationPayload& out);

// Bytes of a value of the type in a key (3 and 5: 4, 11: 12, 14: 16, 24: 1, others 0).
uint32_t KeyValueSize(uint32_t valueType);

}  // namespace GlimmerwickGfx
