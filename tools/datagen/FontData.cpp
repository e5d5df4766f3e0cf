// The "Fonts" folder: bitmap fonts rasterised with FreeType from the system's DejaVu fonts
// as data/fonts/Fonts.txt describes them, written as binary BMFont files (version 3) with
// their page pictures as PNG files of the "Textures" folder. Glyphs are packed in code
// point order onto shelves, so the same sources give the same bytes.
//
// A plain font's pages are white with the glyph coverage as alpha. An outlined font's
// alpha covers the glyph and its outline while the colour is the glyph's own coverage:
// the dark first pass draws both, the additive second pass lights the glyph only.
//
// Besides the face's letters every font holds the icons that Fonts.txt names: small
// pictures drawn here at the font's size (an eye, a shield, a barred ring, a flag), at code
// points the faces leave empty, for the glyph strings of the battle's labels.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tools/datagen/DataGen.h"

namespace DataGen {

namespace {

const char* const kFaceFolder = "/usr/share/fonts/truetype/dejavu/";
const char* const kFontsFolder = "Platform/Win32/Fonts";
const char* const kTexturesFolder = "Platform/Win32/Textures";
constexpr int kSpacing = 1;  // transparent texels between glyphs, so filtering never bleeds

// An icon glyph: its code point and the picture drawn at it.
struct IconSpec {
  uint32_t code = 0;
  std::string shape;
};
const char* const kIconShapes[] = {"eye", "shield", "barred", "flag"};

struct FontSpec {
  std::string name;
  std::string face;
  int size = 0;
  int outline = 0;
  int page = 0;
  int line = 0;  // of the source, for messages
};

struct Glyph {
  uint32_t id = 0;
  int width = 0, height = 0;
  int left = 0, top = 0;  // of the bitmap, from the pen and the baseline
  int advance = 0;
  std::vector<uint8_t> colour, alpha;  // width x height, top row first
  int x = 0, y = 0, page = 0;
};

// A bitmap rendered from a FreeType glyph, with its placement.
struct Coverage {
  int width = 0, height = 0, left = 0, top = 0;
  std::vector<uint8_t> pixels;
};

bool Render(FT_Glyph source, FT_Stroker stroker, Coverage& out) {
  FT_Glyph g = nullptr;
  if (FT_Glyph_Copy(source, &g) != 0) return false;
  if (stroker && FT_Glyph_StrokeBorder(&g, stroker, 0, 1) != 0) {
    FT_Done_Glyph(g);
    return false;
  }
  if (FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
    FT_Done_Glyph(g);
    return false;
  }
  const FT_BitmapGlyph bg = reinterpret_cast<FT_BitmapGlyph>(g);
  out.width = static_cast<int>(bg->bitmap.width);
  out.height = static_cast<int>(bg->bitmap.rows);
  out.left = bg->left;
  out.top = bg->top;
  out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
  for (int row = 0; row < out.height; ++row)
    for (int col = 0; col < out.width; ++col)
      out.pixels[static_cast<size_t>(row) * out.width + col] =
          bg->bitmap.buffer[row * bg->bitmap.pitch + col];
  FT_Done_Glyph(g);
  return true;
}

bool ParseSpec(Context& ctx, const std::string& text, std::vector<uint32_t>& codes,
               std::vector<IconSpec>& icons, std::vector<FontSpec>& fonts) {
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::istringstream in(line);
    std::string word;
    if (!(in >> word) || word[0] == '#') continue;
    const std::string where = "data/fonts/Fonts.txt:" + std::to_string(number);
    if (word == "chars") {
      std::string range;
      while (in >> range) {
        char* end = nullptr;
        const unsigned long first = std::strtoul(range.c_str(), &end, 10);
        unsigned long last = first;
        bool parsed = end != range.c_str();
        if (parsed && *end == '-') {
          const char* from = end + 1;
          last = std::strtoul(from, &end, 10);
          parsed = end != from;
        }
        if (!parsed || *end != '\0' || last < first || last > 0x10FFFF) {
          ctx.Fail(where + ": bad range " + range);
          return false;
        }
        for (unsigned long c = first; c <= last; ++c) codes.push_back(static_cast<uint32_t>(c));
      }
    } else if (word == "icon") {
      IconSpec icon;
      unsigned long code = 0;
      std::string number;
      in >> number >> icon.shape;
      char* end = nullptr;
      code = std::strtoul(number.c_str(), &end, 10);
      const bool known = std::find(std::begin(kIconShapes), std::end(kIconShapes), icon.shape) != std::end(kIconShapes);
      if (number.empty() || *end != '\0' || code < 32 || code > 0xFFFF || !known) {
        ctx.Fail(where + ": expected icon <code point> <eye|shield|barred|flag>");
        return false;
      }
      icon.code = static_cast<uint32_t>(code);
      icons.push_back(icon);
    } else if (word == "font") {
      FontSpec f;
      f.line = number;
      if (!(in >> f.name >> f.face >> f.size >> f.outline >> f.page) || f.size < 4 || f.size > 128 ||
          f.outline < 0 || f.outline > 8 || f.page < 64 || f.page > 4096) {
        ctx.Fail(where + ": expected font <name> <face> <size 4-128> <outline 0-8> <page size 64-4096>");
        return false;
      }
      fonts.push_back(f);
    } else {
      ctx.Fail(where + ": unknown line " + word);
      return false;
    }
  }
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  for (const IconSpec& icon : icons)
    if (std::binary_search(codes.begin(), codes.end(), icon.code)) {
      ctx.Fail("data/fonts/Fonts.txt: icon " + std::to_string(icon.code) + " is also a letter of the faces");
      return false;
    }
  return true;
}

// How much of the pixel (x, y) of a box of side n the icon covers, 0 to 1: 4 x 4 samples
// of the shape in coordinates from -1 to 1, y up.
float IconCoverage(const std::string& shape, int n, int x, int y) {
  int inside = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx) {
      const float u = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f) / static_cast<float>(n) * 2.0f - 1.0f;
      const float v = 1.0f - (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f) / static_cast<float>(n) * 2.0f;
      const float r = std::sqrt(u * u + v * v);
      bool in = false;
      if (shape == "eye") {
        // An almond outline around a round pupil.
        const float lid = 0.55f * (1.0f - u * u);
        const float edge = std::fabs(std::fabs(v) - lid);
        in = (std::fabs(u) <= 0.95f && edge <= 0.14f && std::fabs(v) <= lid + 0.14f) || r <= 0.3f;
      } else if (shape == "shield") {
        // Flat top, straight sides, a point at the bottom.
        const float half = v >= 0.0f ? 0.8f : 0.8f * (1.0f + v) / 1.0f;
        in = v <= 0.85f && v >= -0.95f && std::fabs(u) <= half;
      } else if (shape == "barred") {
        // A ring with a bar from its upper left to its lower right.
        const float bar = std::fabs(u + v) / std::sqrt(2.0f);
        in = (r <= 0.92f && r >= 0.66f) || (bar <= 0.14f && r <= 0.8f);
      } else if (shape == "flag") {
        // A pole at the left with a cloth at its top.
        in = (u >= -0.75f && u <= -0.55f && v >= -0.95f && v <= 0.9f) ||
             (u >= -0.55f && u <= 0.8f && v >= 0.1f + 0.1f * std::sin(u * 4.0f) && v <= 0.9f + 0.1f * std::sin(u * 4.0f));
      }
      if (in) ++inside;
    }
  return static_cast<float>(inside) / 16.0f;
}

