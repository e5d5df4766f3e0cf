// Chunk records and field encodings against hand-built bytes: the record walk over whole
// and damaged files (from a memory image and through a file handle alike), the bounded
// field readers, field tags, and the writer's bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/GWFile.h"
#include "engine/gfx/AssetChunkHandlers.h"
#include "engine/gfx/AssetChunkWriter.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "tests/assets/AssetBytes.h"

using AssetTest::Bytes;
using GlimmerwickFramework::GWFile;
using namespace GlimmerwickGfx;

namespace {

// Checks the record walk, the field readers and the writer against bytes laid out by hand, so that
// a reader and a writer sharing one mistake can't hide it. The walk tests run a file through
// WalkRecords, which flattens the record list into a Walk that stays usable after the file is
// gone. The field tests wrap a payload in a OneChunk and pass an offset from read to read,
// checking where it lands as well as the value. A failed read leaves a mark on the chunk file,
// which the tests query apart from the returned value.
struct Walk {
  std::vector<float> ids;
  std::vector<uint32_t> sizes;
  uint32_t readPosition = 0;
  bool linksConsistent = true;
};

// Visits the list by its next links and checks each record's back link, owner and payload length
// on the way. Problems only clear a flag, so the caller still gets every id and size to compare.
Walk WalkRecords(AssetFileChunkFile& file) {
  Walk w;
  AssetFileChunk* previous = nullptr;
  for (AssetFileChunk* c = file.ReadChunkList(); c; c = c->next) {
    w.ids.push_back(c->id);
    w.sizes.push_back(c->size);
    if (c->previous != previous || c->owner != &file || c->data.size() != c->size) w.linksConsistent = false;
    previous = c;
  }
  // The file's current record must be the last one visited; for an empty list both are null.
  if (file.currentChunk != previous) w.linksConsistent = false;
  w.readPosition = file.readPosition;
  return w;
}

Walk WalkMemory(const Bytes& bytes) {
  GWFile f;
  f.OpenMemory(bytes.v.data(), static_cast<uint32_t>(bytes.size()));
  AssetFileChunkFile file(&f);
  return WalkRecords(file);
}

// The same bytes as a loose file read through its handle (no memory image).
Walk WalkHandle(const Bytes& bytes) {
  const std::string path = testing::TempDir() + "chunk_walk.bin";
  {
    // The inner scope closes the stream, so the bytes are flushed to disk before the file is
    // opened for reading.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.v.data()), static_cast<std::streamsize>(bytes.size()));
  }
  GWFile f;
  EXPECT_TRUE(f.OpenRead(path, 0, -1));
  // A null image proves that this walk really goes through the handle; otherwise both walks would
  // test the same path.
  EXPECT_EQ(f.image, nullptr);
  AssetFileChunkFile file(&f);
  Walk w = WalkRecords(file);
  // Closed before the removal, because some platforms refuse to delete an open file.
  f.Close();
  std::remove(path.c_str());
  return w;
}

// A chunk file holding one record with the payload, made current.
struct OneChunk {
  // Declaration order matters here: MakeOver runs while chunks is being initialised and uses bytes
  // and f, so both must come first. Destruction runs in reverse, so the chunk file goes before the
  // file and bytes it reads.
  Bytes bytes;
  GWFile f;
  std::unique_ptr<AssetFileChunkFile> chunks;
  AssetFileChunkFile& file;

  explicit OneChunk(const Bytes& payload) : chunks(MakeOver(payload)), file(*chunks) { file.ReadChunkList(); }

 private:
  // Returns an owning pointer that the constructor hands straight to chunks.
  AssetFileChunkFile* MakeOver(const Bytes& payload) {
    bytes.Chunk(4003.0f, payload);
    f.OpenMemory(bytes.v.data(), static_cast<uint32_t>(bytes.size()));
    return new AssetFileChunkFile(&f);
  }
};

Bytes Floats(int n) {
  Bytes b;
  for (int i = 0; i < n; ++i) b.F32(1.0f);
  return b;
}

}  // namespace

TEST(ChunkRecords, EmptyFileHasNoRecords) {
  Bytes none;
  GWFile f;
  f.OpenMemory(none.v.data(), 0);
  AssetFileChunkFile file(&f);
  EXPECT_EQ(file.ReadChunkList(), nullptr);
  EXPECT_EQ(file.firstChunk, nullptr);
  // Compares the whole flag word, so no other flag may be set even when the image has zero length.
  EXPECT_EQ(file.flags, AssetFileChunkFile::kBorrowedImage);
}

