// The caller's terminal may speak UTF-8 instead of code page 437: the door's
// bytes are sent as the Unicode characters the PC showed for them, and the
// caller's UTF-8 characters come back as their code page 437 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace knowloft {

// Which low bytes (1..31, 127) are pictures: in the door's own texts they
// are controls (CR, LF, BS, BEL, ESC, ...) and pass unchanged; a screen
// file means its pictures (arrows, smileys), except for the controls that
// lay a screen out (NUL, BEL, BS, TAB, LF, FF, CR, SUB, ESC).
enum class LowBytes { kControls, kScreenPictures };

// `bytes` (code page 437) as UTF-8. Escape sequences are ASCII and pass
// unchanged.
std::string Cp437AsUtf8(std::string_view bytes, LowBytes low);
// The same into a buffer of its own, kept from one piece of a long send to
// the next.
class Utf8Encoder {
 public:
  // `bytes` as UTF-8; the view is good until the next call.
  std::string_view Encode(std::string_view bytes, LowBytes low);

 private:
  std::unique_ptr<char[]> buffer_;
  size_t capacity_ = 0;
};

// The character of well-formed UTF-8 that starts at `at`, and `at` moved past
// it; nullopt for a malformed or overlong sequence, a surrogate or a cut-off
// end, with `at` moved one byte on. For text a person wrote, where a fault
// is reported rather than dropped.
std::optional<char32_t> NextUtf8Char(std::string_view text, size_t& at);

// Turns the caller's UTF-8 back into code page 437, one byte at a time, so
// that a character split across reads still arrives whole.
class Utf8Decoder {
 public:
  // The code page 437 byte of the character `byte` completes; nullopt while
  // a character is still arriving, for a character the PC has no glyph for,
  // and for a malformed sequence or an overlong form (dropped).
  std::optional<uint8_t> Take(uint8_t byte);

 private:
  char32_t partial_ = 0;
  int missing_ = 0;        // continuation bytes still to come
  char32_t smallest_ = 0;  // below this the character is overlong for its length
};

// `utf8` back in code page 437, by Utf8Decoder: what the PC has no glyph
// for, and what is malformed, is left out.
std::string Utf8AsCp437(std::string_view utf8);

}  // namespace knowloft
