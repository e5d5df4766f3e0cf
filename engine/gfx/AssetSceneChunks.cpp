// The handlers of the chunks that configure materials and their texture layers, parameter
// values, cameras, sprites and text panels. Each checks the kind of its target first and
// is skipped when the target is of another kind, so no chunk writes into the fields of an
// object it does not describe; each decodes its whole payload before it changes anything.
#include <cstring>

#include "engine/gfx/AssetChunkHandlers.h"
#include "engine/gfx/AssetChunkPayloads.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetFileLoadClass.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWFont.h"
#include "engine/gfx/GWParameter.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/gfx/GWTexture.h"

namespace GlimmerwickGfx {

namespace {

// A material of the file by name: fixed materials only, since sprites and panels draw
// through the fixed pipeline.
GWFixedMaterial* FindFixedMaterial(AssetFileLoadClass* loader, const std::string& name) {
  if (!loader || name.empty()) return nullptr;
  return dynamic_cast<GWFixedMaterial*>(loader->FindAsset(GW_TYPE_ANY_MATERIAL, name.c_str()));
}

// The font a panel names: the loader's font of that name, else a new one loaded from its
// file (its pages made through the loader); none for no name or no loader.
GWFont* FindOrLoadFont(AssetFileLoadClass* loader, const std::string& name) {
  if (!loader || name.empty()) return nullptr;
  if (auto* found = dynamic_cast<GWFont*>(loader->FindAsset(GW_TYPE_FONT, name.c_str()))) return found;
  auto* font = dynamic_cast<GWFont*>(loader->CreateAsset(name.c_str(), GW_TYPE_FONT, false, nullptr));
  // A font file that is missing or damaged leaves an empty font, which draws nothing.
  if (font) font->LoadBMFont(font->fileName.c_str());
  return font;
}

// The text a panel shows, copied into its own buffer in place of any reference (what
// setting a panel's text does to a panel fresh from a file).
void SetPanelText(GWTextPanel2D& panel, const std::string& text) {
  panel.textReference = nullptr;
  const auto needed = static_cast<uint32_t>(text.size() + 1);
  if (!panel.ownText || panel.ownTextCapacity < needed) {
    delete[] panel.ownText;
    panel.ownText = new char[needed];
    panel.ownTextCapacity = needed;
    panel.panelFlags |= GW_PANEL_LAYOUT;
  } else if (std::strcmp(panel.ownText, text.c_str()) != 0) {
    panel.panelFlags |= GW_PANEL_LAYOUT;
  }
  std::memcpy(panel.ownText, text.c_str(), needed);
}

}  // namespace

AssetChunkResult ReadMaterialChunk(AssetChunkContext& context) {
  context.lastMaterial = context.currentObject;
  auto* material = dynamic_cast<GWFixedMaterial*>(context.currentObject);
  if (!material) return AssetChunkResult::Skipped;
  AssetMaterialPayload payload;
  if (!ReadMaterialPayload(*context.file, context.position, payload)) return AssetChunkResult::Damaged;
  material->materialFlags |= payload.flags;
  return AssetChunkResult::Applied;
}

AssetChunkResult ReadTextureLayerChunk(AssetChunkContext& context) {
  auto* material = dynamic_cast<GWFixedMaterial*>(context.lastMaterial);
  auto* texture = dynamic_cast<GWTexture*>(context.currentObject);
  if (!material || !texture) return AssetChunkResult::Skipped;
  // The first empty layer takes it; with all four taken nothing changes.
  bool full = true;
  for (const GWTexture* layer : material->textures) full = full && layer;
  if (full) return AssetChunkResult::Skipped;
  material->AddTexture(texture);
  return AssetChunkResult::Applied;
}

AssetChunkResult ReadParameterChunk(AssetChunkContext& context) {
  if (!context.loader) return AssetChunkResult::Skipped;
  auto* owner = dynamic_cast<GWEntity*>(context.loader->FindAssetById(GW_TYPE_ANY, context.ownerId));
  const char* name = context.currentObject->GetName();
  GWParameter* parameter = owner && name ? owner->GetParameter(name) : nullptr;
  // Without both the value is not read.
  if (!parameter) return AssetChunkResult::Skipped;
  GWValueRecord value;
  bool hasValue = false;
  if (!ReadParameterPayload(*context.file, context.position, value, hasValue))
    return AssetChunkResult::Damaged;
  // A kind that carries no value (a matrix, say) would leave the parameter claiming a
  // value it does not have: keep the parameter as it was.
  if (!hasValue) return AssetChunkResult::Skipped;
  parameter->value.kind = value.kind;
  std::memcpy(parameter->value.words, value.words, sizeof value.words);
  return AssetChunkResult::Applied;
}

AssetChunkResult ReadCameraChunk(AssetChunkContext& context) {
  auto* camera = dynamic_cast<GWCamera*>(context.currentObject);
  if (!camera) return AssetChunkResult::Skipped;
  AssetCameraPayload payload;
  if (!ReadCameraPayload(*context.file, context.position, payload)) return AssetChunkResult::Damaged;
  GWCamera::SetProjectionType(
      camera, payload.projection == 0 ? GW_PROJECTION_PERSPECTIVE : GW_PROJECTION_ORTHOGRAPHIC);
  // The aspect a file gives is replaced: cameras from files always start at 1.5.
  camera->aspect = 1.5f;
  camera->fov.value.kind = GW_VALUE_FLOAT;
  camera->SetFieldOfView(payload.fieldOfView);
  camera->nearPlane = payload.nearPlane;
  camera->farPlane = payload.farPlane;
  camera->UpdateProjection();
  return AssetChunkResult::Applied;
}

AssetChunkResult ReadTextPanelChunk(AssetChunkContext& context) {
  auto* panel = dynamic_cast<GWTextPanel2D*>(context.lastNode);
  if (!panel) return AssetChunkResult::Skipped;
  AssetTextPanelPayload payload;
  if (!ReadTextPanelPayload(*context.file, context.chunk->version, context.position, payload))
    return AssetChunkResult::Damaged;
  panel->scale = payload.scale;
  panel->panelFlags |= payload.flags;
  panel->SetFont(FindOrLoadFont(context.loader, payload.font));
  delete[] panel->assetText;
  panel->assetText = new char[payload.assetText.size() + 1];
  std::memcpy(panel->assetText, payload.assetText.c_str(), payload.assetText.size() + 1);
  SetPanelText(*panel, payload.text);
  if (payload.hasMaterial) {
    if (GWFixedMaterial* material = FindFixedMaterial(context.loader, payload.material))
      panel->SetMaterial(material);
  }
  return AssetChunkResult::Applied;
}

AssetChunkResult ReadSpriteChunk(AssetChunkContext& context) {
  // Text panels are sprites too: this chunk gives them their rectangle.
  auto* sprite = dynamic_cast<GWSprite2D*>(context.lastNode);
  if (!sprite) return AssetChunkResult::Skipped;
  AssetSpritePayload payload;
  if (!ReadSpritePayload(*context.file, context.position, payload)) return AssetChunkResult::Damaged;
  sprite->spriteFlags |= payload.flags;
  sprite->offsetX = payload.offset[0];
  sprite->offsetY = payload.offset[1];
  sprite->halfWidth = payload.halfSize[0];
  sprite->halfHeight = payload.halfSize[1];
  for (int corner = 0; corner < 4; ++corner) {
    sprite->uv[corner][0] = payload.uv[2 * corner];
    sprite->uv[corner][1] = payload.uv[2 * corner + 1];
  }
  if (GWFixedMaterial* material = FindFixedMaterial(context.loader, payload.material))
    sprite->SetMaterial(material);
  return AssetChunkResult::Applied;
}

}  // namespace GlimmerwickGfx
