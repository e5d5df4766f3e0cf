// Bitmap fonts: the BMFont reader (every count and offset checked against the file, which
// comes from outside), glyph and kerning lookup, the text codecs, measuring, wrapping and
// drawing lines in batches through the renderer.
#include "engine/gfx/GWFont.h"

#include <algorithm>
#include <cstring>

#include "engine/framework/GWDataReport.h"
#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/AssetFileLoadClass.h"
#include "engine/gfx/GWBaseRenderer.h"
#include "engine/gfx/GWGLDispatch.h"
#include "engine/gfx/GWList.h"
#include "engine/gfx/GWTexture.h"

namespace GlimmerwickGfx {

namespace {

// Reads a binary font into a glyph table sorted by character id, then measures, wraps and draws
// text with it. Text is walked by NextChar, which decodes one character in the font's encoding and
// says where the next starts; all positions and lengths are in bytes. WrapLines turns a list of
// measured words into line ranges, which MeasureBlock sums up and DrawLines hands to DrawLine.
// DrawLine writes quads into the renderer's shared batch and FlushBatch draws them. The member
// scale applies to wrapping and drawing but not to MeasureWidth, and DrawLines resets it.
constexpr uint32_t kNoId = 0xFFFFFFFFu;  // the record kept apart from the table
constexpr size_t kBlockHeader = 5;       // type (u8) and size (u32)
constexpr size_t kInfoOutline = 13;
constexpr size_t kCommonBytes = 10;
constexpr size_t kCharRecord = 20;
constexpr size_t kKerningRecord = 10;
constexpr uint32_t kQuadsPerBatch = kGW2DBatchQuads;

// Assembled byte by byte, low byte first, so neither alignment nor the host's byte order matters:
// 0x34 0x12 reads as 0x1234.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
int16_t I16(const uint8_t* p) { return static_cast<int16_t>(U16(p)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Each single channel bit becomes a one in its own byte of the mask. A combination of bits, such
// as 15, gives 0.
uint32_t ChannelMask(uint8_t channel) {
  switch (channel) {
    case 4:
      return 0x1u;
    case 2:
      return 0x100u;
    case 1:
      return 0x10000u;
    case 8:
      return 0x1000000u;
    default:
      return 0u;
  }
}

// Negating -32768 gives 32768, which does not fit in 16 bits, so that one value is clamped to
// 32767.
int16_t Magnitude(int16_t v) { return v == INT16_MIN ? INT16_MAX : static_cast<int16_t>(v < 0 ? -v : v); }

const GWTextWord* WordAt(const GWList::Node* node) { return static_cast<const GWTextWord*>(node->element); }

}  // namespace

GWFont::GWFont() : GWEntity(GW_TYPE_FONT) {}

// The qualified call names this class's version, since virtual dispatch no longer reaches a
// subclass during destruction.
GWFont::~GWFont() { GWFont::ReleaseData(); }

void GWFont::ReleaseData() {
  glyphs.clear();
  // Clearing keeps the vector's capacity; this asks for the memory back as well.
  glyphs.shrink_to_fit();
  missingGlyph = GWGlyph();
  for (GWTexture*& page : pages) {
    GWRef::Release(page);
    page = nullptr;
  }
  pages.clear();
}

int GWFont::LoadBMFont(const char* fileName) {
  using GlimmerwickFramework::GWFile;
  using GlimmerwickFramework::GWFileSystem;
  // The old font goes before the name is even checked, so a null or empty name is a way to empty
  // the font.
  ReleaseData();
  if (!fileName || !*fileName) return kLoaded;
  const int mount = GWFileSystem::Instance()->FindMountIndex("Fonts");
  GWFile file;
  // Without a "Fonts" mount the name is opened as a plain path instead.
  const bool opened =
      mount >= 0 ? file.OpenFromMount(mount, fileName) : file.OpenRead(fileName, GWFile::kWholeFile, -1);
  // A font that is not there is an empty font, not an error; but it is said.
  if (!opened || !file.image) {
    GlimmerwickFramework::GWReportDataFile(mount, fileName, GlimmerwickFramework::kGWDataFileMissing);
    return kLoaded;
  }
  // The smaller of the two sizes bounds the parser. It copies everything it keeps, so no glyph or
  // name points into the image once the file object is gone.
  const int result = LoadBMFontFromMemory(file.image, std::min<size_t>(file.size, file.Remaining()));
  if (result != kLoaded)
    GlimmerwickFramework::GWReportDataFile(mount, fileName, "not a BMFont file of version 3, or damaged");
  return result;
}

// Walks a sequence of blocks, each with a type, a size and a body, after a four-byte signature and
// version. Some blocks depend on earlier ones: the outline must be known before the common block,
// and the glyphs before the kerning. On kBadFile, whatever earlier blocks delivered stays in the
// font.
int GWFont::LoadBMFontFromMemory(const uint8_t* data, size_t size) {
  ReleaseData();
  if (!data || size < 4 || std::memcmp(data, "BMF", 3) != 0 || data[3] != 3) return kBadFile;
  bool commonSeen = false;
  size_t pos = 4;
  while (pos < size) {
    // Comparing against what is left, rather than adding to pos, cannot overflow.
    if (size - pos < kBlockHeader) return kBadFile;
    const uint8_t type = data[pos];
    const uint32_t blockSize = U32(data + pos + 1);
    pos += kBlockHeader;
    if (type < 1 || type > 5) return kBadFile;
    // A block claiming more than the file holds ends the load before anything of it is used.
    if (blockSize > size - pos) return kBadFile;
    const uint8_t* b = data + pos;
    switch (type) {
      case 1:
        // The byte at offset 13 is read, so the block needs at least 14 bytes.
        if (blockSize <= kInfoOutline) return kBadFile;
        outline = b[kInfoOutline];
        break;
      case 2: {
        if (blockSize < kCommonBytes) return kBadFile;
        lineHeight = U16(b);
        base = U16(b + 2);
        textureWidth = U16(b + 4);
        textureHeight = U16(b + 6);
        const uint16_t pageCount = U16(b + 8);
        // Pages named before this block (a writer may put the names first) are kept.
        for (size_t i = pageCount; i < pages.size(); ++i) GWRef::Release(pages[i]);
        pages.resize(pageCount, nullptr);
        commonSeen = true;
        // Taken from the outline as it stands now, so an info block arriving later does not change
        // it.
        twoPass = outline != 0 ? 1 : 0;
        break;
      }
      case 3: {
        size_t p = 0;
        // The page number advances on every name, including those skipped with continue, so a bad
        // name leaves its page null and the following ones keep their numbers.
        for (uint32_t page = 0; p < blockSize; ++page) {
          const uint8_t* nameStart = b + p;
          const void* zero = std::memchr(nameStart, 0, blockSize - p);
          const size_t n =
              zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - nameStart) : blockSize - p;
          // Steps over the terminator. For a last name without one, p ends up one past the block
          // size, which ends the loop.
          p += n + 1;
          // Names beyond the page count have no page to go to.
          if (commonSeen && page >= pages.size()) break;
          // Before the common block the page count is unknown, so the list grows with the names.
          if (page >= pages.size()) pages.resize(page + 1, nullptr);
          const std::string name(reinterpret_cast<const char*>(nameStart), n);
          if (name.empty() || !owner || !GlimmerwickFramework::GWFile::IsSafeName(name)) continue;
          GWRef* created = owner->CreateAsset(name.c_str(), GW_TYPE_TEXTURE, false, nullptr);
          if (!created || created->typeId != GW_TYPE_TEXTURE) continue;
          // The loader keeps the creation reference; the font holds one of its own so that a
          // page outlives the loader for as long as a panel holds the font.
          created->AddRef();
          GWRef::Release(pages[page]);
          pages[page] = static_cast<GWTexture*>(created);
        }
        break;
      }
      case 4: {
        // Whole records only: a block of 45 bytes holds two, and the last 5 bytes are ignored.
        const size_t count = blockSize / kCharRecord;
        // A second character block replaces the first, along with any kerning already attached to
        // its glyphs.
        glyphs.clear();
        glyphs.reserve(count);
        for (size_t i = 0; i < count; ++i) {
          const uint8_t* r = b + i * kCharRecord;
          GWGlyph g;
          g.x = U16(r + 4);
          g.y = U16(r + 6);
          g.width = U16(r + 8);
          g.height = U16(r + 10);
          g.xOffset = I16(r + 12);
          g.yOffset = I16(r + 14);
          g.xAdvance = I16(r + 16);
          g.page = r[18];
          g.channelMask = ChannelMask(r[19]);
          maxOffsetX = std::max(maxOffsetX, Magnitude(g.xOffset));
          maxOffsetY = std::max(maxOffsetY, Magnitude(g.yOffset));
          const uint32_t id = U32(r);
          if (id == kNoId) {
            missingGlyph = g;
          } else {
            glyphs.push_back({id, g});
          }
        }
        // Font files list characters by id; one that does not is put in order, since every
        // lookup is a binary search.
        const auto byId = [](const GWGlyphEntry& a, const GWGlyphEntry& c) { return a.id < c.id; };
        // The stable sort keeps records with the same id in file order, and the binary search then
        // finds the first of them.
        if (!std::is_sorted(glyphs.begin(), glyphs.end(), byId))
          std::stable_sort(glyphs.begin(), glyphs.end(), byId);
        break;
      }
      case 5: {
        const size_t count = blockSize / kKerningRecord;
        for (size_t i = 0; i < count; ++i) {
          const uint8_t* r = b + i * kKerningRecord;
          const uint32_t first = U32(r);
          const auto it = std::lower_bound(glyphs.begin(), glyphs.end(), first,
                                           [](const GWGlyphEntry& e, uint32_t id) { return e.id < id; });
          // A pair is stored inside its first glyph, so one whose first character is not in the
          // table has nowhere to go and is dropped. The second character is not checked.
          if (it == glyphs.end() || it->id != first) continue;
          it->glyph.kerning.push_back({U32(r + 4), I16(r + 8)});
        }
        break;
      }
      default:
        break;
    }
    // Moves by the declared size, not by what was read, so extra bytes at the end of a known block
    // are passed over.
    pos += blockSize;
  }
  return kLoaded;
}

// Codes below 1 map to the first glyph in the table instead of null. This includes the -1 that the
// decoders return for malformed input, so a broken character takes the first glyph's shape and
// advance.
const GWGlyph* GWFont::GetGlyph(int32_t code) const {
  if (glyphs.empty()) return nullptr;
  if (code < 1) return &glyphs.front().glyph;
  const uint32_t id = static_cast<uint32_t>(code);
  const auto it = std::lower_bound(glyphs.begin(), glyphs.end(), id,
                                   [](const GWGlyphEntry& e, uint32_t v) { return e.id < v; });
  return it != glyphs.end() && it->id == id ? &it->glyph : nullptr;
}

// The reference points into the table or at missingGlyph, so it must not be kept across a load or
// ReleaseData.
const GWGlyph& GWFont::GlyphOrFallback(int32_t code) const {
  const GWGlyph* g = GetGlyph(code);
  return g ? *g : missingGlyph;
}

int GWFont::GetKerning(const GWGlyph* glyph, int32_t nextCode) {
  // A negative next code means there is no valid following character, and so no kerning.
  if (!glyph || nextCode < 0) return 0;
  for (const GWKerningPair& k : glyph->kerning)
    if (k.second == static_cast<uint32_t>(nextCode)) return k.amount;
  return 0;
}

// The index handed back is at least one byte further on, even for malformed or out-of-range input.
// The loops in MeasureWidth and DrawLine rely on this to end.
int32_t GWFont::NextChar(const char* text, uint32_t length, uint32_t index, uint32_t* next) const {
  uint32_t after = index + 1;
  int32_t code = -1;
  if (text && index < length) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text) + index;
    const size_t left = length - index;
    uint32_t n = 1;
    if (encoding == GW_FONT_UTF8) {
      code = DecodeUTF8(p, left, &n);
    } else if (encoding == GW_FONT_UTF16) {
      code = DecodeUTF16(p, left, &n);
    } else {
      code = *p;
    }
    after = index + n;
  }
  if (next) *next = after;
  return code;
}

