// Fixtures of the units tests: a "Json" mount over a folder of the test's own, the
// test's own text keys, hand-built save bytes, and the bytes a writer puts in a file.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileDatabase.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/platform/GWMessageBox.h"

namespace UnitsTest {

// A test whose "Json" mount is a fresh folder of its own.
class JsonFolder : public testing::Test {
 protected:
  void SetUp() override {
    GlimmerwickFramework::GWFileSystem::DeleteInstance();
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = testing::TempDir() + "gw_units_" + info->test_suite_name() + "_" + info->name();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    GlimmerwickFramework::g_JsonMount =
        GlimmerwickFramework::GWFileSystem::Instance()->Mount(nullptr, dir_, "Json", true);
    GlimmerwickPlatform::GWClearMessageBoxLog();
  }
  void TearDown() override {
    GlimmerwickFramework::GWFileSystem::DeleteInstance();
    GlimmerwickFramework::g_JsonMount = -1;
    std::filesystem::remove_all(dir_);
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ + "/" + name, std::ios::binary | std::ios::trunc) << text;
  }
  std::string dir_;
};

// Gives the text database the keys the tests name; table t, entry i has id t << 16 | i.
inline void SetTextKeys(uint32_t table, std::initializer_list<const char*> keys) {
  using GlimmerwickFramework::GWTextDatabase;
  GWTextDatabase* texts = GWTextDatabase::GetInstance();
  texts->tableCount = 10;
  GlimmerwickFramework::GWFileDatabase::AllocateTables(texts);
  texts->keys[table].clear();
  texts->values[table].clear();
  for (const char* k : keys) {
    texts->keys[table].push_back(k);
    texts->values[table].push_back(std::string("text of ") + k);
  }
}

// Little-endian bytes as the save format has them.
inline std::string U32(uint32_t v) {
  return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
}
inline std::string F32(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return U32(bits);
}
inline std::string U8s(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}
// A counted string: its length with the terminating zero, the characters and the zero.
inline std::string Str(const std::string& text) {
  return U32(static_cast<uint32_t>(text.size() + 1)) + text + '\0';
}

// The bytes `write` puts into a file.
inline std::string Written(const std::function<void(GlimmerwickFramework::GWFile&)>& write) {
  const std::string path = testing::TempDir() + "gw_units_written.bin";
  {
    GlimmerwickFramework::GWFile f;
    EXPECT_TRUE(f.OpenWrite(path, 0, -1));
    write(f);
    EXPECT_FALSE(f.WriteFailed());
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  return bytes;
}

// A file object over `bytes`, which must outlive it.
inline void OpenBytes(GlimmerwickFramework::GWFile& f, const std::string& bytes) {
  f.OpenMemory(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
}

}  // namespace UnitsTest
