// Chunk records, their bounded field readers, the dispatch loop and the file loaders.
#include "engine/gfx/AssetFileChunkFile.h"

#include <cstring>

#include "engine/framework/GWDataReport.h"
#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/AssetChunkHandlers.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWEntity.h"

namespace GlimmerwickGfx {

using GlimmerwickFramework::GWFile;

namespace {
// Turns a file into a linked list of records with their own payload copies, then walks that list
// and hands the records to handlers found by id. A handler pulls its fields through the Read
// methods, which work on currentChunk and share one failure flag that stays set until the next
// record. The context lives for the whole walk, so a record can act on an object made by an
// earlier one. LoadAsset opens a file and passes it to LoadOpenFile, which parses, then resolves
// the models, then frees the records.
constexpr uint32_t kRecordHeaderSize = 12;

uint32_t LoadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

float LoadF32(const uint8_t* p) {
  const uint32_t bits = LoadU32(p);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}
}  // namespace

// With no file the total size stays 0, so ReadRecord finds nothing left and the list comes out
// empty.
AssetFileChunkFile::AssetFileChunkFile(GWFile* file) : sourceFile(file) {
  std::memset(tagBuffer, 0, sizeof tagBuffer);
  if (file) {
    totalSize = file->size;
    memoryImage = file->image;
  }
  flags = kBorrowedImage;
}

AssetFileChunkFile::~AssetFileChunkFile() { Close(); }

AssetFileChunk* AssetFileChunkFile::ReadRecord() {
  const uint64_t left = totalSize > readPosition ? totalSize - readPosition : 0;
  if (left < kRecordHeaderSize) return nullptr;
  float id = 0.0f, version = 0.0f;
  uint32_t size = 0;
  if (memoryImage) {
    const uint8_t* at = memoryImage + readPosition;
    id = LoadF32(at);
    version = LoadF32(at + 4);
    size = LoadU32(at + 8);
  } else {
    if (!sourceFile) return nullptr;
    // Nothing here seeks, so the file's own position must match readPosition; both advance by
    // header and payload.
    id = sourceFile->ReadFloat();
    version = sourceFile->ReadFloat();
    size = sourceFile->ReadU32();
    if (!sourceFile->ok) return nullptr;
  }
  // In 64 bits: a size near 2^32 must not wrap round to a small offset.
  if (static_cast<uint64_t>(size) > left - kRecordHeaderSize) return nullptr;
  // The size is known to fit in the file by now, so a damaged size cannot cause a huge allocation.
  auto* chunk = new AssetFileChunk();
  chunk->id = id;
  chunk->version = version;
  chunk->size = size;
  chunk->data.resize(size);
  if (memoryImage) {
    if (size) std::memcpy(chunk->data.data(), memoryImage + readPosition + kRecordHeaderSize, size);
  } else if (size) {
    sourceFile->Read(chunk->data.data(), size);
    if (sourceFile->result != size) {
      delete chunk;
      return nullptr;
    }
  }
  // Moves on only after a whole record, so a rejected one is left over for trailingBytes. In a
  // 100-byte file, a 20-byte payload ends its record at 32; if the next header states 80, the 56
  // bytes after it are too few and 68 bytes trail. The sum cannot wrap, as it is at most what was
  // left.
  readPosition += kRecordHeaderSize + size;
  return chunk;
}

AssetFileChunk* AssetFileChunkFile::ReadChunkList() {
  // While the list is built, currentChunk is its tail; afterwards it stays on the last record
  // until ParseChunks moves it.
  while (AssetFileChunk* chunk = ReadRecord()) {
    chunk->owner = this;
    chunk->previous = currentChunk;
    if (currentChunk) currentChunk->next = chunk;
    if (!firstChunk) firstChunk = chunk;
    currentChunk = chunk;
  }
  return firstChunk;
}

// Leaves the object empty, so a second call, such as the destructor's after LoadOpenFile, finds
// nothing to free.
void AssetFileChunkFile::Close() {
  AssetFileChunk* chunk = firstChunk;
  while (chunk) {
    AssetFileChunk* next = chunk->next;
    delete chunk;
    chunk = next;
  }
  // The image is always the file object's (kBorrowedImage): the file frees it.
  firstChunk = currentChunk = nullptr;
  memoryImage = nullptr;
  sourceFile = nullptr;
  totalSize = readPosition = 0;
  fileVersion = 0.0f;
  flags = 0;
  readFailed_ = false;
  std::memset(tagBuffer, 0, sizeof tagBuffer);
}

uint32_t AssetFileChunkFile::Remaining(uint32_t position) const {
  // Testing the position first keeps the subtraction from wrapping when a position lies past the
  // end.
  if (!currentChunk || position >= currentChunk->size) return 0;
  return currentChunk->size - position;
}

void AssetFileChunkFile::Fail(uint32_t& position) {
  readFailed_ = true;
  position = currentChunk ? currentChunk->size : 0;
}

// Checks that a field fits but does not step over it; the caller advances. With field tags on, a
// float needs 36 bytes, and the position returned is already past the tag.
bool AssetFileChunkFile::Take(uint32_t& position, uint32_t n) {
  if (readFailed_ || !currentChunk) {
    Fail(position);
    return false;
  }
  if (flags & kFieldTags) {
    if (Remaining(position) < kTagSize) {
      Fail(position);
      return false;
    }
    std::memset(tagBuffer, 0, sizeof tagBuffer);
    const char* tag = reinterpret_cast<const char*>(currentChunk->data.data() + position);
    // Copies up to the first zero or 32 characters, so the 64-byte buffer keeps a terminating zero
    // even for a full tag. The position moves by all 32 bytes either way.
    for (uint32_t i = 0; i < kTagSize && tag[i]; ++i) tagBuffer[i] = tag[i];
    position += kTagSize;
  }
  if (Remaining(position) < n) {
    Fail(position);
    return false;
  }
  return true;
}

float AssetFileChunkFile::ReadFloat(uint32_t& position) {
  if (!Take(position, 4)) return 0.0f;
  const float f = LoadF32(currentChunk->data.data() + position);
  position += 4;
  return f;
}

uint32_t AssetFileChunkFile::ReadInt(uint32_t& position) {
  if (!Take(position, 4)) return 0;
  const uint32_t v = LoadU32(currentChunk->data.data() + position);
  position += 4;
  return v;
}

uint8_t AssetFileChunkFile::ReadByte(uint32_t& position) {
  if (!Take(position, 1)) return 0;
  return currentChunk->data[position++];
}

// A vector or matrix is one field: one tag, then its floats back to back.
void AssetFileChunkFile::ReadFloatRun(uint32_t& position, float* out, uint32_t count) {
  // A run is read whole or not at all: with 8 bytes left, a three-float vector gives three zeros,
  // not two values and a zero.
  if (!Take(position, 4 * count)) {
    for (uint32_t i = 0; i < count; ++i) out[i] = 0.0f;
    return;
  }
  for (uint32_t i = 0; i < count; ++i) out[i] = LoadF32(currentChunk->data.data() + position + 4 * i);
  position += 4 * count;
}

void AssetFileChunkFile::ReadVector2(uint32_t& position, float out[2]) { ReadFloatRun(position, out, 2); }

void AssetFileChunkFile::ReadVector3(uint32_t& position, float out[3]) { ReadFloatRun(position, out, 3); }

void AssetFileChunkFile::ReadVector4(uint32_t& position, float out[4]) { ReadFloatRun(position, out, 4); }

void AssetFileChunkFile::ReadMatrix(uint32_t& position, GWMatrix44& out) {
  ReadFloatRun(position, out.m, 16);
  // A failed read leaves zeros, which would collapse whatever the matrix transforms, so identity
  // replaces them. The flag also covers an earlier failure in the same chunk, since Take refuses
  // this read too.
  if (readFailed_) out.SetIdentity();
}

void AssetFileChunkFile::ReadString(uint32_t& position, std::string& out) {
  out.clear();
  // Count and text are one field, so in tag mode a single tag precedes the count and none precedes
  // the text.
  if (!Take(position, 4)) return;
  const uint32_t n = LoadU32(currentChunk->data.data() + position);
  // The count is checked against what the chunk holds before anything is copied.
  if (Remaining(position + 4) < n) {
    Fail(position);
    return;
  }
  position += 4;
  const char* text = reinterpret_cast<const char*>(currentChunk->data.data() + position);
  const void* zero = n ? std::memchr(text, 0, n) : nullptr;
  out.assign(text, zero ? static_cast<const char*>(zero) - text : n);
  // Skips the stated count, not the length of the text kept: a count of 6 over "ab", a zero and
  // three more bytes gives "ab" and still moves on by 6.
  position += n;
}

void AssetFileChunkFile::ReadBytes(uint32_t& position, void* destination, uint32_t n) {
  if (!Take(position, n)) {
    if (destination && n) std::memset(destination, 0, n);
    return;
  }
  if (destination && n) std::memcpy(destination, currentChunk->data.data() + position, n);
  position += n;
}

void AssetFileChunkFile::ParseChunks(AssetFileLoadClass* loader, AssetParseStats* stats) {
  ReadChunkList();
  // Without this, a leftover tag mode would make the readers take the first 32 payload bytes as a
  // tag.
  flags &= ~kFieldTags;
  AssetParseStats local;
  AssetParseStats& s = stats ? *stats : local;
  // The counters are added to, not reset, so one stats object can gather several files.
  s.trailingBytes += totalSize - readPosition;
  AssetChunkContext context;
  context.file = this;
  context.loader = loader;
  // Every object a file creates is followed by the records that shape it: one that is
  // created and then given none is where a file was cut (on a record's boundary, so that
  // no bytes are left over to tell).
  GWRef* shaping = nullptr;
  bool shaped = true;
  for (AssetFileChunk* chunk = firstChunk; chunk; chunk = chunk->next) {
    ++s.records;
    currentChunk = chunk;
    // Clears the failure of the record before, so one damaged payload does not spoil the records
    // after it.
    readFailed_ = false;
    context.chunk = chunk;
    context.position = 0;
    const AssetChunkRow* row = FindChunkRow(chunk->id);
    if (!row || !row->handler) {
      ++s.unknown;
      continue;
    }
    if (row->needsCurrentObject && !context.currentObject) {
      ++s.skipped;
      continue;
    }
    switch (row->handler(context)) {
      case AssetChunkResult::Applied:
        ++s.applied;
        break;
      case AssetChunkResult::Skipped:
        ++s.skipped;
        break;
      case AssetChunkResult::Damaged:
        ++s.damaged;
        break;
    }
    // A changed current object means a new one was created, so the one before it is judged now.
    // Objects A and B created back to back count A as unshaped; with a node record between them, A
    // passes. A record that reaches its handler counts as shaping even if the handler reports it
    // skipped or damaged.
    if (context.currentObject != shaping) {
      if (shaping && !shaped) ++s.unshaped;
      shaping = context.currentObject;
      shaped = false;
    } else if (row->needsCurrentObject) {
      shaped = true;
    }
  }
  // The last object has no successor to trigger the test in the loop, and it is the one a cut file
  // leaves bare.
  if (shaping && !shaped) ++s.unshaped;
  readFailed_ = false;
}

void AssetFileChunkFile::ResolveModels(AssetFileLoadClass* loader) {
  if (!loader) return;
  for (uint32_t i = 0; i < loader->GetCount(GW_TYPE_TRIANGLE_MODEL); ++i) {
    // An asset listed under this type that is not a GWEntity, or a null one, fails the cast and is
    // passed over.
    if (auto* model = dynamic_cast<GWEntity*>(loader->GetAsset(GW_TYPE_TRIANGLE_MODEL, i)))
      model->ResolveReferences(loader);
  }
}

void AssetFileChunkFile::LoadOpenFile(GWFile* file, AssetFileLoadClass* loader, AssetParseStats* stats) {
  AssetFileChunkFile chunks(file);
  // Only objects created from here on are visible as parents and bones.
  GetAssetRegistry().count = 0;
  chunks.ParseChunks(loader, stats);
  chunks.flags |= kParsed;
  // Waits for the whole file, so that a model can refer to bones whose records come after its own.
  ResolveModels(loader);
  chunks.Close();
}

bool AssetFileChunkFile::LoadAsset(GWBaseRenderer*, const char* name, AssetFileLoadClass* loader,
                                   AssetParseStats* stats) {
  if (!name || !loader) return false;
  GWFile file;
  const int mount = GlimmerwickFramework::GWFileSystem::Instance()->FindMountIndex("Assets");
  // Without the mount, the name is used as a plain path, and only if IsSafeName accepts it.
  const bool opened = mount >= 0 ? file.OpenFromMount(mount, name)
                                 : GWFile::IsSafeName(name) && file.OpenRead(name, GWFile::kWholeFile, -1);
  if (!opened) {
    GlimmerwickFramework::GWReportDataFile(mount, name, GlimmerwickFramework::kGWDataFileMissing);
    return false;
  }
  AssetParseStats local;
  AssetParseStats& s = stats ? *stats : local;
  // The caller's counters may already hold other files' totals, so the reports below compare
  // against this copy: 2 damaged before and 2 after means this file added none.
  const AssetParseStats before = s;
  LoadOpenFile(&file, loader, &s);
  file.Close();
  // What loaded stays loaded; a file that held nothing, or was cut or damaged, is said.
  if (s.records == before.records)
    GlimmerwickFramework::GWReportDataFile(mount, name, "it holds no chunk records");
  else if (s.trailingBytes != before.trailingBytes || s.damaged != before.damaged || s.unshaped != before.unshaped)
    GlimmerwickFramework::GWReportDataFile(mount, name, "it is cut short or damaged (only its whole records loaded)");
  return true;
}

void AssetFileChunkFile::LoadAssetList(GWBaseRenderer* renderer, const char* const* names,
                                       AssetFileLoadClass* loader) {
  if (!names || !loader) return;
  for (const char* const* name = names; *name; ++name) LoadAsset(renderer, *name, loader);
  // LoadAsset resolved the models after each file, with just the files so far in the loader; this
  // pass sees the whole list.
  ResolveModels(loader);
}

}  // namespace GlimmerwickGfx
