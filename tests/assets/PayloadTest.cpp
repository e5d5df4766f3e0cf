// Payloads of the configuring chunks against hand-built bytes: what each field decodes to,
// where each payload ends, and short payloads.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/framework/GWFile.h"
#include "engine/gfx/AssetChunkPayloads.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "tests/assets/AssetBytes.h"

using namespace GlimmerwickGfx;
using AssetTest::Bytes;

namespace {

// One chunk of the id and version around the payload, current in its chunk file.
class Chunk {
 public:
  // The readers are called directly, so one id, 4000, serves for every payload. ReadChunkList has
  // to run before version() and size(), which read through currentChunk.
  Chunk(const Bytes& payload, float version = 1.0f) {
    bytes_.Chunk(4000.0f, payload, version);
    f_.OpenMemory(bytes_.v.data(), static_cast<uint32_t>(bytes_.size()));
    file_ = std::make_unique<AssetFileChunkFile>(&f_);
    file_->ReadChunkList();
  }
  AssetFileChunkFile& file() { return *file_; }
  float version() const { return file_->currentChunk->version; }
  uint32_t size() const { return file_->currentChunk->size; }

 private:
  // Declared in order of use: members are destroyed in reverse, so file_ goes before the f_ it
  // points to, and f_ before the bytes it was opened on.
  Bytes bytes_;
  GlimmerwickFramework::GWFile f_;
  std::unique_ptr<AssetFileChunkFile> file_;
};

}  // namespace

TEST(AssetPayloads, TextPanelsReadTheirMaterialFromVersion1_1) {
  Bytes common;
  common.F32(2.0f).U32(0x3).Str("Body.fnt").Str("asset").Str("Hello");
  {
    // Version 1.0 ends at the text, so success with at on the chunk's end shows that no material
    // was looked for.
    Chunk c(common, 1.0f);
    AssetTextPanelPayload p;
    uint32_t at = 0;
    ASSERT_TRUE(ReadTextPanelPayload(c.file(), c.version(), at, p));
    EXPECT_EQ(p.scale, 2.0f);
    EXPECT_EQ(p.flags, 0x3u);
    EXPECT_EQ(p.font, "Body.fnt");
    EXPECT_EQ(p.assetText, "asset");
    EXPECT_EQ(p.text, "Hello");
    EXPECT_FALSE(p.hasMaterial);
    EXPECT_EQ(at, c.size());
  }
  {
    // Works on a copy, because Str appends in place and common is needed again below without the
    // material.
    Chunk c(Bytes(common).Str("panel_mat"), 1.1f);
    AssetTextPanelPayload p;
    uint32_t at = 0;
    ASSERT_TRUE(ReadTextPanelPayload(c.file(), c.version(), at, p));
    EXPECT_TRUE(p.hasMaterial);
    EXPECT_EQ(p.material, "panel_mat");
    EXPECT_EQ(at, c.size());
  }
  {
    // A 1.1 chunk that stops after the text is short by its material.
    Chunk c(common, 1.1f);
    AssetTextPanelPayload p;
    uint32_t at = 0;
    EXPECT_FALSE(ReadTextPanelPayload(c.file(), c.version(), at, p));
  }
}

