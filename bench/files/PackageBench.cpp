// Reading every entry of a package of a few MB through ReadFromPackage, beside libzip's
// raw read of the same entries in the same run. Prints MB/s; asserts nothing.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWRand.h"

namespace {
const std::string kPath = "/tmp/gw_package_bench.zip";
constexpr int kEntries = 64;
constexpr size_t kEntrySize = 64 * 1024;
std::vector<std::string> g_Names;
std::vector<std::string> g_Contents;

void MakePackage() {
  if (!g_Names.empty()) return;
  GlimmerwickFramework::GWSeedRand(7);
  int err = 0;
  zip_t* za = zip_open(kPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  g_Contents.resize(kEntries);
  for (int i = 0; i < kEntries; ++i) {
    g_Names.push_back("Folder/Entry" + std::to_string(i) + ".bin");
    std::string& c = g_Contents[i];
    c.resize(kEntrySize);
    // Half random, half repeated: something between incompressible and trivial.
    for (size_t j = 0; j < kEntrySize; ++j)
      c[j] = static_cast<char>(j % 2 ? GlimmerwickFramework::GWRand() : 'a' + (j % 13));
    zip_source_t* src = zip_source_buffer(za, c.data(), c.size(), 0);
    zip_file_add(za, g_Names[i].c_str(), src, 0);
  }
  zip_close(za);
}

void BM_ReadFromPackage(benchmark::State& state) {
  MakePackage();
  GlimmerwickFramework::GWFile f;
  for (auto _ : state) {
    for (const std::string& name : g_Names) {
      uint32_t n = 0;
      uint8_t* data = f.ReadFromPackage(kPath, name, n);
      benchmark::DoNotOptimize(data);
      std::free(data);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntries * kEntrySize);
}

void BM_LibzipRaw(benchmark::State& state) {
  MakePackage();
  std::vector<char> buf(kEntrySize);
  for (auto _ : state) {
    int err = 0;
    zip_t* za = zip_open(kPath.c_str(), ZIP_RDONLY, &err);
    for (const std::string& name : g_Names) {
      zip_file_t* zf = zip_fopen(za, name.c_str(), 0);
      benchmark::DoNotOptimize(zip_fread(zf, buf.data(), buf.size()));
      zip_fclose(zf);
    }
    zip_discard(za);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntries * kEntrySize);
}
}  // namespace

BENCHMARK(BM_ReadFromPackage);
BENCHMARK(BM_LibzipRaw);
