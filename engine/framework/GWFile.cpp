// File object: POSIX handles, memory images, ZIP entries through libzip, and the
// little-endian encodings.
#include "engine/framework/GWFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWPackage.h"
#include "engine/platform/GWClock.h"
#include "engine/platform/GWFiles.h"
#include "engine/platform/GWMessageBox.h"

namespace GlimmerwickFramework {

// Serves one file at a time, from a POSIX handle or from an image in memory: a whole file, a
// package entry or the caller's own bytes. A successful open has first closed whatever was open,
// and sets ok to 1. Typed reads all end in ReadBytes and typed writes in Write, which advance
// position and set ok; writes need a handle. The flags tell Close what the object owns, and the
// destructor relies on Close to release it.
GWFile::~GWFile() { Close(); }

// Walks the name component by component, splitting at both kinds of slash, so "a/../b" is refused
// while "a..b" passes. An embedded NUL is refused because c_str() would end the path there.
bool GWFile::IsSafeName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return name.find('\0') == std::string::npos;
}

// A negative index means the name is itself the path, and only an empty one fails. Under a mount,
// an unknown index or a name IsSafeName refuses returns false with out untouched.
bool GWFile::MakePath(int mountIndex, const std::string& name, std::string& out) {
  if (mountIndex < 0) {
    out = name;
    return !name.empty();
  }
  const GWMountEntry* m = GWFileSystem::Instance()->GetMount(mountIndex);
  if (!m || !IsSafeName(name)) return false;
  out = m->path + "//" + name;
  return true;
}

bool GWFile::OpenRead(const std::string& name, uint32_t openFlags, int mountIndex) {
  Close();
  std::string path;
  if (!MakePath(mountIndex, name, path)) return false;
  // Only a regular file: a FIFO in a data file's place would block the game for ever.
  const int fd = GlimmerwickPlatform::GWOpenRegularFile(path);
  if (fd < 0) return false;
  struct stat st{};
  // size and position are 32-bit, so a longer file is refused. The descriptor is not in handle
  // yet, so Close could not release it here.
  if (fstat(fd, &st) != 0 || st.st_size > static_cast<off_t>(UINT32_MAX)) {
    ::close(fd);
    return false;
  }
  handle = fd;
  flags = openFlags;
  size = static_cast<uint32_t>(st.st_size);
  if (flags & kWholeFile) {
    // An empty file still gets one byte, so that image is not null and the open succeeds with size
    // 0.
    image = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    uint32_t got = 0;
    while (image && got < size) {
      const ssize_t r = ::read(fd, image + got, size - got);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      got += static_cast<uint32_t>(r);
    }
    // A file that shrank after fstat ends the loop early and fails the open; Close then releases
    // both the buffer and the handle.
    if (!image || got != size) {
      Close();
      return false;
    }
    imageLength_ = size;
    // The buffer was allocated here, so a foreign flag passed in openFlags must not keep Close
    // from freeing it.
    flags &= ~kForeignImage;
  }
  ok = 1;
  return true;
}

bool GWFile::OpenWrite(const std::string& name, uint32_t openFlags, int mountIndex) {
  Close();
  std::string path;
  if (!MakePath(mountIndex, name, path)) return false;
  // Never waiting for a reader: a FIFO in the file's place is refused, as is anything
  // else that is not a regular file once opened.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) return false;
  struct stat st{};
  const int fileFlags = fcntl(fd, F_GETFL);
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fileFlags < 0 ||
      fcntl(fd, F_SETFL, fileFlags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return false;
  }
  handle = fd;
  // Writing goes through the handle alone, so no image is ever promised in the flags.
  flags = openFlags & ~kWholeFile;
  ok = 1;
  return true;
}

uint8_t* GWFile::ReadFromPackage(const std::string& packagePath, const std::string& entryName, uint32_t& sizeOut) {
  sizeOut = 0;
  if (!IsSafeName(entryName)) return nullptr;
  // A package named by its path alone is opened and checked for this one read; mounted
  // packages stay open (OpenFromPackage).
  const std::unique_ptr<GWPackage> package = GWPackage::Open(packagePath);
  return package ? package->Read(entryName, sizeOut) : nullptr;
}

bool GWFile::OpenFromPackage(int mountIndex, const std::string& packageName, const std::string& entryName,
                             GWFile& file) {
  file.Close();
  uint32_t n = 0;
  uint8_t* data = nullptr;
  GWFileSystem* fs = GWFileSystem::Instance();
  const GWMountEntry* m = fs->GetMount(mountIndex);
  // The mount's own package is read through the copy the file system keeps open; another package
  // name is resolved to a path and opened for this read.
  if (m && m->package == packageName) {
    GWPackage* package = fs->MountedPackage(mountIndex);
    data = package ? package->Read(entryName, n) : nullptr;
  } else {
    std::string path;
    if (!MakePath(mountIndex, packageName, path)) return false;
    data = file.ReadFromPackage(path, entryName, n);
  }
  if (!data) return false;
  // kForeignImage is left out, so this file owns the entry's buffer and Close gives it to
  // std::free.
  file.flags = kWholeFile;
  file.image = data;
  file.imageLength_ = n;
  file.size = n;
  file.ok = 1;
  file.fromPackage_ = true;
  return true;
}