uint32_t GWFont::TextLength(const char* text) const {
  if (!text) return 0;
  return encoding == GW_FONT_UTF16 ? UTF16Length(text) : static_cast<uint32_t>(std::strlen(text));
}

// Adds up advances and the kerning between neighbours in unscaled font pixels: advances of 10 and
// 9 with a kerning of -2 give 17. An n below 1 measures the whole text; otherwise n counts bytes,
// not characters.
float GWFont::MeasureWidth(const char* text, int32_t n) const {
  if (!text) return 0.0f;
  uint32_t length = 0;
  if (n < 1) {
    length = TextLength(text);
  } else {
    // UTF-16 text holds zero bytes; any other stops at its terminator.
    const size_t wanted = static_cast<size_t>(n);
    length = static_cast<uint32_t>(encoding == GW_FONT_UTF16 ? wanted : strnlen(text, wanted));
  }
  float width = 0.0f;
  for (uint32_t i = 0; i < length;) {
    uint32_t next = 0;
    const GWGlyph& g = GlyphOrFallback(NextChar(text, length, i, &next));
    width += g.xAdvance;
    // Kerning is added only inside the measured range; a character beyond n does not affect the
    // width.
    if (next < length) {
      uint32_t unused = 0;
      width += static_cast<float>(GetKerning(&g, NextChar(text, length, next, &unused)));
    }
    i = next;
  }
  return width;
}

