// The screens' shared pieces.
#include "game/frontend/ScreenParts.h"

#include "engine/framework/GWAudio.h"
#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileDatabase.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWCloneOptions.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/gfx/GWTypeId.h"
#include "game/shell/SaveFiles.h"

namespace Vulmoth {

namespace {
// Gives the screens shared helpers for swapping text tables, starting a music track, choosing the
// save to resume, and preparing sprites and text panels. They keep no state of their own: they
// work on the shared databases, audio and file system, or on the loader passed in. UseLoadingTexts
// and ForgetLoadingTexts form a pair, and the texts have to be loaded before LocalisePanels looks
// names up in them.
constexpr uint32_t kLoadingTable = 3;
constexpr uint32_t kFrontEndTable = 0;
}  // namespace

using GlimmerwickFramework::GWTextDatabase;
using namespace GlimmerwickGfx;

void ShowWithChildren(GWNode* node, bool shown) {
  if (!node) return;
  if (shown) {
    node->nodeFlags &= ~GW_NODE_HIDDEN;
    GWNode::ClearFlagsRecursive(node->firstChild, GW_NODE_HIDDEN);
  } else {
    node->nodeFlags |= GW_NODE_HIDDEN;
    GWNode::SetFlagsRecursive(node->firstChild, GW_NODE_HIDDEN);
  }
}

void UseLoadingTexts() {
  GWTextDatabase* texts = GWTextDatabase::GetInstance();
  // Emptied before the loading texts come in. ForgetLoadingTexts does not refill it, so a menu
  // that follows needs this table loaded again.
  texts->ClearTable(kFrontEndTable);
  GWTextDatabase::Load(kLoadingTable, texts, "Qra_Marrowfen_loading.tdb");
}

void ForgetLoadingTexts() { GWTextDatabase::GetInstance()->ClearTable(kLoadingTable); }

GlimmerwickFramework::GWSound* PlayTrack(uint32_t fileId) {
  GlimmerwickFramework::GWAudio* audio = GlimmerwickFramework::GWAudio::GetInstance();
  GlimmerwickFramework::GWSound* track = audio->LoadStream(GlimmerwickFramework::GWFileDatabase::GetString(
      fileId, GlimmerwickFramework::GWFileDatabase::GetInstance()));
  if (track) audio->Play(track, true, GlimmerwickFramework::GWAudio::kNoEffect);
  return track;
}

const char* NewestResumeFile(uint32_t campaign) {
  const int saves = GlimmerwickFramework::GWFileSystem::Instance()->FindMountIndex("SaveGames");
  if (saves < 0) return nullptr;
  // The order stands for age: the first file that exists wins, and no dates are compared. With
  // only the objective and level-start saves present, the objective one is returned.
  for (uint32_t slot : {kSaveLastTurn, kSaveLastObjective, kSaveLevelStart}) {
    const char* name = SaveFileName(campaign, slot);
    if (GlimmerwickFramework::GWFile::Exists(name, saves)) return name;
  }
  return nullptr;
}

GWFixedMaterial* OwnMaterial(GWSprite2D* node, const char* name, AssetLoaderClass& loader) {
  if (!node) return nullptr;
  auto* material =
      dynamic_cast<GWFixedMaterial*>(loader.CreateAsset(name, GW_TYPE_FIXED_MATERIAL, false, nullptr));
  if (!material) return nullptr;
  const GWCloneOptions none;
  // Copied before SetMaterial replaces node->material, which is the source. Changes to the copy
  // then leave other nodes with the old material alone.
  if (node->material) material->CopyFrom(node->material, &none, &loader);
  node->SetMaterial(material);
  return material;
}

void LocalisePanels(AssetLoaderClass& loader) {
  GWTextDatabase* texts = GWTextDatabase::GetInstance();
  const uint32_t count = loader.GetCount(GW_TYPE_SPRITE_2D);
  for (uint32_t i = 0; i < count; ++i) {
    GWRef* node = loader.GetAsset(GW_TYPE_SPRITE_2D, i);
    // The type check makes the static_cast below valid. A panel's name is its text key; one that
    // finds no id keeps the text it has.
    if (!node || node->typeId != GW_TYPE_TEXT_PANEL_2D || !node->GetName()) continue;
    const int32_t id = GWTextDatabase::FindId(node->GetName(), texts);
    if (id >= 0)
      static_cast<GWTextPanel2D*>(node)->SetTextRef(
          GWTextDatabase::GetString(static_cast<uint32_t>(id), texts).c_str());
  }
}


}  // namespace Vulmoth
