/*
 * Checks the conversions between code page 437 and UTF-8 in both directions, and the strict UTF-8
 * reader. Outgoing text is converted a string at a time, incoming text a byte at a time through a
 * decoder that keeps an unfinished character between calls. The reader instead walks a whole
 * string by a position it moves itself.
 */
#include "platform/utf8_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"

namespace knowloft {
namespace {

TEST(Cp437AsUtf8, PicturesBecomeTheirCharactersAndControlsStay) {
  struct Case {
    const char* what;
    // A string rather than a char pointer, because one row holds a NUL byte and has to carry its
    // length.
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
  // The length is spelled out because the first byte is NUL, which would otherwise end the string
  // at once.
  const std::string layout("\x00\x07\x08\x09\x0a\x0c\x0d\x1a\x1b", 9);
  for (LowBytes low : {LowBytes::kControls, LowBytes::kScreenPictures}) {
    std::string all, expected_all;
    for (int code = 0; code < 256; ++code) {
      char byte = static_cast<char>(code);
      bool low_byte = code < 0x20 || code == 0x7f;
      // Byte 0x01 stays itself under kControls but becomes a picture under kScreenPictures; 0x07
      // stays under both, and 0xdb under neither.
      bool stays =
          (code < 0x80 && !low_byte) ||
          (low_byte && (low == LowBytes::kControls || layout.find(byte) != std::string::npos));
      std::string expected =
          stays ? std::string(1, byte) : Utf8Of(Cp437ToUnicode(static_cast<uint8_t>(code)));
      EXPECT_EQ(Cp437AsUtf8(std::string("ab") + byte + "cd", low), "ab" + expected + "cd") << code;
      all += byte;
      expected_all += expected;
    }
    // Doubling the string also puts 0xff directly before 0x00, a join that a single pass over the
    // codes lacks.
    EXPECT_EQ(Cp437AsUtf8(all + all, low), expected_all + expected_all);
  }
}

// Collects only the bytes the decoder hands out; an empty result means the character is unfinished
// or was dropped. The decoder comes by reference so that its state outlives the call.
std::string Decode(Utf8Decoder& decoder, const std::string& bytes) {
  std::string out;
  for (char c : bytes)
    if (std::optional<uint8_t> byte = decoder.Take(static_cast<uint8_t>(c)))
      out += static_cast<char>(*byte);
  return out;
}

// Overlong forms must yield nothing: 0xc1 0x81 would otherwise decode to 0x41, an A. In the last
// row U+00A0 has the glyph 0xff, while U+0800 is well formed but has none.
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
    // A fresh decoder for each row keeps a cut-off character from leaking into the next.
    Utf8Decoder decoder;
    EXPECT_EQ(Decode(decoder, c.utf8), c.cp437) << c.what;
  }
  // A character split across reads still arrives whole.
  Utf8Decoder decoder;
  EXPECT_EQ(Decode(decoder, "\xc3"), "");
  EXPECT_EQ(Decode(decoder, "\xa9"), "\x82");
}

// Each character with where the next one starts; 0 for a fault.
std::vector<std::pair<char32_t, size_t>> Characters(std::string_view text) {
  std::vector<std::pair<char32_t, size_t>> out;
  // The loop has no step of its own: NextUtf8Char moves `at`, and has to do so on a fault too, or
  // the loop would not end.
  for (size_t at = 0; at < text.size();) {
    std::optional<char32_t> ch = NextUtf8Char(text, at);
    out.emplace_back(ch.value_or(0), at);
  }
  return out;
}

// A fault uses up just its first byte, so good text behind it survives: in 0xe2 0x96 'a' the lead
// and the stray continuation are two faults, then 'a' is read and the position is 3.
TEST(NextUtf8Char, WellFormedCharactersAreReadAndEveryFaultIsOneByte) {
  using Read = std::vector<std::pair<char32_t, size_t>>;
  const struct {
    const char* what;
    std::string text;
    Read expected;
  } cases[] = {
      {"ASCII, two, three and four bytes", "a\u00fc\u2591\U0001F600",
       Read{{'a', 1}, {0xfc, 3}, {0x2591, 6}, {0x1f600, 10}}},
      {"a Latin-1 byte, not UTF-8", "Z\xfcrich",
       Read{{'Z', 1}, {0, 2}, {'r', 3}, {'i', 4}, {'c', 5}, {'h', 6}}},
      {"cut off at the end", "\xc3", Read{{0, 1}}},
      {"a lead without its continuation",
       "\xe2\x96"
       "a",
       Read{{0, 1}, {0, 2}, {'a', 3}}},
      {"overlong slash", "\xc0\xaf", Read{{0, 1}, {0, 2}}},
      {"a surrogate", "\xed\xa0\x80", Read{{0, 1}, {0, 2}, {0, 3}}},
      {"past U+10FFFF", "\xf4\x90\x80\x80", Read{{0, 1}, {0, 2}, {0, 3}, {0, 4}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Characters(c.text), c.expected) << c.what;
}

}  // namespace
}  // namespace knowloft
