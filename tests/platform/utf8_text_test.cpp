#include "platform/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace knowloft {
namespace {

TEST(Cp437AsUtf8, PicturesBecomeTheirCharactersAndControlsStay) {
  struct Case {
    const char* what;
    std::string bytes;
    LowBytes low;
    std::string utf8;
  } cases[] = {
      {"ASCII and an escape sequence", "\x1b[1;33mHi\r\n", LowBytes::kControls, "\x1b[1;33mHi\r\n"},
      {"frame and block", "\xc9\xcd\xbb\xdb", LowBytes::kControls, "╔═╗█"},
      {"accented letter", "caf\x82", LowBytes::kControls, "café"},
      {"a text's low bytes are controls", "\x07\x08\x01\x7f", LowBytes::kControls,
       "\x07\x08\x01\x7f"},
      {"a screen file's low bytes are pictures", "\x01\x10\x7f", LowBytes::kScreenPictures, "☺►⌂"},
      {"but not those that lay the screen out", std::string("\x1b[2J\r\n\t\x08\x07\x0c\x1a\0", 12),
       LowBytes::kScreenPictures, std::string("\x1b[2J\r\n\t\x08\x07\x0c\x1a\0", 12)},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437AsUtf8(c.bytes, c.low), c.utf8) << c.what;
}

std::string Decode(Utf8Decoder& decoder, const std::string& bytes) {
  std::string out;
  for (char c : bytes)
    if (std::optional<uint8_t> byte = decoder.Take(static_cast<uint8_t>(c)))
      out += static_cast<char>(*byte);
  return out;
}

TEST(Utf8Decoder, CharactersWithAPcGlyphArriveAsTheirByteOthersAreDropped) {
  struct Case {
    const char* what;
    std::string utf8;
    std::string cp437;
  } cases[] = {
      {"ASCII", "Yes\r", "Yes\r"},
      {"accented letters", "é ü Ñ", "\x82 \x81 \xa5"},
      {"a three-byte character with a glyph", "█", "\xdb"},
      {"no glyph: the euro sign, an emoji", "A€B😀C", "ABC"},
      {"malformed: a lone continuation, a cut lead", "\x80X\xc3Y", "XY"},
      {"overlong forms of A, ENTER, ESC and Y", "\xc1\x81\xc0\x8d\xe0\x80\x9b\xf0\x80\x81\x99", ""},
      {"the shortest forms at each length's edge", "\xc2\xa0\xe0\xa0\x80", "\xff"},
  };
  for (const Case& c : cases) {
    Utf8Decoder decoder;
    EXPECT_EQ(Decode(decoder, c.utf8), c.cp437) << c.what;
  }
  // A character split across reads still arrives whole.
  Utf8Decoder decoder;
  EXPECT_EQ(Decode(decoder, "\xc3"), "");
  EXPECT_EQ(Decode(decoder, "\xa9"), "\x82");
}

}  // namespace
}  // namespace knowloft