// Fills lines greedily and starts a new one when a word would pass the box width or carries
// another line number. In a box of 100 at scale 1, words of 40, 50 and 30 on one line give lines
// of 90 and 30.
std::vector<GWTextLine> GWFont::WrapLines(float boxWidth, const GWList& words) const {
  // Word widths are unscaled font pixels and the box is in the panel's units: the words are
  // scaled here, as the drawing scales the glyphs.
  std::vector<GWTextLine> lines;
  GWTextLine current;
  float a = 0.0f;
  int32_t line = 0;
  bool started = false;
  for (const GWList::Node* node = words.head; node; node = node->next) {
    const GWTextWord* w = WordAt(node);
    // A negative start ends the list here, even if more nodes follow.
    if (!w || w->start < 0) break;
    // A word may be tested more than once: the first pass can close the current line, and the next
    // tries the same word on an empty one. There it either joins or is dropped, so the loop ends.
    for (;;) {
      const float widened = a + w->width * scale;
      if (widened > boxWidth || w->line != line) {
        if (!started) {
          // A word opening a later line is taken on that line; only a word alone on its
          // line and wider than the box is left out, and the rest of the text still shows.
          if (w->line != line) {
            line = w->line;
            continue;
          }
          a = 0.0f;
          break;
        }
        current.width = a;
        lines.push_back(current);
        current = GWTextLine();
        line = w->line;
        a = 0.0f;
        started = false;
        continue;
      }
      if (!started) current.start = w->start;
      started = true;
      // The range runs from the first word's start to the last word's end, so the spaces between
      // them are drawn too.
      current.end = w->start + w->length;
      a = widened;
      break;
    }
  }
  // The last line counts even when nothing joined it.
  current.width = a;
  if (!started) current.start = current.end = 0;
  lines.push_back(current);
  return lines;
}

