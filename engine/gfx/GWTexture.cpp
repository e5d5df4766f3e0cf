// Textures: the file search by extension, reading a mount's file and handing it to the
// uploader after its check, and the list of loaded textures.
#include "engine/gfx/GWTexture.h"

#include <algorithm>

#include "engine/framework/GWFile.h"
#include "engine/gfx/GWBaseRenderer.h"
#include "engine/gfx/GWTextureImage.h"
#include "engine/gfx/GWTextureUploader.h"

namespace GlimmerwickGfx {

namespace {
std::vector<GWTexture*>& TextureList() {
  static std::vector<GWTexture*> list;
  return list;
}
}  // namespace

std::vector<GWTextureCandidate> GWTextureCandidates(const std::string& name,
                                                    const std::vector<std::string>& extensions) {
  static const char* const kKnown[] = {".png", ".PNG", ".DDS", ".dds", ".pvr", ".PVR"};
  std::vector<GWTextureCandidate> out;
  size_t at = std::string::npos;
  for (const char* known : kKnown) {
    at = name.find(known);
    if (at != std::string::npos) break;
  }
  if (at == std::string::npos) return out;
  for (const std::string& e : extensions) {
    GWTextureCandidate c;
    c.fileName = name.substr(0, at) + e;
    if (e == ".dds" || e == ".DDS")
      c.format = GWTextureFormat::DDS;
    else if (e == ".png" || e == ".PNG")
      c.format = GWTextureFormat::PNG;
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<std::string> GWTextureExtensions() {
  const GWBaseRenderer* r = GWBaseRenderer::Active();
  if (!r) return {".dds", ".png"};
  std::vector<std::string> out;
  for (uint32_t i = 0; i < r->GetTextureExtensionCount(); ++i) {
    const char* e = r->GetTextureExtension(i);
    if (e) out.emplace_back(e);
  }
  return out;
}

GWTexture::GWTexture() : GWEntity(GW_TYPE_TEXTURE) {}

GWTexture::~GWTexture() {
  // Also unbinds whatever texture is bound, so the renderer never trusts a stale binding.
  if (GWBaseRenderer* r = GWBaseRenderer::Active()) r->DeleteTexture(this);
  std::vector<GWTexture*>& list = TextureList();
  const auto it = std::find(list.begin(), list.end(), this);
  if (it != list.end()) list.erase(it);
}

void GWTexture::CopyFrom(GWRef*, const GWCloneOptions*, AssetFileLoadClass*) {}

const std::vector<GWTexture*>& GWTexture::LoadedTextures() { return TextureList(); }

bool GWTexture::Load(const std::string& name, int mountIndex) {
  bool loaded = false;
  for (const GWTextureCandidate& c : GWTextureCandidates(name, GWTextureExtensions())) {
    if (c.format == GWTextureFormat::DDS)
      loaded = LoadDDS(c.fileName, mountIndex);
    else if (c.format == GWTextureFormat::PNG)
      loaded = LoadPNG(c.fileName, mountIndex);
    if (loaded) break;
  }
  if (!loaded) return false;
  fileName = name;
  std::vector<GWTexture*>& list = TextureList();
  // A texture loaded again stays one entry.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  return true;
}

bool GWTexture::LoadDDS(const std::string& name, int mountIndex) {
  GlimmerwickFramework::GWFile file;
  if (!file.OpenFromMount(mountIndex, name)) return false;
  GWImageInfo info;
  uint32_t made = 0;
  if (GWCheckDDS(file.image, file.size, info)) made = GWTextureUpload().UploadDDS(file.image, file.size);
  file.Close();
  if (!made) return false;
  Store(made, info.width, info.height);
  return true;
}

bool GWTexture::LoadPNG(const std::string& name, int mountIndex) {
  GlimmerwickFramework::GWFile file;
  if (!file.OpenFromMount(mountIndex, name)) return false;
  GWImageInfo info;
  uint32_t made = 0, w = 0, h = 0;
  if (GWCheckPNG(file.image, file.size, info))
    made = GWTextureUpload().UploadPNG(file.image, file.size, w, h);
  file.Close();
  if (!made || w == 0 || h == 0) return false;
  Store(made, w, h);
  return true;
}

void GWTexture::Store(uint32_t name, uint32_t w, uint32_t h) {
  if (glName && glName != name) {
    if (GWBaseRenderer* r = GWBaseRenderer::Active()) r->DeleteTexture(this);
  }
  glName = name;
  width = w;
  height = h;
  inverseWidth = 1.0f / static_cast<float>(w);
  inverseHeight = 1.0f / static_cast<float>(h);
}

}  // namespace GlimmerwickGfx
