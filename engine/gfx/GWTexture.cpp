// Textures: the file search by extension, reading a mount's file and handing it to the
// uploader after its check, and the list of loaded textures.
#include "engine/gfx/GWTexture.h"

#include <algorithm>

#include "engine/framework/GWDataReport.h"
#include "engine/framework/GWFile.h"
#include "engine/gfx/GWBaseRenderer.h"
#include "engine/gfx/GWTextureImage.h"
#include "engine/gfx/GWTextureUploader.h"

namespace GlimmerwickGfx {

namespace {
// Built on the first call, so it is ready whenever the first texture needs it. The pointers are
// not owned: a texture enters in Load and its destructor takes it out.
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
  // The order of the table decides, not the place in the name: "a.dds.png" is cut at ".png",
  // because that is tried before ".dds", and gives the stem "a.dds".
  for (const char* known : kKnown) {
    at = name.find(known);
    if (at != std::string::npos) break;
  }
  if (at == std::string::npos) return out;
  for (const std::string& e : extensions) {
    GWTextureCandidate c;
    // Whatever follows the cut is dropped too: with ".dds" and ".png" offered, "hud.png" becomes
    // "hud.dds", then "hud.png".
    c.fileName = name.substr(0, at) + e;
    if (e == ".dds" || e == ".DDS")
      c.format = GWTextureFormat::DDS;
    else if (e == ".png" || e == ".PNG")
      c.format = GWTextureFormat::PNG;
    // An extension of another kind stays in the list with format None, which LoadFile answers as
    // Missing without opening anything.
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
  // A texture filled only through LoadDDS or LoadPNG was never listed, so finding nothing is
  // normal here.
  if (it != list.end()) list.erase(it);
}

void GWTexture::CopyFrom(GWRef*, const GWCloneOptions*, AssetFileLoadClass*) {}

const std::vector<GWTexture*>& GWTexture::LoadedTextures() { return TextureList(); }

bool GWTexture::Load(const std::string& name, int mountIndex) {
  const std::vector<GWTextureCandidate> candidates = GWTextureCandidates(name, GWTextureExtensions());
  bool loaded = false, found = false;
  for (const GWTextureCandidate& c : candidates) {
    const Outcome outcome = LoadFile(c.fileName, mountIndex, c.format);
    loaded = outcome == Outcome::Loaded;
    if (loaded) break;
    if (outcome == Outcome::Damaged)
      GlimmerwickFramework::GWReportDataFile(mountIndex, c.fileName, "damaged (its checks or its decoding failed)");
    // Set once a file was there, even if damaged or not uploaded. A damaged .dds beside a missing
    // .png is thus reported as damaged only, not as missing as well.
    found = found || outcome != Outcome::Missing;
  }
  if (!loaded) {
    // A texture that could not be uploaded (no GL context) is no fault of its file.
    if (candidates.empty())
      GlimmerwickFramework::GWReportDataFile(mountIndex, name, "not a picture name (.png or .dds)");
    else if (!found)
      GlimmerwickFramework::GWReportDataFile(mountIndex, name, GlimmerwickFramework::kGWDataFileMissing);
    return false;
  }
  // Keeps the name asked for, not the candidate that loaded: "hud.png" stays even when "hud.dds"
  // supplied the picture.
  fileName = name;
  std::vector<GWTexture*>& list = TextureList();
  // A texture loaded again stays one entry.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  return true;
}

GWTexture::Outcome GWTexture::LoadFile(const std::string& name, int mountIndex, GWTextureFormat format) {
  if (format == GWTextureFormat::None) return Outcome::Missing;
  GlimmerwickFramework::GWFile file;
  if (!file.OpenFromMount(mountIndex, name)) return Outcome::Missing;
  GWImageInfo info;
  GWDecodedImage image;
  uint32_t made = 0;
  GWTextureUploader& uploader = GWTextureUpload();
  if (format == GWTextureFormat::DDS) {
    // The check comes before the question whether uploads are possible, so a damaged file is
    // reported as such even without a context. It also fills info with the size stored below.
    if (!GWCheckDDS(file.image, file.size, info)) return Outcome::Damaged;
    if (!uploader.CanUpload()) return Outcome::NotUploaded;
    // Uploaded as it stands where the context takes it, else decoded here first.
    made = uploader.UploadDDS(file.image, file.size);
    if (!made) {
      if (!GWDecodeDDS(file.image, file.size, image)) return Outcome::Damaged;
      made = uploader.UploadPixels(image, 0);
    }
  } else {
    if (!GWCheckPNG(file.image, file.size, info)) return Outcome::Damaged;
    if (!uploader.CanUpload()) return Outcome::NotUploaded;
    if (!GWDecodePNG(file.image, file.size, image)) return Outcome::Damaged;
    // The decoded picture's size replaces the one read from the header, so the stored size matches
    // the pixels uploaded.
    info.width = image.width;
    info.height = image.height;
    made = uploader.UploadPixels(image, GW_UPLOAD_REPEAT | GW_UPLOAD_FLIP);
  }
  // The upload and decode calls above read file.image, so the file stays open until they are done.
  file.Close();
  // Store divides by both sides, so a zero size must not reach it.
  if (!made || info.width == 0 || info.height == 0) return Outcome::NotUploaded;
  Store(made, info.width, info.height);
  return Outcome::Loaded;
}

// Unlike Load, this neither sets fileName, joins the list nor reports a failure; the caller only
// learns whether it loaded.
bool GWTexture::LoadDDS(const std::string& name, int mountIndex) {
  return LoadFile(name, mountIndex, GWTextureFormat::DDS) == Outcome::Loaded;
}

bool GWTexture::LoadPNG(const std::string& name, int mountIndex) {
  return LoadFile(name, mountIndex, GWTextureFormat::PNG) == Outcome::Loaded;
}

void GWTexture::Store(uint32_t name, uint32_t w, uint32_t h) {
  // DeleteTexture is handed the texture itself, so it has to run while glName still holds the old
  // name. An unchanged name is kept, as deleting it would destroy the new upload.
  if (glName && glName != name) {
    if (GWBaseRenderer* r = GWBaseRenderer::Active()) r->DeleteTexture(this);
  }
  glName = name;
  width = w;
  height = h;
  // A width of 256 gives 0.00390625, the step from one texel to the next.
  inverseWidth = 1.0f / static_cast<float>(w);
  inverseHeight = 1.0f / static_cast<float>(h);
}

}  // namespace GlimmerwickGfx
