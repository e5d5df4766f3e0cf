// Reading every entry of a package through its mount (GWFile::OpenFromMount, the engine's
// readers' way: a case-blind lookup, the whole entry into memory, its CRC checked), beside
// libzip's own read of the same entries from an archive it keeps open (lookup by name,
// size, the whole entry into memory), for packages of 10, 100 and 1000 entries of 16 KB.
// Each side opens its package once in its own state; the sides run in turns and the
// median of their ratios is printed. The packages go to a folder of this run's own.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/InterleavedRatio.h"
#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWRand.h"

using GlimmerwickFramework::GWFile;
using GlimmerwickFramework::GWFileSystem;

namespace {

constexpr size_t kEntrySize = 16 * 1024;
const int kSizes[] = {10, 100, 1000};

std::string g_Folder;

struct Package {
  std::string file;  // the package's name inside the folder
  std::vector<std::string> names;
};

std::map<int, Package>& Packages() {
  static std::map<int, Package> packages;
  return packages;
}

// A package of `entries` entries, half random and half repeated bytes each (between
// incompressible and trivial), deflated.
const Package& PackageOf(int entries) {
  auto found = Packages().find(entries);
  if (found != Packages().end()) return found->second;
  Package p;
  p.file = "Bench" + std::to_string(entries) + ".pkg";
  GlimmerwickFramework::GWSeedRand(7);
  int err = 0;
  zip_t* za = zip_open((g_Folder + "/" + p.file).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  std::vector<std::string> contents(static_cast<size_t>(entries));
  for (int i = 0; i < entries; ++i) {
    p.names.push_back("Folder/Entry" + std::to_string(i) + ".bin");
    std::string& c = contents[static_cast<size_t>(i)];
    c.resize(kEntrySize);
    for (size_t j = 0; j < kEntrySize; ++j)
      c[j] = static_cast<char>(j % 2 ? GlimmerwickFramework::GWRand() : 'a' + (j % 13));
    zip_file_add(za, p.names.back().c_str(), zip_source_buffer(za, c.data(), c.size(), 0), 0);
  }
  zip_close(za);
  return Packages().emplace(entries, p).first->second;
}

// The engine's side: the package mounted (and so opened and checked) once.
class MountedSide {
 public:
  explicit MountedSide(const Package& p) : package_(p) {
    GWFileSystem::DeleteInstance();
    mount_ = GWFileSystem::Instance()->Mount(p.file.c_str(), g_Folder, "Bench", true);
  }
  ~MountedSide() { GWFileSystem::DeleteInstance(); }
  void ReadAll() const {
    for (const std::string& name : package_.names) {
      GWFile f;
      f.OpenFromMount(mount_, name);
      benchmark::DoNotOptimize(f.image);
    }
  }

 private:
  const Package& package_;
  int mount_ = -1;
};

// libzip's side: the archive opened once, each entry found by its name and read whole.
class LibzipSide {
 public:
  explicit LibzipSide(const Package& p) : package_(p) {
    int err = 0;
    archive_ = zip_open((g_Folder + "/" + p.file).c_str(), ZIP_RDONLY, &err);
  }
  ~LibzipSide() { zip_discard(archive_); }
  void ReadAll() const {
    for (const std::string& name : package_.names) {
      const zip_int64_t index = zip_name_locate(archive_, name.c_str(), 0);
      zip_stat_t st;
      zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &st);
      auto* buffer = static_cast<uint8_t*>(std::malloc(st.size));
      zip_file_t* zf = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
      benchmark::DoNotOptimize(zip_fread(zf, buffer, st.size));
      zip_fclose(zf);
      benchmark::DoNotOptimize(buffer);
      std::free(buffer);
    }
  }

 private:
  const Package& package_;
  zip_t* archive_ = nullptr;
};

void BM_MountedPackage(benchmark::State& state) {
  const Package& p = PackageOf(static_cast<int>(state.range(0)));
  MountedSide side(p);
  for (auto _ : state) side.ReadAll();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * kEntrySize);
}
BENCHMARK(BM_MountedPackage)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_LibzipRaw(benchmark::State& state) {
  const Package& p = PackageOf(static_cast<int>(state.range(0)));
  LibzipSide side(p);
  for (auto _ : state) side.ReadAll();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * kEntrySize);
}
BENCHMARK(BM_LibzipRaw)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  char folder[] = "/tmp/gw_package_bench_XXXXXX";
  if (!mkdtemp(folder)) {
    std::perror("package_bench: no folder for the packages");
    return 1;
  }
  g_Folder = folder;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  for (int entries : kSizes) {
    const Package& p = PackageOf(entries);
    // Fewer entries take less time a pass: more passes a round keep the rounds measurable.
    const int repeats = std::max(1, 1000 / entries);
    MountedSide mounted(p);
    LibzipSide raw(p);
    const BenchSupport::RatioResult r =
        BenchSupport::InterleavedRatio([&] { mounted.ReadAll(); }, [&] { raw.ReadAll(); }, 21, repeats);
    BenchSupport::PrintRatio(std::to_string(entries) + " entries of 16 KB", "mounted package", "libzip", r,
                             1.2);
  }
  benchmark::Shutdown();
  std::filesystem::remove_all(g_Folder);
  return 0;
}