TEST(ChunkRecords, RecordsFollowEachOtherInFileOrder) {
  // 8 bytes of payload, then an empty record starting at offset 20 and ending at 32.
  Bytes b;
  // The first header takes 12 bytes and its payload 8, which puts the second header at 20 and its
  // end at 32.
  b.Record(4003.0f, 1.0f, 8).Raw({1, 2, 3, 4, 5, 6, 7, 8}).Record(6000.0f, 1.0f, 0);
  ASSERT_EQ(b.size(), 32u);
  GWFile f;
  f.OpenMemory(b.v.data(), 32);
  AssetFileChunkFile file(&f);
  AssetFileChunk* first = file.ReadChunkList();
  ASSERT_NE(first, nullptr);
  AssetFileChunk* second = first->next;
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->id, 4003.0f);
  EXPECT_EQ(first->version, 1.0f);
  EXPECT_EQ(first->data, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(second->previous, first);
  EXPECT_EQ(second->id, 6000.0f);
  EXPECT_EQ(second->size, 0u);
  EXPECT_EQ(second->next, nullptr);
  EXPECT_EQ(file.readPosition, 32u);
  EXPECT_EQ(file.currentChunk, second);
  // The payload is the record's own copy: the file's bytes may go.
  b.v[12] = 99;
  EXPECT_EQ(first->data[0], 1);
  // Closing drops the list, so first and second must not be used after this.
  file.Close();
  EXPECT_EQ(file.firstChunk, nullptr);
  EXPECT_EQ(file.flags, 0u);
}

