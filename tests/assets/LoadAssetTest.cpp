// Loading asset files from the "Assets" mount: package before loose file, files that are
// missing or would leave the mount, file lists, and the models' resolve passes.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/AssetChunkWriter.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWNode.h"
#include "engine/platform/GWFiles.h"
#include "game/shell/DataMounts.h"

using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWFileSystem;

namespace {

// The object's name is the marker the tests look up afterwards: two files can share a file name,
// and only the object inside tells which one was read.
std::string OneDummyFile(const std::string& name) {
  AssetChunkWriter w;
  w.WriteHeader();
  w.WriteObject(GW_TYPE_DUMMY, 0, 0, name, "NoName");
  return w.ByteString();
}

// Binary mode keeps the chunk bytes unaltered on platforms that translate line ends. The stream
// creates no folders, so the folder of path has to exist already.
void WriteLoose(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class AssetMount : public testing::Test {
 protected:
  void SetUp() override {
    root_ = testing::TempDir() + "asset_mount";
    assets_ = root_ + "/Platform/Win32/Assets";
    // Outermost folder first, so each call has only one level left to create.
    for (const std::string& p : {root_, root_ + "/Platform", root_ + "/Platform/Win32", assets_})
      GlimmerwickPlatform::GWCreateFolder(p);
    // Starts from a new file system, so mounts left by another test cannot answer, and sets the
    // root before the data folders are mounted.
    GWFileSystem::DeleteInstance();
    GWFileSystem::Instance()->root = root_;
    Vulmoth::MountDataFolders();

    WriteLoose(assets_ + "/Both.gfxMob", OneDummyFile("from_folder"));
    WriteLoose(assets_ + "/LooseOnly.gfxMob", OneDummyFile("loose_only"));
    // Three levels above Assets, where ../../../Outside.gfxMob leads. The file really exists, so a
    // failed load of that name means a refusal and not a missing file.
    WriteLoose(root_ + "/Outside.gfxMob", OneDummyFile("outside"));
    const std::string package = assets_ + "/Assets.pkg";
    std::remove(package.c_str());
    int error = 0;
    zip_t* za = zip_open(package.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(za, nullptr);
    // zip_source_buffer is told not to free these bytes and takes no copy; libzip reads them at
    // zip_close. They therefore live in a member that is filled completely before the loop takes
    // pointers into it.
    entries_ = {OneDummyFile("from_package"), OneDummyFile("packed_only")};
    const char* names[] = {"Both.gfxMob", "PackedOnly.gfxMob"};
    for (size_t i = 0; i < entries_.size(); ++i) {
      zip_source_t* src = zip_source_buffer(za, entries_[i].data(), entries_[i].size(), 0);
      ASSERT_GE(zip_file_add(za, names[i], src, 0), 0);
    }
    ASSERT_EQ(zip_close(za), 0);
  }
  void TearDown() override { GWFileSystem::DeleteInstance(); }

  std::string root_, assets_;
  std::vector<std::string> entries_;
};

// A model kind that counts its resolve passes.
class CountingModel : public GWNode {
 public:
  CountingModel() : GWNode(GW_TYPE_TRIANGLE_MODEL) {}
  void ResolveReferences(AssetFileLoadClass*) override { ++resolved; }
  int resolved = 0;
};

// Ignores the name it is given, so finding the model as "box" depends on the loader naming the
// object itself.
GWEntity* MakeCountingModel(AssetLoaderClass&, const char*, bool&) { return new CountingModel(); }

}  // namespace

TEST_F(AssetMount, ThePackageComesBeforeTheFolder) {
  AssetLoaderClass loader;
  EXPECT_TRUE(AssetFileChunkFile::LoadAsset(nullptr, "Both.gfxMob", &loader));
  EXPECT_TRUE(AssetFileChunkFile::LoadAsset(nullptr, "LooseOnly.gfxMob", &loader));
  // Entry names match without regard to case, as the package reader does.
  EXPECT_TRUE(AssetFileChunkFile::LoadAsset(nullptr, "packedonly.GFXMOB", &loader));
  EXPECT_NE(loader.FindAsset(GW_TYPE_DUMMY, "from_package"), nullptr);
  EXPECT_EQ(loader.FindAsset(GW_TYPE_DUMMY, "from_folder"), nullptr);
  EXPECT_NE(loader.FindAsset(GW_TYPE_DUMMY, "loose_only"), nullptr);
  EXPECT_NE(loader.FindAsset(GW_TYPE_DUMMY, "packed_only"), nullptr);
}

TEST_F(AssetMount, MissingFilesAndNamesLeavingTheMountLoadNothing) {
  AssetLoaderClass loader;
  for (const char* name : {"Missing.gfxMob", "../../../Outside.gfxMob", "/etc/passwd", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(AssetFileChunkFile::LoadAsset(nullptr, name, &loader));
  }
  EXPECT_FALSE(AssetFileChunkFile::LoadAsset(nullptr, nullptr, &loader));
  EXPECT_FALSE(AssetFileChunkFile::LoadAsset(nullptr, "Both.gfxMob", nullptr));
  EXPECT_EQ(loader.GetCount(GW_TYPE_DUMMY), 0u);
}

TEST_F(AssetMount, ListsLoadEveryFileThatOpensAndResolveModelsAfterEach) {
  // The factory table outlives this test, so the row it replaces is kept for putting back at the
  // end.
  const AssetFactoryRow saved = AssetLoaderClass::SetFactory(GW_TYPE_TRIANGLE_MODEL, {MakeCountingModel, 8});
  AssetChunkWriter w;
  w.WriteObject(GW_TYPE_TRIANGLE_MODEL, 0, 0, "box", "NoName");
  WriteLoose(assets_ + "/Model.gfxMob", w.ByteString());
  {
    AssetLoaderClass loader;
    // The null ends the list. Passes on the model: Model.gfxMob 1, Missing.gfxMob none,
    // LooseOnly.gfxMob 2, PackedOnly.gfxMob 3, then the closing pass 4.
    const char* names[] = {"Model.gfxMob", "Missing.gfxMob", "LooseOnly.gfxMob", "PackedOnly.gfxMob",
                           nullptr};
    AssetFileChunkFile::LoadAssetList(nullptr, names, &loader);
    EXPECT_NE(loader.FindAsset(GW_TYPE_DUMMY, "loose_only"), nullptr);
    EXPECT_NE(loader.FindAsset(GW_TYPE_DUMMY, "packed_only"), nullptr);
    auto* model = dynamic_cast<CountingModel*>(loader.FindAsset(GW_TYPE_TRIANGLE_MODEL, "box"));
    ASSERT_NE(model, nullptr);
    // Once after its own file, once after each later file that opened, once at the end.
    EXPECT_EQ(model->resolved, 4);
    // The registry holds the last file's objects only.
    EXPECT_EQ(GetAssetRegistry().count, 1u);
    // The registry matches whole names, while the loader falls back to a substring, so "packed" on
    // the right reaches packed_only.
    EXPECT_EQ(FindRegisteredAsset(&GetAssetRegistry(), "packed_only"),
              loader.FindAsset(GW_TYPE_DUMMY, "packed"));
  }
  // Comes after the block, when the loader is already gone.
  AssetLoaderClass::SetFactory(GW_TYPE_TRIANGLE_MODEL, saved);
}

TEST(AssetNoMount, WithoutAnAssetsMountTheNameIsAPath) {
  // Removes mounts an earlier test may have left, which would otherwise redirect the plain name.
  GWFileSystem::DeleteInstance();
  const std::string name = "asset_without_mount.gfxMob";
  WriteLoose(name, OneDummyFile("unmounted"));
  AssetLoaderClass loader;
  EXPECT_TRUE(AssetFileChunkFile::LoadAsset(nullptr, name.c_str(), &loader));
  EXPECT_NE(loader.FindAsset(GW_TYPE_DUMMY, "unmounted"), nullptr);
  // The same existing file by its full path: still refused, so the rule against absolute names
  // holds without a mount too.
  const std::string absolute = GlimmerwickPlatform::GWGetCurrentFolder() + "/" + name;
  EXPECT_FALSE(AssetFileChunkFile::LoadAsset(nullptr, absolute.c_str(), &loader));
  std::remove(name.c_str());
  GWFileSystem::DeleteInstance();
}