// The icon's glyph for a font of `size` pixels with an outline of `o`: as tall as the
// font's capitals, sitting on the baseline.
Glyph MakeIconGlyph(const IconSpec& icon, int size, int o) {
  const int n = std::max(4, (size * 3 + 2) / 4);
  Glyph g;
  g.id = icon.code;
  g.width = g.height = n + 2 * o;
  g.left = 1;
  g.top = n + o;
  g.advance = n + 2 + 2 * o;
  std::vector<uint8_t> fill(static_cast<size_t>(g.width) * g.height, 0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      fill[static_cast<size_t>(y + o) * g.width + (x + o)] =
          static_cast<uint8_t>(std::lround(255.0f * IconCoverage(icon.shape, n, x, y)));
  if (o == 0) {
    g.colour.assign(fill.size(), 255);
    g.alpha = fill;
    return g;
  }
  // The outline is the fill grown by o pixels in every direction.
  g.colour = fill;
  g.alpha.assign(fill.size(), 0);
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) {
      uint8_t best = 0;
      for (int dy = -o; dy <= o; ++dy)
        for (int dx = -o; dx <= o; ++dx) {
          const int sx = x + dx, sy = y + dy;
          if (sx < 0 || sy < 0 || sx >= g.width || sy >= g.height || dx * dx + dy * dy > o * o) continue;
          best = std::max(best, fill[static_cast<size_t>(sy) * g.width + sx]);
        }
      g.alpha[static_cast<size_t>(y) * g.width + x] = best;
    }
  return g;
}