TEST(ChunkRecords, DamagedFilesKeepTheirWholeRecordsOnly) {
  Bytes good;
  // A 12-byte header and a 4-byte payload: 16 bytes. A damaged record placed after it must leave
  // the read position at 16, the end of the last whole record.
  good.Record(4007.0f, 1.0f, 4).U32(7);
  struct Case {
    const char* what;
    Bytes bytes;
    std::vector<uint32_t> sizes;  // of the records that are read
    uint32_t readPosition;
  };
  std::vector<Case> cases;
  cases.push_back({"a header cut after 5 bytes", Bytes(good).Raw({0, 0, 0x7a, 0x45, 1}), {4}, 16});
  {
    Bytes cut(good);
    // One byte short of a full 12-byte header, the closest miss.
    cut.F32(4003.0f).F32(1.0f).Raw({0, 0, 0});
    cases.push_back({"eleven bytes of a header", cut, {4}, 16});
  }
  cases.push_back(
      {"a size past the end", Bytes(good).Record(4003.0f, 1.0f, 9).Raw({1, 2, 3, 4, 5, 6, 7, 8}), {4}, 16});
  // The payload would start at 28, and 28 + 0xFFFFFFF0 wraps to 12 in 32 bits. A plain
  // end-of-record comparison against the 32-byte file would accept that, so the bound has to hold
  // without the wrapped sum.
  cases.push_back({"a size that wraps in 32 bits",
                   Bytes(good).Record(4003.0f, 1.0f, 0xFFFFFFF0u).Raw({1, 2, 3, 4}),
                   {4},
                   16});
  // Here 28 + 0xFFFFFFFF wraps to 27, one byte before the payload's own start.
  cases.push_back({"a size of 0xFFFFFFFF", Bytes(good).Record(4003.0f, 1.0f, 0xFFFFFFFFu), {4}, 16});
  // An empty record is whole, so it is listed and the walk goes on: 12 + 16 + 12 = 40.
  cases.push_back({"zero-size records",
                   Bytes().Record(4008.0f, 1.0f, 0).Append(good).Record(4002.0f, 1.0f, 0),
                   {0, 4, 0},
                   40});
  cases.push_back({"nothing but a cut header", Bytes().Raw({0, 0, 0x7a, 0x45, 0}), {}, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both sources must give the same result for the same bytes.
    for (int mode = 0; mode < 2; ++mode) {
      SCOPED_TRACE(mode == 0 ? "memory image" : "file handle");
      const Walk w = mode == 0 ? WalkMemory(c.bytes) : WalkHandle(c.bytes);
      EXPECT_EQ(w.sizes, c.sizes);
      EXPECT_EQ(w.readPosition, c.readPosition);
      EXPECT_TRUE(w.linksConsistent);
    }
  }
}

TEST(ChunkFields, StringsCountTheirTerminator) {
  struct Case {
    Bytes payload;
    std::string text;
    uint32_t end;
  };
  // The offset moves by the count, not by the text's length: a count of 6 ends at 4 + 6 = 10
  // although the text stops at the zero after "abc". A count of 0 has no terminator and takes just
  // its own 4 bytes.
  const Case cases[] = {
      {Bytes().U32(6).Text("abc").Raw({0, 'x', 'y'}), "abc", 10},
      {Bytes().U32(1).U8(0), "", 5},
      {Bytes().U32(0), "", 4},
      // No zero within its n bytes: the n bytes are the text.
      {Bytes().U32(3).Text("xyz"), "xyz", 7},
  };
  for (const Case& c : cases) {
    OneChunk one(c.payload);
    uint32_t at = 0;
    // Old text shows that the read replaces the string, also when the result is empty.
    std::string s = "old";
    one.file.ReadString(at, s);
    EXPECT_EQ(s, c.text);
    EXPECT_EQ(at, c.end);
    EXPECT_FALSE(one.file.ReadFailed());
  }
}

TEST(ChunkFields, AFieldPastTheChunkFailsAndEndsTheChunk) {
  // A string whose count runs past its chunk: nothing is copied, and every later read of
  // that chunk fails too, even one that would fit.
  OneChunk one(Bytes().U32(50).Text("abcd").U32(7));
  uint32_t at = 0;
  std::string s = "old";
  one.file.ReadString(at, s);
  EXPECT_EQ(s, "");
  EXPECT_TRUE(one.file.ReadFailed());
  // The failed read moves the offset to the chunk's end, 4 + 4 + 4 = 12, and not to 4 + 50.
  EXPECT_EQ(at, 12u);
  uint32_t again = 8;
  // Offset 8 holds a whole int, 7, so the 0 comes from the earlier failure and not from the
  // bounds.
  EXPECT_EQ(one.file.ReadInt(again), 0u);
  one.file.ClearReadFailed();

  struct Case {
    const char* what;
    Bytes payload;
    int field;  // 0 int, 1 float, 2 byte, 3 vector3, 4 matrix, 5 bytes(8)
  };
  const Case cases[] = {
      {"an int in 3 bytes", Bytes().Raw({1, 2, 3}), 0},
      {"a float in 0 bytes", Bytes(), 1},
      {"a byte in 0 bytes", Bytes(), 2},
      {"a vector3 in 8 bytes", Bytes().F32(1).F32(2), 3},
      {"a matrix in 60 bytes", Floats(15), 4},
      {"8 bytes in 7", Bytes().Raw({1, 2, 3, 4, 5, 6, 7}), 5},
  };
  // Each case gets a new chunk file, so no failure carries over from the case before. Most
  // payloads fall just short of their field, such as 15 floats where a matrix needs 16.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OneChunk chunk(c.payload);
    uint32_t p = 0;
    // Nonzero start values show that a failed vector read writes zeros instead of leaving the
    // output alone.
    float v3[3] = {9, 9, 9};
    GWMatrix44 m;
    uint8_t raw[8];
    switch (c.field) {
      case 0:
        EXPECT_EQ(chunk.file.ReadInt(p), 0u);
        break;
      case 1:
        EXPECT_EQ(chunk.file.ReadFloat(p), 0.0f);
        break;
      case 2:
        EXPECT_EQ(chunk.file.ReadByte(p), 0);
        break;
      case 3:
        chunk.file.ReadVector3(p, v3);
        EXPECT_EQ(v3[0], 0.0f);
        break;
      case 4:
        chunk.file.ReadMatrix(p, m);
        break;
      case 5:
        chunk.file.ReadBytes(p, raw, 8);
        break;
    }
    EXPECT_TRUE(chunk.file.ReadFailed());
    // Even a failed first field uses up the chunk: the int in 3 bytes leaves the offset at 3, not
    // at 0 or 4.
    EXPECT_EQ(p, c.payload.size());
  }
}

TEST(ChunkFields, VectorsMatricesBytesAndSkips) {
  Bytes payload;
  // Two floats, one byte and three bytes to skip make 12, where the matrix starts.
  payload.F32(1.5f).F32(-2).U8(200).Raw({9, 8, 7});
  for (int i = 0; i < 16; ++i)
    payload.F32(i == 12 ? 1.0f : i == 13 ? 2.0f : i == 14 ? 3.0f : (i % 5 == 0 ? 1.0f : 0));
  payload.F32(1).F32(2).F32(3).F32(4);
  OneChunk one(payload);
  uint32_t at = 0;
  float v2[2];
  one.file.ReadVector2(at, v2);
  EXPECT_EQ(v2[0], 1.5f);
  EXPECT_EQ(v2[1], -2.0f);
  EXPECT_EQ(one.file.ReadByte(at), 200);
  // A null destination skips the bytes but still moves the offset, from 9 to 12.
  one.file.ReadBytes(at, nullptr, 3);
  EXPECT_EQ(at, 12u);
  GWMatrix44 m;
  one.file.ReadMatrix(at, m);
  EXPECT_EQ(m.GetTranslation().x, 1.0f);
  EXPECT_EQ(m.GetTranslation().y, 2.0f);
  EXPECT_EQ(m.GetTranslation().z, 3.0f);
  EXPECT_EQ(m.m[0], 1.0f);
  float v4[4];
  one.file.ReadVector4(at, v4);
  EXPECT_EQ(v4[3], 4.0f);
  // 12 + 64 for the matrix + 16 for the last vector = 92, the whole payload.
  EXPECT_EQ(at, one.file.currentChunk->size);
  EXPECT_FALSE(one.file.ReadFailed());
}

