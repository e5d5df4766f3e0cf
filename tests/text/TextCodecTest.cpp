// The text codecs: UTF-8 both ways as one table, UTF-16 with surrogate pairs, reading a
// text by the font's encoding, and the token replacement.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/gfx/GWFont.h"

using namespace GlimmerwickGfx;

TEST(TextCodec, UTF8BothWays) {
  struct Case {
    int64_t code;       // -1: the bytes do not decode
    std::string bytes;  // what EncodeUTF8 writes / DecodeUTF8 reads
    uint32_t decodedLength;
    bool encodes;  // EncodeUTF8 of code gives the bytes (else -1)
  } cases[] = {
      {0x41, "A", 1, true},
      {0xE9, "\xC3\xA9", 2, true},
      {0x7FF, "\xDF\xBF", 2, true},
      {0x800, "\xE0\xA0\x80", 3, true},
      {0x20AC, "\xE2\x82\xAC", 3, true},
      {0x1F600, "\xF0\x9F\x98\x80", 4, true},
      {0x10FFFF, "\xF4\x8F\xBF\xBF", 4, true},
      {-1, "\xC1\x81", 1, false},  // overlong lead byte
      {-1, "\xC0\x80", 1, false},
      {-1, "\x81", 1, false},      // a continuation byte alone
      {-1, "\xC3(", 1, false},     // a lead without its continuation
      {-1, "\xE2\x82", 1, false},  // cut off by the end of the bytes
      {-1, "\xF8\x88\x80\x80\x80", 1, false},
  };
  for (const Case& c : cases) {
    uint32_t n = 0;
    const int32_t got = DecodeUTF8(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), &n);
    EXPECT_EQ(got, c.code) << c.bytes;
    EXPECT_EQ(n, c.decodedLength) << c.bytes;
    if (c.encodes) {
      char out[4] = {};
      const int written = EncodeUTF8(static_cast<uint32_t>(c.code), out);
      EXPECT_EQ(std::string(out, static_cast<size_t>(written)), c.bytes) << c.code;
    }
  }
  char out[4] = {'x', 'x', 'x', 'x'};
  for (uint32_t bad : {0xD800u, 0xDFFFu, 0x110000u}) {
    EXPECT_EQ(EncodeUTF8(bad, out), -1) << bad;
    EXPECT_EQ(out[0], 'x');
  }
}

TEST(TextCodec, UTF16PairsAndLoneSurrogates) {
  // U+0041, U+1F600 as D83D DE00, U+00E9, then the terminator.
  const uint8_t text[] = {0x41, 0x00, 0x3D, 0xD8, 0x00, 0xDE, 0xE9, 0x00, 0x00, 0x00};
  uint32_t n = 0;
  EXPECT_EQ(DecodeUTF16(text, 8, &n), 0x41);
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(DecodeUTF16(text + 2, 6, &n), 0x1F600);
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(UTF16Length(reinterpret_cast<const char*>(text)), 8u);
  // A high surrogate cut off, a low one alone, a high one before a plain unit.
  EXPECT_EQ(DecodeUTF16(text + 2, 2, &n), -1);
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(DecodeUTF16(text + 4, 4, &n), -1);
  EXPECT_EQ(n, 2u);
  const uint8_t highThenA[] = {0x3D, 0xD8, 0x41, 0x00};
  EXPECT_EQ(DecodeUTF16(highThenA, 4, &n), -1);
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(DecodeUTF16(text, 1, &n), -1);

  // Read through a UTF-16 font: one code each, the pair as one.
  GWFont font;
  font.encoding = GW_FONT_UTF16;
  const char* t = reinterpret_cast<const char*>(text);
  const uint32_t length = font.TextLength(t);
  std::vector<int32_t> codes;
  for (uint32_t i = 0, next = 0; i < length; i = next) codes.push_back(font.NextChar(t, length, i, &next));
  EXPECT_EQ(codes, (std::vector<int32_t>{0x41, 0x1F600, 0xE9}));
}

TEST(TextCodec, NextCharByEncoding) {
  const char* text =
      "a\xC3\xA9\xFF"
      "b";
  const uint32_t length = static_cast<uint32_t>(std::strlen(text));
  GWFont utf8;
  std::vector<std::pair<int32_t, uint32_t>> got;
  for (uint32_t i = 0, next = 0; i < length; i = next) {
    const int32_t c = utf8.NextChar(text, length, i, &next);
    got.push_back({c, next});
  }
  // An invalid byte gives -1 and moves on by one.
  EXPECT_EQ(got, (std::vector<std::pair<int32_t, uint32_t>>{{'a', 1}, {0xE9, 3}, {-1, 4}, {'b', 5}}));
  uint32_t next = 0;
  EXPECT_EQ(utf8.NextChar(text, length, length, &next), -1);
  EXPECT_EQ(utf8.NextChar(text, length, 99, &next), -1);
  GWFont bytes;
  bytes.encoding = 7;
  EXPECT_EQ(bytes.NextChar(text, length, 1, &next), 0xC3);
  EXPECT_EQ(next, 2u);
}

TEST(TextCodec, ReplaceTokenWithCodepoint) {
  std::string s = "Move *SN* and *SN* again";
  ReplaceTokenWithCodepoint(s, "*SN*", 0x80);
  EXPECT_EQ(s, "Move \xC2\x80 and \xC2\x80 again");
  std::string joined = "*CV**CV*";
  ReplaceTokenWithCodepoint(joined, "*CV*", 0x81);
  EXPECT_EQ(joined, "\xC2\x81\xC2\x81");
  // Nothing to do, an empty token, no UTF-8 form, a replacement holding the token.
  std::string same = "plain";
  ReplaceTokenWithCodepoint(same, "*SN*", 0x80);
  ReplaceTokenWithCodepoint(same, "", 0x80);
  ReplaceTokenWithCodepoint(same, "a", 0xD800);
  EXPECT_EQ(same, "plain");
  std::string loop = "xAx";
  ReplaceTokenWithCodepoint(loop, "A", 'A');
  EXPECT_EQ(loop, "xAx");

  // In a C buffer: shrinking always fits; growing must fit the capacity.
  char buffer[8] = "*WK*";
  EXPECT_TRUE(ReplaceTokenWithCodepoint(buffer, sizeof buffer, "*WK*", 0x84));
  EXPECT_STREQ(buffer, "\xC2\x84");
  char tight[4] = "aXa";
  EXPECT_FALSE(ReplaceTokenWithCodepoint(tight, sizeof tight, "X", 0x20AC));
  EXPECT_STREQ(tight, "aXa");
}
