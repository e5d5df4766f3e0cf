// A ZIP package opened and checked once (libzip's consistency check of every entry), from
// which entries are read whole. An entry is found by its full name compared without regard
// to the case of A to Z, folders included; only stored and deflated entries that are not
// encrypted and hold at most GWFile::kMaxEntrySize bytes are read, each to its end, so that
// libzip checks its CRC. A mount keeps its package open, so a read costs the entry alone
// and not the check of the whole package.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct zip;

namespace GlimmerwickFramework {

class GWPackage {
 public:
  // The package at the path, checked; none when it is missing, no regular file (a FIFO,
  // a device or a folder is refused unread, never waited on), or no whole ZIP archive (an
  // emptied or cut one), with `why` saying which.
  static std::unique_ptr<GWPackage> Open(const std::string& path, std::string* why = nullptr);
  ~GWPackage();
  GWPackage(const GWPackage&) = delete;
  GWPackage& operator=(const GWPackage&) = delete;

  // The entry's bytes in a block of its size from malloc (the caller frees it), or null
  // when the package has no such entry or it cannot be read whole and intact.
  uint8_t* Read(const std::string& entryName, uint32_t& sizeOut);
  // Every entry's name as stored, in the package's order (folders end with "/").
  const std::vector<std::string>& Names() const { return names_; }

 private:
  explicit GWPackage(zip* archive);

  zip* archive_;
  // Entry names with A to Z folded to lower case, to the first entry of each.
  std::unordered_map<std::string, uint64_t> index_;
  std::vector<std::string> names_;
};

}  // namespace GlimmerwickFramework
