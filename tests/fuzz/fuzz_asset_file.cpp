// A whole asset file over arbitrary bytes, taken the way a screen takes its files: read
// from a mount by name (twice, as a list naming it twice would), its textures and fonts
// looked for in mounts of their own, then every object found by its name, every animation
// set bound to every node and played, every node animated at a few times and moved, and a
// clone made of each sprite, before the loader lets go of it all.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/framework/GWDataReport.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/CloneTemplateNode.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWNode.h"
#include "engine/gfx/GWTypeId.h"
#include "engine/platform/GWMessageBox.h"

using namespace GlimmerwickGfx;

namespace {
// A folder of this process's own, mounted as the asset, texture and font folders.
const std::string& Folder() {
  static const std::string folder = [] {
    std::string f = "/tmp/gw_fuzz_asset_file_" + std::to_string(getpid());
    std::system(("mkdir -p '" + f + "'").c_str());
    auto* fs = GlimmerwickFramework::GWFileSystem::Instance();
    fs->Mount(nullptr, f, "Assets", true);
    fs->Mount(nullptr, f, "Textures", true);
    fs->Mount(nullptr, f, "Fonts", true);
    GlimmerwickFramework::GWShowDataReports(false);
    return f;
  }();
  return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1u << 20) return 0;
  const std::string path = Folder() + "/Input.gfxMob";
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);

  AssetLoaderClass loader;
  const char* const names[] = {"Input.gfxMob", "Input.gfxMob", nullptr};
  AssetFileChunkFile::LoadAssetList(nullptr, names, &loader);

  std::vector<GWNode*> nodes;
  std::vector<GWAnimationSet*> sets;
  for (uint32_t type = 0; type < AssetLoaderClass::kListCount; ++type) {
    for (uint32_t i = 0; i < loader.GetCount(type); ++i) {
      GWRef* object = loader.GetAsset(type, i);
      if (auto* entity = dynamic_cast<GWEntity*>(object))
        if (entity->GetName()) loader.FindAsset(type, entity->GetName());
      if (GWNode* node = GWNode::AsNode(object)) nodes.push_back(node);
      if (auto* set = dynamic_cast<GWAnimationSet*>(object)) sets.push_back(set);
    }
  }
  for (GWAnimationSet* set : sets) {
    for (GWNode* node : nodes) {
      set->Bind(node, 1.0f);
      set->Play(0, 0, 2.0f, nullptr, -1);
    }
  }
  for (uint32_t time : {0u, 250u, 999u, 100000u})
    for (GWNode* node : nodes) node->ApplyAnimation(time, false);
  for (GWNode* node : nodes)
    if (!node->parent) node->UpdateWorldTransform(nullptr);
  const std::vector<GWNode*> templates = nodes;
  for (GWNode* node : templates)
    if (node->typeId == GW_TYPE_SPRITE_2D || node->typeId == GW_TYPE_TEXT_PANEL_2D)
      CloneTemplateNode(node, templates.front(), &loader);
  for (GWAnimationSet* set : sets) set->Unbind(nullptr);
  // Unsupported kinds show boxes and missing textures are reported: neither log may grow
  // run after run.
  GlimmerwickPlatform::GWClearMessageBoxLog();
  GlimmerwickFramework::GWClearDataReportLog();
  return 0;
}