// The package is asked first, so its entry wins over a folder file of the same name; the folder
// serves what the package lacks.
bool GWFile::OpenFromMount(int mountIndex, const std::string& name) {
  const GWMountEntry* m = GWFileSystem::Instance()->GetMount(mountIndex);
  if (!m) return false;
  if (!m->package.empty() && OpenFromPackage(mountIndex, m->package, name, *this)) return true;
  return OpenRead(name, kWholeFile, mountIndex);
}

// The bytes are borrowed, not copied: they must stay valid until Close, which leaves them alone.
void GWFile::OpenMemory(const uint8_t* data, uint32_t n) {
  Close();
  flags = kWholeFile | kForeignImage;
  image = const_cast<uint8_t*>(data);
  imageLength_ = n;
  size = n;
  ok = 1;
}

void GWFile::Close() {
  if (image && !(flags & kForeignImage)) std::free(image);
  if (handle >= 0 && !(flags & kForeignHandle)) {
    if (::close(handle) != 0)
      GlimmerwickPlatform::GWMessageBox("cpp\\Win32\\GWFile_Win32,292", "", GlimmerwickPlatform::GWMessageIcon::None);
  }
  // A foreign handle is forgotten too: once the flags are cleared, a second Close must
  // not close a handle this file never owned.
  handle = -1;
  // Clearing the flags must come after the two ownership tests above. ok and writeFailed_ are lost
  // here, so a writer has to look at them before closing.
  result = baseOffset = ok = flags = position = size = 0;
  image = nullptr;
  imageLength_ = 0;
  fromPackage_ = false;
  writeFailed_ = false;
}

uint32_t GWFile::Remaining() const {
  if (image) {
    // Added in 64 bits so that the sum cannot wrap. With imageLength_ 100, baseOffset 20 and
    // position 30, 50 bytes remain.
    const uint64_t at = static_cast<uint64_t>(baseOffset) + position;
    return at >= imageLength_ ? 0 : static_cast<uint32_t>(imageLength_ - at);
  }
  return position >= size ? 0 : size - position;
}

