#include "platform/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"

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

// Every byte, alone and inside plain runs, against the glyph table itself.
TEST(Cp437AsUtf8, EveryByteOfBothKindsIsItsGlyphOrItself) {
  const std::string layout("\x00\x07\x08\x09\x0a\x0c\x0d\x1a\x1b", 9);
  for (LowBytes low : {LowBytes::kControls, LowBytes::kScreenPictures}) {
    std::string all, expected_all;
    for (int code = 0; code < 256; ++code) {
      char byte = static_cast<char>(code);
      bool low_byte = code < 0x20 || code == 0x7f;
      bool stays =
          (code < 0x80 && !low_byte) ||
          (low_byte && (low == LowBytes::kControls || layout.find(byte) != std::string::npos));
      std::string expected =
          stays ? std::string(1, byte) : Utf8Of(Cp437ToUnicode(static_cast<uint8_t>(code)));
      EXPECT_EQ(Cp437AsUtf8(std::string("ab") + byte + "cd", low), "ab" + expected + "cd") << code;
      all += byte;
      expected_all += expected;
    }
    EXPECT_EQ(Cp437AsUtf8(all + all, low), expected_all + expected_all);
  }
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
