// The engine's one file object: opens a file of a mounted data folder for reading or
// writing, or holds a whole file or package entry in memory, and carries the binary
// readers and writers of every format (little-endian). Reads never go past the data:
// a read beyond the end gives zeros and ok = 0.
#pragma once
#include <cstdint>
#include <string>

namespace GlimmerwickFramework {

class GWFile {
 public:
  // Flag values.
  static constexpr uint32_t kWholeFile = 1;      // content in the memory image
  static constexpr uint32_t kForeignHandle = 4;  // Close leaves the handle open
  static constexpr uint32_t kForeignImage = 8;   // Close leaves the image alone
  static constexpr uint32_t kBareStrings = 16;   // WriteString writes the characters only

  // Largest package entry that is inflated, whatever the package claims.
  static constexpr uint32_t kMaxEntrySize = 256u * 1024u * 1024u;

  GWFile() = default;
  virtual ~GWFile();
  GWFile(const GWFile&) = delete;
  GWFile& operator=(const GWFile&) = delete;

  // Reads one entry of a ZIP package into a new image (freed by Close), or null.
  virtual uint8_t* ReadFromPackage(const std::string& packagePath, const std::string& entryName, uint32_t& sizeOut);
  // Opens a loose file of a mount (index -1: the name is the path). Never a package.
  virtual bool OpenRead(const std::string& name, uint32_t flags, int mountIndex);
  // Creates a file of a mount, replacing an existing one.
  virtual bool OpenWrite(const std::string& name, uint32_t flags, int mountIndex);

  // Fills `file` with an entry of a package in a mount.
  static bool OpenFromPackage(int mountIndex, const std::string& packageName, const std::string& entryName,
                              GWFile& file);
  // A mount's file as its readers look it up: from the mount's package when it holds
  // the file, else the loose file (read whole into memory).
  bool OpenFromMount(int mountIndex, const std::string& name);
  // Reads from bytes the caller keeps alive (flag 8); for loaders fed from memory.
  void OpenMemory(const uint8_t* data, uint32_t size);
  bool CameFromPackage() const { return fromPackage_; }

  void Close();

  uint8_t ReadU8();
  uint16_t ReadU16();
  int16_t ReadI16();
  uint32_t ReadU32();
  float ReadFloat();
  void Read(void* buffer, uint32_t n);
  // Reads a counted string into a buffer of `capacity` bytes, zero-terminated; a longer
  // stored string is cut to fit and the rest skipped.
  void ReadString(char* buffer, uint32_t capacity);
  void ReadStdString(std::string& out);
  void ReadMatrix(float m[16]);

  void WriteU8(uint8_t v);
  void WriteU16(uint16_t v);
  void WriteU32(uint32_t v);
  void WriteFloat(float v);
  void Write(const void* buffer, uint32_t n);
  void WriteString(const std::string& text);
  void WriteVec4(const float v[4]);
  void WriteMatrix(const float m[16]);

  // Files of the "SaveGames" mount (names taken as paths when there is none).
  static bool Exists(const std::string& name, int mountIndex);
  static bool CopyFile(const std::string& source, const std::string& target);
  static void DeleteFile(const std::string& name);

  // The path of a mount's file ("<mount path>//<name>"); false when the name would
  // leave its mount (an absolute path or a ".." part) or the mount does not exist.
  static bool MakePath(int mountIndex, const std::string& name, std::string& out);
  // True when a name stays inside whatever folder it is looked up in.
  static bool IsSafeName(const std::string& name);

  // Bytes left to read.
  uint32_t Remaining() const;
  // True when any write since the file was opened failed.
  bool WriteFailed() const { return writeFailed_; }
  // Flushes what was written to the disk; false when that fails.
  bool Sync();

  uint32_t result = 0;
  uint32_t baseOffset = 0;
  uint32_t ok = 0;
  uint32_t flags = 0;
  int handle = -1;
  uint8_t* image = nullptr;
  uint32_t position = 0;
  uint32_t size = 0;

 private:
  void ReadBytes(void* out, uint32_t n);
  void SkipBytes(uint32_t n);
  uint32_t imageLength_ = 0;  // bytes the image really holds
  bool fromPackage_ = false;
  bool writeFailed_ = false;
};

}  // namespace GlimmerwickFramework
