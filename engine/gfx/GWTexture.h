// One OpenGL 2D texture loaded from an image of a mounted data folder (its package first,
// then the loose file). Materials hold textures in their layers and fonts one a page.
// A name ending in .png loads the .dds file of the same stem when there is one. Deleting
// the texture gives its GL name back through the renderer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/gfx/GWEntity.h"

namespace GlimmerwickGfx {

// How a candidate file of a texture is read.
enum class GWTextureFormat { None, DDS, PNG };

struct GWTextureCandidate {
  std::string fileName;
  GWTextureFormat format = GWTextureFormat::None;
};

class GWTexture : public GWEntity {
 public:
  // Empty file name, size 0 x 0, no GL name.
  GWTexture();
  // Gives the GL name back through the renderer and leaves the list of loaded textures.
  ~GWTexture() override;
  // Cloning a texture copies nothing.
  void CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) override;

  // Tries the files GWTextureCandidates names for fileName, in order, and keeps the first
  // that loads; the texture then joins the list of loaded textures. False when none loads
  // (a name without a known extension touches no file); a texture whose files are all
  // missing, or one that is damaged, is reported (GWReportDataFile).
  bool Load(const std::string& fileName, int mountIndex);
  // Reads one file of the mount, decodes it and uploads it; true when a GL texture was
  // made. A file that fails its check (GWCheckDDS, GWCheckPNG) is not given to the
  // decoder, and only whole decoded pictures reach the upload.
  bool LoadDDS(const std::string& fileName, int mountIndex);
  bool LoadPNG(const std::string& fileName, int mountIndex);

  // Every texture loaded and not yet deleted, oldest first.
  static const std::vector<GWTexture*>& LoadedTextures();

  std::string fileName;
  uint32_t unusedWord = 0;
  float inverseWidth = 0.0f;  // texel size in texture coordinates
  float inverseHeight = 0.0f;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t glName = 0;  // 0: none

 private:
  enum class Outcome { Missing, Damaged, NotUploaded, Loaded };
  Outcome LoadFile(const std::string& fileName, int mountIndex, GWTextureFormat format);
  // Keeps the upload's result; an earlier GL name of this texture is given back first.
  void Store(uint32_t name, uint32_t w, uint32_t h);
};

// The files a texture name stands for: the name is cut at the first of ".png", ".PNG",
// ".DDS", ".dds", ".pvr", ".PVR" found in it (tried in that order), and each of the
// extensions given is put in place of the rest; ".dds"/".DDS" read as DDS, ".png"/".PNG"
// as PNG, any other as nothing. None when the name holds no known extension.
std::vector<GWTextureCandidate> GWTextureCandidates(const std::string& name,
                                                    const std::vector<std::string>& extensions);
// The extensions the active renderer offers, in its order; ".dds" then ".png" without one.
std::vector<std::string> GWTextureExtensions();

}  // namespace GlimmerwickGfx