// Bytes that cannot be read are zeroed, so callers never see uninitialised memory. With only 34 12
// (hex) left, ReadU32 returns 0x1234, result is 2 and ok is 0.
void GWFile::ReadBytes(void* out, uint32_t n) {
  uint8_t* dst = static_cast<uint8_t*>(out);
  if (image) {
    const uint32_t avail = Remaining();
    const uint32_t take = n < avail ? n : avail;
    if (take) std::memcpy(dst, image + baseOffset + position, take);
    if (take < n) std::memset(dst + take, 0, n - take);
    position += take;
    result = take;
    ok = take == n ? n : 0;
    // For an image, ok also drops when the read reaches the end: taking the last 4 bytes delivers
    // them all and sets result to 4, yet ok is 0.
    if (position >= size) ok = 0;
    return;
  }
  uint32_t got = 0;
  while (handle >= 0 && got < n) {
    const ssize_t r = ::read(handle, dst + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<uint32_t>(r);
  }
  if (got < n) std::memset(dst + got, 0, n - got);
  position += got;
  result = got;
  ok = got == n ? 1 : 0;  // a short read is a failed read
}

void GWFile::SkipBytes(uint32_t n) {
  uint8_t scratch[256];
  while (n > 0) {
    const uint32_t step = n < sizeof scratch ? n : sizeof scratch;
    ReadBytes(scratch, step);
    // Tests result rather than ok, which an image clears at its end even after a full step.
    // Stopping on a short step keeps a damaged length from looping on.
    if (result < step) return;
    n -= step;
  }
}

uint8_t GWFile::ReadU8() {
  uint8_t b = 0;
  ReadBytes(&b, 1);
  return b;
}

uint16_t GWFile::ReadU16() {
  uint8_t b[2];
  ReadBytes(b, 2);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

int16_t GWFile::ReadI16() { return static_cast<int16_t>(ReadU16()); }

uint32_t GWFile::ReadU32() {
  uint8_t b[4];
  ReadBytes(b, 4);
  // Each byte is widened before its shift, since shifting a promoted int by 24 could reach the
  // sign bit.
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
         (static_cast<uint32_t>(b[3]) << 24);
}

float GWFile::ReadFloat() {
  const uint32_t bits = ReadU32();
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

void GWFile::Read(void* buffer, uint32_t n) { ReadBytes(buffer, n); }

void GWFile::ReadString(char* buffer, uint32_t capacity) {
  const uint32_t n = ReadU32();
  if (!buffer || capacity == 0) {
    SkipBytes(n);
    return;
  }
  // One byte is kept for the terminator, and the rest is skipped so that the next read starts
  // after the string. With capacity 8 and length 12, 7 bytes are kept and 5 skipped.
  const uint32_t keep = n < capacity - 1 ? n : capacity - 1;
  ReadBytes(buffer, keep);
  buffer[keep] = '\0';
  if (keep < n) SkipBytes(n - keep);
}

void GWFile::ReadStdString(std::string& out) {
  out.clear();
  const uint32_t n = ReadU32();
  if (n == 0) return;
  // A length beyond the bytes left is damage: take nothing rather than allocate it.
  if (n > Remaining()) {
    SkipBytes(Remaining());
    ok = 0;
    return;
  }
  std::string buf(n, '\0');
  ReadBytes(&buf[0], n);
  // Assigning from c_str() cuts at the first NUL, which drops the terminator that WriteString
  // counts in the length.
  out.assign(buf.c_str());
}

// The file holds the matrix column by column, so the second float read lands in m[4], not m[1].
// WriteMatrix uses the same order, and the two must change together.
void GWFile::ReadMatrix(float m[16]) {
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) m[row * 4 + col] = ReadFloat();
}

// Repeats after partial writes and interrupts. ok describes the latest call, while writeFailed_
// stays set until Close. Without a handle even a write of 0 bytes fails.
void GWFile::Write(const void* buffer, uint32_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(buffer);
  uint32_t done = 0;
  while (handle >= 0 && done < n) {
    const ssize_t w = ::write(handle, p + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    done += static_cast<uint32_t>(w);
  }
  position += done;
  ok = done == n && handle >= 0 ? 1 : 0;
  if (!ok) writeFailed_ = true;
}

bool GWFile::Sync() { return handle >= 0 && fsync(handle) == 0; }

void GWFile::WriteU8(uint8_t v) { Write(&v, 1); }

void GWFile::WriteU16(uint16_t v) {
  const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
  Write(b, 2);
}

void GWFile::WriteU32(uint32_t v) {
  const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                        static_cast<uint8_t>(v >> 24)};
  Write(b, 4);
}

void GWFile::WriteFloat(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  WriteU32(bits);
}

void GWFile::WriteString(const std::string& text) {
  if (flags & kBareStrings) {
    Write(text.data(), static_cast<uint32_t>(text.size()));
    return;
  }
  // The length counts the terminator: "abc" is written as 4, then three letters and a NUL. Under
  // kBareStrings neither is written.
  WriteU32(static_cast<uint32_t>(text.size() + 1));
  Write(text.c_str(), static_cast<uint32_t>(text.size() + 1));
}

void GWFile::WriteVec4(const float v[4]) {
  for (int i = 0; i < 4; ++i) WriteFloat(v[i]);
}

void GWFile::WriteMatrix(const float m[16]) {
  for (int col = 0; col < 4; ++col) {
    const float column[4] = {m[col], m[4 + col], m[8 + col], m[12 + col]};
    WriteVec4(column);
  }
}

namespace {
// Without a "SaveGames" mount the name serves as the path. A name MakePath refuses gives an empty
// string, on which CopyFile and DeleteFile stop.
std::string SavePath(const std::string& name) {
  const int index = GWFileSystem::Instance()->FindMountIndex("SaveGames");
  std::string path;
  if (index < 0) return name;
  return GWFile::MakePath(index, name, path) ? path : std::string();
}
}  // namespace

bool GWFile::Exists(const std::string& name, int mountIndex) {
  std::string path;
  if (!MakePath(mountIndex, name, path)) return false;
  const int fd = GlimmerwickPlatform::GWOpenRegularFile(path);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool GWFile::CopyFile(const std::string& source, const std::string& target) {
  const std::string from = SavePath(source), to = SavePath(target);
  if (from.empty() || to.empty() || !GlimmerwickPlatform::GWFileExists(from)) return false;
  return GlimmerwickPlatform::GWCopyFile(from, to, false);
}

// After a failed first try it makes up to ten more, sleeping before each, so the call can block
// for a while. The caller gets no word if all of them fail.
void GWFile::DeleteFile(const std::string& name) {
  const std::string path = SavePath(name);
  if (path.empty() || !GlimmerwickPlatform::GWFileExists(path)) return;
  if (GlimmerwickPlatform::GWDeleteFile(path)) return;
  for (int attempt = 0; attempt < 10; ++attempt) {
    GlimmerwickPlatform::GWSleep(100);
    if (GlimmerwickPlatform::GWDeleteFile(path)) return;
  }
}

}  // namespace GlimmerwickFramework
