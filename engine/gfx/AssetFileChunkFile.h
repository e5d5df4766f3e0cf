// An engine asset file read as chunk records, the typed field readers through which the
// chunk handlers take each payload apart, and the loaders that fill an asset loader from
// the files of the "Assets" mount.
//
// A file is a plain run of records from offset 0 to its end, each an f32 id, an f32
// version, a u32 payload size and that many bytes; there is no header, count or trailer.
// Files come from outside: a record whose header or payload would pass the end of the
// file ends the list (the whole records before it stay), and every field reader is bounded
// by its chunk, so a short payload fails its reads instead of reading past the data.
#pragma once

#include <cstdint>
#include <string>

#include "engine/gfx/AssetFileChunk.h"
#include "engine/gfx/AssetFileLoadClass.h"
#include "engine/gfx/GWMatrix44.h"

namespace GlimmerwickFramework {
class GWFile;
}

namespace GlimmerwickGfx {

class GWBaseRenderer;

// What the dispatcher did with the records of one file; gwdata check reports it.
struct AssetParseStats {
  uint32_t records = 0;
  uint32_t applied = 0;
  uint32_t unknown = 0;        // ids without a handler, passed over
  uint32_t skipped = 0;        // no current object, or an object of the wrong kind
  uint32_t damaged = 0;        // a payload shorter than its fields, abandoned
  uint32_t trailingBytes = 0;  // after the last whole record (a cut or damaged file)
  uint32_t unshaped = 0;       // objects created and then given no record (a cut file)
};

class AssetFileChunkFile {
 public:
  // The loader interface as the dispatcher sees it.
  using AssetFileLoadClass = GlimmerwickGfx::AssetFileLoadClass;

  // Flags.
  static constexpr uint32_t kParsed = 0x2;
  static constexpr uint32_t kFieldTags = 0x4;
  static constexpr uint32_t kBorrowedImage = 0x8;

  // Bytes of the optional tag before each field when kFieldTags is set.
  static constexpr uint32_t kTagSize = 32;

  // Over an open file object, which stays the caller's: total size and memory image are
  // the file's (the image borrowed, flag 0x8); a file without an image is read through its
  // handle.
  explicit AssetFileChunkFile(GlimmerwickFramework::GWFile* file);
  ~AssetFileChunkFile();
  AssetFileChunkFile(const AssetFileChunkFile&) = delete;
  AssetFileChunkFile& operator=(const AssetFileChunkFile&) = delete;

  // Reads every whole record into the list and returns the first (none for an empty
  // file). Called once per file.
  AssetFileChunk* ReadChunkList();
  // Frees every record, and the memory image unless it is borrowed; the object is empty.
  void Close();

  // Typed readers over the current chunk's data, at a byte position that each advances
  // past its field. A field that does not fit in what is left of the chunk reads as zero
  // (an empty string), moves the position to the chunk's end and sets ReadFailed, so
  // every later read of that chunk fails as well.
  float ReadFloat(uint32_t& position);
  // Both s32 and u32 fields.
  uint32_t ReadInt(uint32_t& position);
  uint8_t ReadByte(uint32_t& position);
  void ReadVector2(uint32_t& position, float out[2]);
  void ReadVector3(uint32_t& position, float out[3]);
  void ReadVector4(uint32_t& position, float out[4]);
  // Sixteen floats in GWMatrix44 element order (translation in elements 12 to 14), not
  // the column order of GWFile's matrix encoding.
  void ReadMatrix(uint32_t& position, GWMatrix44& out);
  // u32 n (counting the stored zero), then n bytes: the text up to the first zero byte.
  void ReadString(uint32_t& position, std::string& out);
  // Copies n bytes, or with no destination skips them.
  void ReadBytes(uint32_t& position, void* destination, uint32_t n);
  bool ReadFailed() const { return readFailed_; }
  void ClearReadFailed() { readFailed_ = false; }
  // Bytes of the current chunk from position to its end.
  uint32_t Remaining(uint32_t position) const;

  // Reads the chunk list and applies every record in file order to the loader through the
  // chunk handler table (AssetChunkHandlers.h). Unknown ids are passed over.
  void ParseChunks(AssetFileLoadClass* loader, AssetParseStats* stats = nullptr);

  // Loads one file of the "Assets" mount (from its package when the package holds it,
  // else the loose file) into the loader; false when the file cannot be opened. The
  // renderer is the caller's (every caller passes the one renderer); loading draws nothing.
  static bool LoadAsset(GWBaseRenderer* renderer, const char* name, AssetFileLoadClass* loader,
                        AssetParseStats* stats = nullptr);
  // Loads each file of a null-terminated list in order (skipping those that cannot be
  // opened), then resolves the loader's models once more.
  static void LoadAssetList(GWBaseRenderer* renderer, const char* const* names, AssetFileLoadClass* loader);
  // Parses a file already open (a memory image, or a loose file) into the loader, as
  // LoadAsset does after opening it.
  static void LoadOpenFile(GlimmerwickFramework::GWFile* file, AssetFileLoadClass* loader,
                           AssetParseStats* stats = nullptr);
  // Every model of the loader turns its bone names into bones.
  static void ResolveModels(AssetFileLoadClass* loader);

  GlimmerwickFramework::GWFile* sourceFile = nullptr;
  const uint8_t* memoryImage = nullptr;
  uint32_t totalSize = 0;
  uint32_t readPosition = 0;
  // The last field tag read: at most 64 characters, zero-filled.
  char tagBuffer[64];
  AssetFileChunk* currentChunk = nullptr;
  AssetFileChunk* firstChunk = nullptr;
  // From the 6000 header chunk; 0 until then.
  float fileVersion = 0.0f;
  uint32_t flags = 0;

 private:
  // The next record from readPosition, or none when no whole record is left.
  AssetFileChunk* ReadRecord();
  // Applies the tag rule, then checks that n bytes are left at position; false (and the
  // chunk's reads failed) when they are not.
  bool Take(uint32_t& position, uint32_t n);
  void Fail(uint32_t& position);
  void ReadFloatRun(uint32_t& position, float* out, uint32_t count);

  bool readFailed_ = false;
};

}  // namespace GlimmerwickGfx