void GWFont::MeasureBlock(float boxWidth, const GWList& words, float& widthOut, float& heightOut) const {
  const std::vector<GWTextLine> lines = WrapLines(boxWidth, words);
  widthOut = 0.0f;
  for (const GWTextLine& l : lines) widthOut = std::max(widthOut, l.width);
  // WrapLines returns at least one line, so even an empty word list has the height of one line.
  // Three lines of height 20 at scale 0.5 give 30.
  heightOut = static_cast<float>(lines.size()) * static_cast<float>(lineHeight) * scale;
}

// Y points up, so moving down the page subtracts. Wrapping is repeated here, so the box width and
// scale must match those used to measure blockHeight, or the vertical alignment will be off.
void GWFont::DrawLines(float originX, float originY, float boxWidth, float boxHeight, const float colour[4],
                       float, float blockHeight, uint32_t flags, const char* text, const GWList& words,
                       const GWMatrix44& matrix) {
  constexpr uint32_t kRight = 0x1, kBottom = 0x2, kCentred = 0x4, kVerticalCentre = 0x8;
  float y = originY;
  if (flags & kBottom) {
    // With a box of 100 and a block of 40, bottom alignment moves the text down by 60 and centring
    // by 30. When both flags are set, bottom wins.
    y -= boxHeight - blockHeight;
  } else if (flags & kVerticalCentre) {
    y -= (boxHeight - blockHeight) * 0.5f;
  }
  const uint32_t length = TextLength(text);
  for (const GWTextLine& l : WrapLines(boxWidth, words)) {
    const uint32_t start = static_cast<uint32_t>(std::max(l.start, 0));
    // The word list and the text are separate arguments; clamping to the text's length keeps a
    // stale word range from reading past its end.
    const uint32_t end = std::min(static_cast<uint32_t>(std::max(l.end, 0)), length);
    if (end > start) {
      float x = originX;
      if (flags & kRight) {
        x += boxWidth - l.width;
      } else if (flags & kCentred) {
        x += (boxWidth - l.width) * 0.5f;
      }
      DrawLine(x, y, text + start, end - start, colour, matrix);
    }
    // Outside the test above, so an empty line still takes up its height.
    y -= static_cast<float>(lineHeight) * scale;
  }
  // The scale holds for one drawing only; a caller that wants another one sets it before each
  // call, and measures before drawing.
  scale = 1.0f;
}

