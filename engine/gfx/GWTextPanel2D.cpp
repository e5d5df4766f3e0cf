// Text panels: their texts and the rules that ask for a new layout, the word split, cloning,
// and drawing through the font (or, when picking, the whole rectangle flat).
#include "engine/gfx/GWTextPanel2D.h"

#include <cstring>

#include "engine/gfx/GWBaseRenderer.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWFont.h"

namespace GlimmerwickGfx {

namespace {
void DeleteWord(void* element) { delete static_cast<GWTextWord*>(element); }

char* CopyOf(const char* text) {
  const size_t n = std::strlen(text) + 1;
  char* copy = new char[n];
  std::memcpy(copy, text, n);
  return copy;
}
}  // namespace

GWTextPanel2D::GWTextPanel2D() : GWSprite2D(GW_TYPE_TEXT_PANEL_2D) { words.destroyCallback = DeleteWord; }

GWTextPanel2D::~GWTextPanel2D() { GWTextPanel2D::ReleaseData(); }

void GWTextPanel2D::FreeOwnText() {
  delete[] ownText;
  ownText = nullptr;
  ownTextCapacity = 0;
}

void GWTextPanel2D::ReleaseData() {
  FreeOwnText();
  delete[] assetText;
  assetText = nullptr;
  words.Clear();
  GWRef::Release(font);
  font = nullptr;
  GWSprite2D::ReleaseData();
}

void GWTextPanel2D::Reset() {
  GWRef::Release(font);
  font = nullptr;
  blockWidth = blockHeight = 0.0f;
  scale = 1.0f;
  panelFlags = GW_PANEL_LAYOUT;
}

void GWTextPanel2D::CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) {
  GWSprite2D::CopyFrom(source, options, loader);
  if (!source || source->typeId != GW_TYPE_TEXT_PANEL_2D) return;
  const GWTextPanel2D* s = static_cast<const GWTextPanel2D*>(source);
  if (!textReference) {
    if (s->textReference || !s->ownText) {
      FreeOwnText();
    } else {
      SetText(s->ownText);
    }
  } else {
    if (textReference != s->textReference) panelFlags |= GW_PANEL_LAYOUT;
    textReference = s->textReference;
  }
  SetFont(s->font);
  panelFlags = s->panelFlags | GW_PANEL_LAYOUT;
  scale = s->scale;
}

void GWTextPanel2D::SetText(const char* text, bool force) {
  textReference = nullptr;
  if (!text) return;
  const size_t n = std::strlen(text) + 1;
  bool changed = force;
  if (ownTextCapacity < n || !ownText) {
    // Copied before the old buffer goes: the text may lie inside it.
    char* grown = new char[n];
    std::memcpy(grown, text, n);
    delete[] ownText;
    ownText = grown;
    ownTextCapacity = static_cast<uint32_t>(n);
    changed = true;
  } else {
    if (std::strcmp(ownText, text) != 0) changed = true;
    std::memmove(ownText, text, n);
  }
  if (changed) panelFlags |= GW_PANEL_LAYOUT;
}

void GWTextPanel2D::SetTextRef(const char* text, bool force) {
  FreeOwnText();
  if (text != textReference || force) panelFlags |= GW_PANEL_LAYOUT;
  textReference = text;
}

void GWTextPanel2D::SetFont(GWFont* f) {
  if (f == font) return;
  if (f) f->AddRef();
  GWRef::Release(font);
  font = f;
  // Words measured with another font have the wrong widths.
  panelFlags |= GW_PANEL_LAYOUT;
}

void GWTextPanel2D::SetAssetText(const char* text) {
  delete[] assetText;
  assetText = text ? CopyOf(text) : nullptr;
}