// Places the glyphs on shelves of pages page x page, tallest first; false when one does
// not fit a page at all.
bool Pack(std::vector<Glyph>& glyphs, int page, int& pages) {
  std::vector<Glyph*> order;
  for (Glyph& g : glyphs) order.push_back(&g);
  std::stable_sort(order.begin(), order.end(),
                   [](const Glyph* a, const Glyph* b) { return a->height > b->height; });
  int x = kSpacing, y = kSpacing, shelf = 0, current = 0;
  for (Glyph* g : order) {
    if (g->width == 0 || g->height == 0) {
      g->x = g->y = 0;
      g->page = 0;
      continue;
    }
    if (g->width + 2 * kSpacing > page || g->height + 2 * kSpacing > page) return false;
    if (x + g->width + kSpacing > page) {
      x = kSpacing;
      y += shelf + kSpacing;
      shelf = 0;
    }
    if (y + g->height + kSpacing > page) {
      ++current;
      x = kSpacing;
      y = kSpacing;
      shelf = 0;
    }
    g->x = x;
    g->y = y;
    g->page = current;
    x += g->width + kSpacing;
    shelf = std::max(shelf, g->height);
  }
  pages = current + 1;
  return true;
}

void PutU8(std::string& s, uint32_t v) { s.push_back(static_cast<char>(v & 0xFF)); }
void PutU16(std::string& s, uint32_t v) {
  PutU8(s, v);
  PutU8(s, v >> 8);
}
void PutU32(std::string& s, uint32_t v) {
  PutU16(s, v);
  PutU16(s, v >> 16);
}
void PutBlock(std::string& file, uint8_t type, const std::string& data) {
  PutU8(file, type);
  PutU32(file, static_cast<uint32_t>(data.size()));
  file += data;
}

void AppendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