// Draws the quads already written to the batch, all from one page. The caller resets its own count
// afterwards.
void GWFont::FlushBatch(uint32_t quads, int page, const float colour[4]) {
  GWBaseRenderer* r = GWBaseRenderer::Active();
  GWTexture* texture = page >= 0 ? Page(static_cast<uint32_t>(page)) : nullptr;
  // A page whose picture is missing draws nothing rather than white boxes.
  if (!r || quads == 0 || !texture || texture->glName == 0) return;
  GWGLDispatch& gl = GWGL();
  r->BindTexture(texture);
  // At the layout's own size glyph texels land on whole pixels: nearest keeps them sharp.
  if (!g_PictureScaled) {
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  r->SetBlend(true);
  r->SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // An outlined font is drawn twice from the same quads: first black with the text's alpha, which
  // darkens the whole glyph shape, then in colour with additive blending, so dark texels add
  // nothing and remain as the outline.
  if (twoPass) {
    const float dark[4] = {0.0f, 0.0f, 0.0f, colour[3]};
    r->SetColour(dark);
    r->DrawQuadStrip(quads);
    r->SetBlendFunc(GL_SRC_ALPHA, GL_ONE);
  }
  r->SetColour(colour);
  r->DrawQuadStrip(quads);
  // Filters belong to the texture object, so they are set back to linear for whatever draws with
  // this texture next.
  if (!g_PictureScaled) {
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
}

void GWFont::DrawLine(float x, float y, const char* text, uint32_t length, const float colour[4],
                      const GWMatrix44& matrix) {
  GWBaseRenderer* r = GWBaseRenderer::Active();
  if (!r || !text || !r->Has2DBatch()) return;
  r->PushModelMatrix(matrix);
  const float s = scale;
  // A texture size of zero gives a factor of 0 instead of a division by zero.
  const float su = textureWidth ? 1.0f / static_cast<float>(textureWidth) : 0.0f;
  const float sv = textureHeight ? 1.0f / static_cast<float>(textureHeight) : 0.0f;
  float pen = x;
  int page = -1;
  uint32_t quads = 0;
  uint32_t next = 0;
  int32_t code = NextChar(text, length, 0, &next);
  for (uint32_t i = 0; i < length;) {
    uint32_t after = next;
    // One character is decoded ahead because kerning depends on the pair; the result is carried
    // into the next round, so nothing is decoded twice.
    const int32_t nextCode = next < length ? NextChar(text, length, next, &after) : -1;
    const GWGlyph* found = GetGlyph(code);
    const GWGlyph& g = found ? *found : missingGlyph;
    // Spaces, line breaks and characters without a glyph draw nothing but still move the pen by
    // their advance.
    const bool quad = found && g.width != 0 && code != ' ' && code != '\n' && code != 0;
    if (quad) {
      // Another page or a full batch: draw what is pending, then take this glyph again.
      if (quads > 0 && (g.page != page || quads == kQuadsPerBatch)) {
        FlushBatch(quads, page, colour);
        quads = 0;
      }
      page = g.page;
      // Offsets and sizes are scaled, the pen already is: a pen at 10, an offset of 2 and a width
      // of 8 at scale 0.5 give edges at 11 and 15.
      const float x0 = pen + g.xOffset * s, x1 = x0 + g.width * s;
      const float top = y - g.yOffset * s, bottom = top - g.height * s;
      const float u0 = g.x * su, u1 = (g.x + g.width) * su;
      // Pages are uploaded bottom row first.
      const float vTop = 1.0f - g.y * sv, vBottom = 1.0f - (g.y + g.height) * sv;
      const GW2DCorner corners[4] = {
          {x0, bottom, u0, vBottom}, {x1, bottom, u1, vBottom}, {x0, top, u0, vTop}, {x1, top, u1, vTop}};
      r->Write2DQuad(quads, corners);
      ++quads;
    }
    pen += (g.xAdvance + GetKerning(&g, nextCode)) * s;
    i = next;
    next = after;
    code = nextCode;
  }
  // Draws what is left after the last glyph; with no quads pending it returns at once.
  FlushBatch(quads, page, colour);
  r->PopModelMatrix();
}

// Any failure returns -1 with a length of 1, so the caller skips one byte and tries again at the
// next. E2 82 AC decodes as 0x2, then 0x82, then 0x20AC.
int32_t DecodeUTF8(const uint8_t* bytes, size_t available, uint32_t* lengthOut) {
  uint32_t dummy = 0;
  uint32_t& length = lengthOut ? *lengthOut : dummy;
  length = 1;
  if (!bytes || available == 0) return -1;
  const uint8_t lead = bytes[0];
  if (lead < 0x80) return lead;
  uint32_t n = 0;
  uint32_t code = 0;
  if ((lead & 0xE0) == 0xC0) {
    if (lead < 0xC2) return -1;  // 0xC0 and 0xC1 could only start an overlong form
    n = 2;
    code = lead & 0x1Fu;
  } else if ((lead & 0xF0) == 0xE0) {
    n = 3;
    code = lead & 0x0Fu;
  } else if ((lead & 0xF8) == 0xF0) {
    n = 4;
    code = lead & 0x07u;
  } else {
    return -1;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (available < n) return -1;
  for (uint32_t k = 1; k < n; ++k) {
    if ((bytes[k] & 0xC0) != 0x80) return -1;
    code = (code << 6) | (bytes[k] & 0x3Fu);
  }
  // Set only once every continuation byte has been checked.
  length = n;
  return static_cast<int32_t>(code);
}

// Little-endian units. An unpaired surrogate gives -1 and uses up two bytes; a single leftover
// byte gives -1 and uses up one.
int32_t DecodeUTF16(const uint8_t* bytes, size_t available, uint32_t* lengthOut) {
  uint32_t dummy = 0;
  uint32_t& length = lengthOut ? *lengthOut : dummy;
  if (!bytes || available < 2) {
    length = available == 0 ? 1 : static_cast<uint32_t>(available);
    return -1;
  }
  length = 2;
  const uint32_t unit = U16(bytes);
  if (unit < 0xD800 || unit > 0xDFFF) return static_cast<int32_t>(unit);
  if (unit > 0xDBFF || available < 4) return -1;
  const uint32_t low = U16(bytes + 2);
  if (low < 0xDC00 || low > 0xDFFF) return -1;
  length = 4;
  // Each surrogate carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
  return static_cast<int32_t>(0x10000u + ((unit & 0x3FFu) << 10) + (low & 0x3FFu));
}

// Returns the number of bytes written, without a terminator, or -1 with nothing written. 0x20AC
// becomes E2 82 AC.
int EncodeUTF8(uint32_t cp, char out[4]) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp <= 0xFFFF) {
    // Surrogates are halves of UTF-16 pairs, not characters, and have no valid UTF-8 form.
    if (cp >= 0xD800 && cp <= 0xDFFF) return -1;
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  if (cp <= 0x10FFFF) {
    out[0] = static_cast<char>(0xF0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
  }
  return -1;
}

// Counts bytes up to a zero unit, not a zero byte, because ordinary UTF-16 letters contain zero
// bytes. There is no upper limit, so the text must be terminated by two zero bytes.
uint32_t UTF16Length(const char* text) {
  if (!text) return 0;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
  uint32_t bytes = 0;
  for (;;) {
    const uint32_t unit = U16(p + bytes);
    if (unit == 0) return bytes;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      const uint32_t low = U16(p + bytes + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        bytes += 4;
        continue;
      }
    }
    bytes += 2;
  }
}

void ReplaceTokenWithCodepoint(std::string& text, const char* token, uint32_t codePoint) {
  char bytes[4];
  const int n = EncodeUTF8(codePoint, bytes);
  // An empty token would be found everywhere, and a negative n would turn into a huge length in
  // the string below.
  if (!token || !*token || n < 0) return;
  const std::string replacement(bytes, static_cast<size_t>(n));
  // Searching again from the start never ends when the replacement holds the token; each
  // true replacement uses up one occurrence, so there are never more than the text's size.
  if (replacement.find(token) != std::string::npos) return;
  const size_t tokenLength = std::strlen(token);
  for (size_t guard = text.size() + 1, at = text.find(token); at != std::string::npos && guard > 0;
       at = text.find(token), --guard)
    text.replace(at, tokenLength, replacement);
}

// Works on a copy, so the buffer is untouched whenever false is returned. True means the result
// fits, not that the token was found.
bool ReplaceTokenWithCodepoint(char* text, size_t capacity, const char* token, uint32_t codePoint) {
  if (!text || capacity == 0) return false;
  const size_t length = strnlen(text, capacity);
  if (length == capacity) return false;  // not terminated inside its buffer
  std::string s(text, length);
  ReplaceTokenWithCodepoint(s, token, codePoint);
  // The terminator needs a byte too: with a capacity of 8, the result may be at most 7 bytes long.
  if (s.size() + 1 > capacity) return false;
  std::memcpy(text, s.c_str(), s.size() + 1);
  return true;
}

}  // namespace GlimmerwickGfx
