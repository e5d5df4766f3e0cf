// The BMFont reader over arbitrary bytes, with a loader that makes page textures, then the
// loaded font measuring and wrapping a text in each encoding.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/gfx/AssetFileLoadClass.h"
#include "engine/gfx/GWFont.h"
#include "engine/gfx/GWList.h"
#include "engine/gfx/GWTexture.h"

namespace {

using namespace GlimmerwickGfx;

// Makes textures without pictures; forgets them when they go.
class PageLoader : public AssetFileLoadClass {
 public:
  ~PageLoader() override {
    // A copy is walked because RemoveAsset erases from objects, which would upset a loop over the
    // vector itself if a release led there.
    const std::vector<GWRef*> held = objects;
    for (GWRef* o : held) GWRef::Release(o);
  }
  GWRef* CreateAsset(const char*, uint32_t typeId, bool, AssetRegistry*) override {
    // The count is tested before the push, so 65 textures can be held and the next request gets
    // null.
    if (typeId != GW_TYPE_TEXTURE || objects.size() > 64) return nullptr;
    GWTexture* t = new GWTexture();
    t->owner = this;
    objects.push_back(t);
    return t;
  }
  bool RemoveAsset(GWRef* object) override {
    for (size_t i = 0; i < objects.size(); ++i)
      if (objects[i] == object) {
        objects.erase(objects.begin() + static_cast<long>(i));
        return true;
      }
    return false;
  }
  GWRef* FindAsset(uint32_t, const char*) override { return nullptr; }
  GWRef* FindAssetById(uint32_t, uint32_t) override { return nullptr; }
  std::vector<GWRef*> objects;
};

void DeleteWord(void* w) { delete static_cast<GWTextWord*>(w); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PageLoader loader;
  GWFont* font = new GWFont();
  font->owner = &loader;
  font->LoadBMFontFromMemory(data, size);
  // The literal is split after \xA7 because a hex escape would swallow the "a" that follows. The
  // text has 31 bytes, so the written zeros and the literal's own fill bytes 31 to 33, and a
  // 16-bit reader starting at byte 0 meets a zero unit at bytes 32 and 33.
  static const char kText[] =
      "Fran\xC3\xA7"
      "ais, Espa\xC3\xB1ol: \xC3\x84\xC3\x96\xC3\x9C \xC3\x9F\xFF\x00\x00";
  GWList words(DeleteWord);
  // The first word is the 6 bytes from offset 0, the second the 9 bytes from offset 6.
  words.PushBack(new GWTextWord{6, 0, 0, font->MeasureWidth(kText, 6)});
  words.PushBack(new GWTextWord{9, 6, 1, font->MeasureWidth(kText + 6, 9)});
  words.PushBack(new GWTextWord());
  for (uint32_t encoding : {GW_FONT_UTF8, GW_FONT_UTF16, 0u}) {
    font->encoding = encoding;
    font->MeasureWidth(kText, 0);
    float w = 0, h = 0;
    font->MeasureBlock(40.0f, words, w, h);
  }
  // The font goes while the loader it names as owner is still alive.
  GWRef::Release(font);
  return 0;
}