TEST(ChunkFields, FieldTagsPrecedeEveryField) {
  Bytes tag;
  // The bytes after the zero must not show up in the tag's text.
  tag.Text("position").Raw({0, 'j', 'u', 'n', 'k'});
  while (tag.size() < 32) tag.U8(0);
  Bytes payload;
  payload.Append(tag).F32(1).F32(2).F32(3);
  Bytes nameTag;
  nameTag.Text("0123456789abcdef0123456789abcdef");  // 32 characters, no zero
  payload.Append(nameTag).Str("hi");
  OneChunk one(payload);
  // Set after the records are read; it changes how fields are read, each now led by a 32-byte tag.
  one.file.flags |= AssetFileChunkFile::kFieldTags;
  uint32_t at = 0;
  float v[3];
  one.file.ReadVector3(at, v);
  EXPECT_EQ(at, 32u + 12u);
  EXPECT_EQ(v[2], 3.0f);
  EXPECT_STREQ(one.file.tagBuffer, "position");
  std::string s;
  // A string takes one tag for its count and text together: 44 + 32 + 7 = 83, the payload's end.
  one.file.ReadString(at, s);
  EXPECT_EQ(s, "hi");
  // A tag that fills all 32 characters still compares as a C string, so the buffer needs room for
  // a terminator beyond them.
  EXPECT_EQ(std::string(one.file.tagBuffer), "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(at, one.file.currentChunk->size);
  // A tag with no field after it fails the read.
  uint32_t past = at - 7;
  // Starts at 76, where the 7 bytes left can't hold a 32-byte tag.
  one.file.ReadInt(past);
  EXPECT_TRUE(one.file.ReadFailed());
}

TEST(ChunkWriter, WritesTheFormatByteForByte) {
  AssetChunkWriter w;
  w.WriteHeader(1.0f);
  w.WriteObject(7, 0x01020304u, 0, "ab", "NoName");
  GWMatrix44 m;
  m.SetTranslation(GWVector3(1, 2, 3));
  w.WriteInverseBind(m);
  // Only the low byte is stored: 0x1ff comes out as 0xff in the expected bytes.
  w.WriteParameterInt(24, 0x1ff);
  w.WriteTextureLayer();

  Bytes header;
  // One float and 17 zero words give the 72 bytes checked below.
  header.F32(1.0f);
  for (int i = 0; i < 17; ++i) header.U32(0);
  Bytes object;
  object.U32(7).U32(0x01020304u).U32(0).Str("ab").Str("NoName");
  Bytes matrix;
  for (int i = 0; i < 16; ++i) matrix.F32(m.m[i]);
  Bytes expected;
  expected.Chunk(6000.0f, header)
      .Chunk(4007.0f, object)
      .Chunk(4004.0f, matrix)
      .Chunk(4014.0f, Bytes().U32(24).U8(0xff))
      .Record(4008.0f, 1.0f, 0);
  EXPECT_EQ(header.size(), 72u);
  EXPECT_EQ(w.Bytes(), expected.v);
  // Translation lands in floats 12 to 14 of the matrix payload, as the readers expect.
  const size_t matrixAt = 12 + 72 + 12 + object.size() + 12;
  float tx;
  // Float 12 lies 12 * 4 = 48 bytes into the matrix.
  std::memcpy(&tx, w.Bytes().data() + matrixAt + 48, 4);
  EXPECT_EQ(tx, 1.0f);

  // Panels write 1.1 with a material and 1.0 without.
  AssetChunkWriter panels;
  const std::string material = "mat";
  panels.WriteTextPanel(1, 0, "f.fnt", "", "t", &material);
  panels.WriteTextPanel(1, 0, "f.fnt", "", "t", nullptr);
  GWFile f;
  f.OpenMemory(panels.Bytes().data(), static_cast<uint32_t>(panels.Bytes().size()));
  AssetFileChunkFile file(&f);
  AssetFileChunk* first = file.ReadChunkList();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->next, nullptr);
  EXPECT_EQ(first->version, 1.1f);
  EXPECT_EQ(first->next->version, 1.0f);
  // The material adds one counted string: 4 bytes of count, "mat" and a zero, 8 in all.
  EXPECT_EQ(first->size, first->next->size + 8);
}