void GWTextPanel2D::Layout() {
  words.Clear();
  if (!font) return;
  const float space = font->MeasureWidth(" ", 1);
  font->spaceWidth = space;
  const char* text = GetText();
  const uint32_t length = font->TextLength(text);
  int32_t line = 0;
  for (uint32_t pos = 0; pos < length;) {
    // A word runs up to and including the first separator, or to the end of the text.
    const uint32_t start = pos;
    uint32_t textEnd = length, wordEnd = length;
    int32_t separator = -1;
    for (uint32_t i = pos; i < length;) {
      uint32_t next = 0;
      const int32_t code = font->NextChar(text, length, i, &next);
      if (code == ' ' || code == '\r' || code == '\n') {
        separator = code;
        textEnd = i;
        wordEnd = next;
        break;
      }
      i = next;
    }
    if (wordEnd > length) wordEnd = length;
    // A separator straight after another one (a doubled space, an empty line) is a word
    // without text: kept, one space wide, so that an empty line keeps its place.
    float width = space;
    bool stored = true;
    if (textEnd > start) {
      const float measured = font->MeasureWidth(text + start, static_cast<int32_t>(textEnd - start));
      stored = measured != 0.0f;
      width += measured;
    }
    if (stored) {
      GWTextWord* word = new GWTextWord();
      word->length = static_cast<int32_t>(wordEnd - start);
      word->start = static_cast<int32_t>(start);
      word->line = line;
      word->width = width;
      words.PushBack(word);
    }
    pos = wordEnd;
    if (separator == '\r') {
      // CR LF is one line break; the LF belongs to no word.
      uint32_t next = 0;
      if (pos < length && font->NextChar(text, length, pos, &next) == '\n') pos = next;
      ++line;
    } else if (separator == '\n') {
      ++line;
    }
  }
  words.PushBack(new GWTextWord());
  font->MeasureBlock(2.0f * halfWidth, words, blockWidth, blockHeight);
  panelFlags &= ~GW_PANEL_LAYOUT;
}

void GWTextPanel2D::DrawPickRectangle() {
  GWBaseRenderer* r = GWBaseRenderer::Active();
  if (!r || !r->Has2DBatch()) return;
  r->SetBlend(false);
  r->BindTexture(nullptr);
  r->SetColourBytes(pickColour[0], pickColour[1], pickColour[2]);
  const float lx0 = offsetX - halfWidth, lx1 = offsetX + halfWidth;
  const float lz0 = offsetY - halfHeight, lz1 = offsetY + halfHeight;
  const float local[4][2] = {{lx0, lz0}, {lx1, lz0}, {lx0, lz1}, {lx1, lz1}};  // strip order
  const float* w = worldMatrix.m;
  GW2DCorner corners[4];
  for (int v = 0; v < 4; ++v)
    corners[v] = {local[v][0] * w[0] + local[v][1] * w[8] + w[12],
                  local[v][0] * w[2] + local[v][1] * w[10] + w[14], 0.0f, 0.0f};
  r->Write2DQuad(0, corners);
  r->DrawQuadStrip(1);
}

void GWTextPanel2D::Render(bool picking) {
  GWBaseRenderer* r = GWBaseRenderer::Active();
  const char* text = GetText();
  if (!r || !font || !text || !*text || static_cast<float>(font->lineHeight) * scale == 0.0f) return;
  font->scale = scale;
  const float W = 2.0f * halfWidth;
  const float H = 2.0f * halfHeight;

  // A panel is drawn under its own clip rectangle or none, never under one a sprite
  // drawn before it left on.
  const bool clipped =
      (spriteFlags & GW_SPRITE_CLIP_TO_PARENT) && parent && parent->typeId == GW_TYPE_SPRITE_2D;
  if (clipped) {
    r->ClipToSprite(static_cast<const GWSprite2D*>(parent));
  } else {
    r->EndClip();
  }

  if (picking) {
    if (entityFlags & GW_ENTITY_PICKABLE) DrawPickRectangle();
  } else {
    r->Bind2DBatch();
    if (panelFlags & GW_PANEL_LAYOUT) Layout();
    r->ApplyMaterial(material);
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (material) material->GetDiffuseColour(colour);
    font->scale = scale;
    const float x0 = -W / 2.0f + (static_cast<float>(font->maxOffsetX) / 2.0f) * font->scale;
    font->DrawLines(x0, H / 2.0f, W, H, colour, blockWidth, blockHeight, panelFlags, text, words,
                    worldMatrix);
  }

  if (clipped) r->EndClip();
  font->scale = 1.0f;
}

}  // namespace GlimmerwickGfx
