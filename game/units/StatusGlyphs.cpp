// The glyph strings, made as the interface makes its icon texts: a token replaced by the
// UTF-8 form of its code point.
#include "game/units/StatusGlyphs.h"

#include "engine/gfx/GWFont.h"

namespace Vulmoth {

std::string StatusGlyphs::sn_;
std::string StatusGlyphs::cv_;
std::string StatusGlyphs::nh_;
std::string StatusGlyphs::wk_;
bool StatusGlyphs::built_ = false;

namespace {
std::string Glyph(const char* token, uint32_t codePoint) {
  std::string text = token;
  GlimmerwickGfx::ReplaceTokenWithCodepoint(text, token, codePoint);
  return text;
}
}  // namespace

void StatusGlyphs::Build() {
  sn_ = Glyph("*SN*", 0x80);
  cv_ = Glyph("*CV*", 0x81);
  nh_ = Glyph("*NH*", 0x83);
  wk_ = Glyph("*WK*", 0x84);
  built_ = true;
}

void StatusGlyphs::EnsureBuilt() {
  if (!built_) Build();
}

const std::string& StatusGlyphs::SN() {
  EnsureBuilt();
  return sn_;
}
const std::string& StatusGlyphs::CV() {
  EnsureBuilt();
  return cv_;
}
const std::string& StatusGlyphs::NH() {
  EnsureBuilt();
  return nh_;
}
const std::string& StatusGlyphs::WK() {
  EnsureBuilt();
  return wk_;
}

}  // namespace Vulmoth
