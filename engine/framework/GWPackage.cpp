// Packages over libzip: one consistency check at opening, a case-blind name index, and
// whole-entry reads checked to their end.
#include "engine/framework/GWPackage.h"

#include <unistd.h>
#include <zip.h>

#include <cstdlib>

#include "engine/framework/GWFile.h"
#include "engine/platform/GWFiles.h"

namespace GlimmerwickFramework {

namespace {

// The Part's case-blind compare folds A to Z only, as the C locale's does.
std::string Folded(const char* name) {
  std::string s(name);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

std::unique_ptr<GWPackage> GWPackage::Open(const std::string& path, std::string* why) {
  // A pipe or a device opened as a package would block or never end: the archive is read
  // through a descriptor that was checked to be a regular file.
  const int fd = GlimmerwickPlatform::GWOpenRegularFile(path, why);
  if (fd < 0) return nullptr;
  int error = 0;
  zip_t* archive = zip_fdopen(fd, ZIP_CHECKCONS, &error);
  if (!archive) {
    if (why) {
      zip_error_t e;
      zip_error_init_with_code(&e, error);
      *why = std::string("not a readable ZIP archive (") + zip_error_strerror(&e) + ")";
      zip_error_fini(&e);
    }
    // On failure the descriptor is still ours.
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<GWPackage>(new GWPackage(archive));
}

GWPackage::GWPackage(zip* archive) : archive_(archive) {
  const zip_int64_t n = zip_get_num_entries(archive_, 0);
  index_.reserve(n > 0 ? static_cast<size_t>(n) : 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    // The first of two entries whose names differ only in case is the one found.
    if (!name) continue;
    index_.emplace(Folded(name), static_cast<uint64_t>(i));
    names_.emplace_back(name);
  }
}

GWPackage::~GWPackage() { zip_discard(archive_); }

uint8_t* GWPackage::Read(const std::string& entryName, uint32_t& sizeOut) {
  sizeOut = 0;
  if (!GWFile::IsSafeName(entryName)) return nullptr;
  const auto found = index_.find(Folded(entryName.c_str()));
  if (found == index_.end()) return nullptr;
  const zip_uint64_t index = found->second;
  zip_stat_t st;
  zip_stat_init(&st);
  const zip_uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
  if (zip_stat_index(archive_, index, 0, &st) != 0 || (st.valid & needed) != needed ||
      (st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE) ||
      st.encryption_method != ZIP_EM_NONE || st.size > GWFile::kMaxEntrySize)
    return nullptr;
  const uint32_t n = static_cast<uint32_t>(st.size);
  zip_file_t* zf = zip_fopen_index(archive_, index, 0);
  if (!zf) return nullptr;
  uint8_t* buffer = static_cast<uint8_t*>(std::malloc(n ? n : 1));
  zip_uint64_t got = 0;
  bool good = buffer != nullptr;
  while (good && got < n) {
    const zip_int64_t r = zip_fread(zf, buffer + got, n - got);
    if (r <= 0)
      good = false;
    else
      got += static_cast<zip_uint64_t>(r);
  }
  // Read on to the end: only there does libzip check the CRC, and an entry holding more
  // than its stated size is damaged.
  uint8_t extra;
  if (good && zip_fread(zf, &extra, 1) != 0) good = false;
  if (zip_fclose(zf) != 0) good = false;
  if (!good) {
    std::free(buffer);
    return nullptr;
  }
  sizeOut = n;
  return buffer;
}

}  // namespace GlimmerwickFramework