bool MakeFont(Context& ctx, FT_Library library, const FontSpec& desc, const std::vector<uint32_t>& codes,
              const std::vector<IconSpec>& icons) {
  const std::string where = "font " + desc.name;
  FT_Face face = nullptr;
  const std::string facePath = kFaceFolder + desc.face;
  if (FT_New_Face(library, facePath.c_str(), 0, &face) != 0) {
    ctx.Fail(where + ": cannot open " + facePath + " (package fonts-dejavu-core)");
    return false;
  }
  FT_Stroker stroker = nullptr;
  bool good = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(desc.size)) == 0;
  if (good && desc.outline > 0) {
    good = FT_Stroker_New(library, &stroker) == 0;
    if (good)
      FT_Stroker_Set(stroker, desc.outline * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
  }
  const int o = desc.outline;
  const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
  const int lineHeight = static_cast<int>(face->size->metrics.height >> 6) + 2 * o;
  const int base = ascender + o;

  std::vector<Glyph> glyphs;
  std::vector<FT_UInt> indices;
  for (uint32_t code : codes) {
    if (!good) break;
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0) continue;  // not in this face: measured and drawn as nothing
    FT_Glyph source = nullptr;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 || FT_Get_Glyph(face->glyph, &source) != 0) {
      ctx.Fail(where + ": cannot load the glyph of " + std::to_string(code));
      good = false;
      break;
    }
    Glyph g;
    g.id = code;
    g.advance = static_cast<int>(face->glyph->advance.x >> 6) + o;
    Coverage fill, border;
    good = Render(source, nullptr, fill) && (!stroker || Render(source, stroker, border));
    FT_Done_Glyph(source);
    if (!good) {
      ctx.Fail(where + ": cannot render the glyph of " + std::to_string(code));
      break;
    }
    // The cell is the union of the glyph and its outline.
    const Coverage& outer = stroker && border.width > 0 ? border : fill;
    const int left = std::min(fill.left, outer.left), top = std::max(fill.top, outer.top);
    const int right = std::max(fill.left + fill.width, outer.left + outer.width);
    const int bottom = std::min(fill.top - fill.height, outer.top - outer.height);
    if (fill.width > 0 && fill.height > 0) {
      g.left = left;
      g.top = top;
      g.width = right - left;
      g.height = top - bottom;
      g.colour.assign(static_cast<size_t>(g.width) * g.height, stroker ? 0 : 255);
      g.alpha.assign(g.colour.size(), 0);
      auto add = [&](const Coverage& c, bool isFill) {
        for (int row = 0; row < c.height; ++row)
          for (int col = 0; col < c.width; ++col) {
            const size_t at = static_cast<size_t>(top - c.top + row) * g.width + (c.left - left + col);
            const uint8_t v = c.pixels[static_cast<size_t>(row) * c.width + col];
            g.alpha[at] = std::max(g.alpha[at], v);
            if (stroker && isFill) g.colour[at] = std::max(g.colour[at], v);
          }
      };
      add(fill, true);
      if (stroker) add(border, false);
    }
    glyphs.push_back(std::move(g));
    indices.push_back(index);
  }

  // The icons join the letters in code point order; no face glyph kerns with them.
  for (const IconSpec& icon : icons) {
    if (!good) break;
    glyphs.push_back(MakeIconGlyph(icon, desc.size, o));
    indices.push_back(0);
  }
  {
    std::vector<size_t> order(glyphs.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return glyphs[a].id < glyphs[b].id; });
    std::vector<Glyph> sorted;
    std::vector<FT_UInt> sortedIndices;
    for (size_t i : order) {
      sorted.push_back(std::move(glyphs[i]));
      sortedIndices.push_back(indices[i]);
    }
    glyphs = std::move(sorted);
    indices = std::move(sortedIndices);
  }

  int pageCount = 0;
  if (good && !Pack(glyphs, desc.page, pageCount)) {
    ctx.Fail(where + ": a glyph is larger than the page size");
    good = false;
  }

  // Kerning of every pair of the set that the face kerns.
  std::string kerning;
  if (good && FT_HAS_KERNING(face)) {
    for (size_t a = 0; a < glyphs.size(); ++a)
      for (size_t b = 0; b < glyphs.size(); ++b) {
        FT_Vector k;
        // Unfitted and rounded: grid fitting drops the small pairs of the small sizes.
        if (indices[a] == 0 || indices[b] == 0) continue;
        if (FT_Get_Kerning(face, indices[a], indices[b], FT_KERNING_UNFITTED, &k) != 0 || k.x == 0) continue;
        const int amount = static_cast<int>((k.x + (k.x < 0 ? -32 : 32)) / 64);
        if (amount == 0) continue;
        PutU32(kerning, glyphs[a].id);
        PutU32(kerning, glyphs[b].id);
        PutU16(kerning, static_cast<uint32_t>(static_cast<int16_t>(amount)) & 0xFFFF);
      }
  }
  if (stroker) FT_Stroker_Done(stroker);
  FT_Done_Face(face);
  if (!good) return false;

  // The pages: RGBA, top row first.
  const size_t side = static_cast<size_t>(desc.page);
  std::vector<std::vector<uint8_t>> pages(static_cast<size_t>(pageCount),
                                          std::vector<uint8_t>(side * side * 4, 0));
  if (!stroker)
    for (auto& p : pages)
      for (size_t i = 0; i < p.size(); i += 4) p[i] = p[i + 1] = p[i + 2] = 255;
  for (const Glyph& g : glyphs)
    for (int row = 0; row < g.height; ++row)
      for (int col = 0; col < g.width; ++col) {
        uint8_t* px = &pages[static_cast<size_t>(g.page)][((g.y + row) * side + g.x + col) * 4];
        const size_t at = static_cast<size_t>(row) * g.width + col;
        px[0] = px[1] = px[2] = g.colour[at];
        px[3] = g.alpha[at];
      }

  std::string info;
  PutU16(info, static_cast<uint32_t>(desc.size));
  PutU8(info, 0x3);                            // smooth, unicode
  PutU8(info, 0);                              // character set
  PutU16(info, 100);                           // stretch
  PutU8(info, 1);                              // antialiasing
  for (int i = 0; i < 4; ++i) PutU8(info, 0);  // padding
  PutU8(info, kSpacing);
  PutU8(info, kSpacing);
  PutU8(info, static_cast<uint32_t>(o));  // byte 13: the outline the reader takes
  info += "DejaVu " + desc.face;
  info.push_back('\0');

  std::string common;
  PutU16(common, static_cast<uint32_t>(lineHeight));
  PutU16(common, static_cast<uint32_t>(base));
  PutU16(common, static_cast<uint32_t>(desc.page));
  PutU16(common, static_cast<uint32_t>(desc.page));
  PutU16(common, static_cast<uint32_t>(pageCount));
  PutU8(common, 0);                              // not packed
  for (int i = 0; i < 4; ++i) PutU8(common, 0);  // channels hold the glyph

  std::string pageNames;
  for (int p = 0; p < pageCount; ++p) {
    const std::string pictureName = desc.name + "_" + std::to_string(p) + ".png";
    pageNames += pictureName;
    pageNames.push_back('\0');
    std::string png;
    const int w = desc.page;
    if (!stbi_write_png_to_func(AppendBytes, &png, w, w, 4, pages[static_cast<size_t>(p)].data(), w * 4)) {
      ctx.Fail(where + ": cannot encode " + pictureName);
      return false;
    }
    if (!WriteFile(ctx, std::string(kTexturesFolder) + "/" + pictureName, png)) return false;
  }

  std::string chars;
  for (const Glyph& g : glyphs) {
    PutU32(chars, g.id);
    PutU16(chars, static_cast<uint32_t>(g.x));
    PutU16(chars, static_cast<uint32_t>(g.y));
    PutU16(chars, static_cast<uint32_t>(g.width));
    PutU16(chars, static_cast<uint32_t>(g.height));
    PutU16(chars, static_cast<uint32_t>(static_cast<int16_t>(g.left)) & 0xFFFF);
    PutU16(chars, static_cast<uint32_t>(static_cast<int16_t>(base - g.top)) & 0xFFFF);
    PutU16(chars, static_cast<uint32_t>(static_cast<int16_t>(g.advance)) & 0xFFFF);
    PutU8(chars, static_cast<uint32_t>(g.page));
    PutU8(chars, 15);  // all channels
  }

  std::string file = "BMF";
  file.push_back('\3');
  PutBlock(file, 1, info);
  PutBlock(file, 2, common);
  PutBlock(file, 3, pageNames);
  PutBlock(file, 4, chars);
  if (!kerning.empty()) PutBlock(file, 5, kerning);
  return WriteFile(ctx, std::string(kFontsFolder) + "/" + desc.name + ".fnt", file);
}

void MakeFonts(Context& ctx) {
  std::string text;
  const std::string source = ctx.source + "/fonts/Fonts.txt";
  if (!ReadFile(source, text)) {
    ctx.Fail("cannot read " + source);
    return;
  }
  std::vector<uint32_t> codes;
  std::vector<IconSpec> icons;
  std::vector<FontSpec> fonts;
  if (!ParseSpec(ctx, text, codes, icons, fonts)) return;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    ctx.Fail("cannot start FreeType");
    return;
  }
  for (const FontSpec& f : fonts) MakeFont(ctx, library, f, codes, icons);
  FT_Done_FreeType(library);
}

}  // namespace

DATAGEN_STEP(30, "fonts", MakeFonts);

}  // namespace DataGen