TEST(AssetPayloads, ParameterValuesByKind) {
  struct Case {
    const char* what;
    Bytes payload;
    uint32_t kind;
    bool hasValue;
    uint32_t words[4];
    // Where at must stop, which is not always the payload's length: the byte row holds 6 bytes and
    // stops at 5, the last row holds 8 and stops at 4.
    uint32_t end;
  };
  // Values are compared as raw 32-bit words, so floats are turned into their bit pattern: 0.5f
  // gives 0x3f000000, and 0.0f is a plain 0.
  auto bits = [](float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
  };
  const Case cases[] = {
      // A byte value is one byte: the payload is 5 bytes, and a sixth is not read.
      {"byte", Bytes().U32(24).U8(0x7f).U8(0xee), 24, true, {0x7f, 0, 0, 0}, 5},
      {"int", Bytes().U32(3).U32(0xfffffffe), 3, true, {0xfffffffe, 0, 0, 0}, 8},
      {"float", Bytes().U32(5).F32(0.5f), 5, true, {bits(0.5f), 0, 0, 0}, 8},
      {"vector3", Bytes().U32(11).F32(1).F32(2).F32(3), 11, true, {bits(1), bits(2), bits(3), 0}, 16},
      {"vector4",
       Bytes().U32(14).F32(1).F32(0).F32(0).F32(0.25f),
       14,
       true,
       {bits(1), 0, 0, bits(0.25f)},
       20},
      {"no value for other kinds", Bytes().U32(17).U32(1234), 17, false, {0, 0, 0, 0}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Chunk chunk(c.payload);
    // New for each row, so a word or flag set by the row before cannot pass for this one's result.
    GWValueRecord value;
    bool hasValue = false;
    uint32_t at = 0;
    ASSERT_TRUE(ReadParameterPayload(chunk.file(), at, value, hasValue));
    EXPECT_EQ(value.kind, c.kind);
    EXPECT_EQ(hasValue, c.hasValue);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(value.words[i], c.words[i]);
    EXPECT_EQ(at, c.end);
  }
  // Kind 5 needs 4 + 4 bytes and gets 4 + 2, so the read fails in the middle of the value.
  Chunk shortFloat(Bytes().U32(5).Raw({0, 0}));
  GWValueRecord value;
  bool hasValue = false;
  uint32_t at = 0;
  EXPECT_FALSE(ReadParameterPayload(shortFloat.file(), at, value, hasValue));
}

TEST(AssetPayloads, CameraSpriteMaterialAndParticleFields) {
  {
    Chunk c(Bytes().U32(1).F32(1.777f).F32(0.8f).F32(10).F32(5000));
    AssetCameraPayload p;
    uint32_t at = 0;
    ASSERT_TRUE(ReadCameraPayload(c.file(), at, p));
    EXPECT_EQ(p.projection, 1u);
    EXPECT_EQ(p.aspect, 1.777f);
    EXPECT_EQ(p.fieldOfView, 0.8f);
    EXPECT_EQ(p.nearPlane, 10.0f);
    EXPECT_EQ(p.farPlane, 5000.0f);
    EXPECT_EQ(at, 20u);
  }
  {
    Bytes s;
    s.U32(0xabcd12).F32(3).F32(4).F32(50).F32(20);
    // Four x, y pairs, clockwise from the top left. With flags (4), offset (8), half size (8) and
    // uv (32), the material name starts at byte 52.
    for (float uv : {0.f, 0.f, 1.f, 0.f, 1.f, 1.f, 0.f, 1.f}) s.F32(uv);
    s.Str("button_mat");
    Chunk c(s);
    AssetSpritePayload p;
    uint32_t at = 0;
    ASSERT_TRUE(ReadSpritePayload(c.file(), at, p));
    EXPECT_EQ(p.flags, 0x12);  // the low 8 bits only
    EXPECT_EQ(p.offset[1], 4.0f);
    EXPECT_EQ(p.halfSize[0], 50.0f);
    EXPECT_EQ(p.uv[2], 1.0f);  // top-right x
    EXPECT_EQ(p.uv[7], 1.0f);  // bottom-left y
    EXPECT_EQ(p.material, "button_mat");
    EXPECT_EQ(at, c.size());
  }
  {
    Chunk c(Bytes().U32(0x121));
    AssetMaterialPayload p;
    uint32_t at = 0;
    ASSERT_TRUE(ReadMaterialPayload(c.file(), at, p));
    // Bit 8 survives, so the whole word is kept, unlike the sprite's flags.
    EXPECT_EQ(p.flags, 0x121u);
  }
  {
    Bytes s;
    // Ten 4-byte fields here, four more below and two single bytes make 10 * 4 + 4 * 4 + 2 = 58
    // bytes.
    s.U32(2).F32(1).F32(2).F32(3).U32(64).F32(1).U32(0x4).U32(0x8).F32(0).F32(0.5f);
    s.F32(256).F32(128).F32(32).F32(32).U8(15).U8(0);
    Chunk c(s);
    AssetParticlePayload p;
    uint32_t at = 0;
    ASSERT_TRUE(ReadParticlePayload(c.file(), at, p));
    EXPECT_EQ(p.volumeKind, 2u);
    EXPECT_EQ(p.extents[2], 3.0f);
    EXPECT_EQ(p.maxParticles, 64u);
    EXPECT_EQ(p.secondFlags, 0x8u);
    EXPECT_EQ(p.cellTop, 0.5f);
    EXPECT_EQ(p.texture[1], 128.0f);
    EXPECT_EQ(p.stepsPerSecond, 15);
    EXPECT_EQ(p.tickStep, 0u);
    EXPECT_EQ(at, c.size());
    Bytes shorter(s);
    shorter.v.pop_back();  // no tick step
    Chunk cut(shorter);
    uint32_t at2 = 0;
    // 57 of 58 bytes: even the last single byte is required.
    EXPECT_FALSE(ReadParticlePayload(cut.file(), at2, p));
  }
}
