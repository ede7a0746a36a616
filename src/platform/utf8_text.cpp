#include "platform/utf8_text.h"

#include "platform/cp437.h"

namespace knowloft {

namespace {

bool LaysOutTheScreen(uint8_t byte) {
  switch (byte) {
    case 0x00:
    case 0x07:
    case 0x08:
    case 0x09:
    case 0x0a:
    case 0x0c:
    case 0x0d:
    case 0x1a:
    case 0x1b:
      return true;
    default:
      return false;
  }
}

bool IsPicture(uint8_t byte, LowBytes low) {
  if (byte >= 0x80) return true;
  if (byte >= 0x20 && byte < 0x7f) return false;
  return low == LowBytes::kScreenPictures && !LaysOutTheScreen(byte);
}

}  // namespace

std::string Cp437AsUtf8(std::string_view bytes, LowBytes low) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (char c : bytes) {
    uint8_t byte = static_cast<uint8_t>(c);
    if (IsPicture(byte, low))
      out += Utf8Of(Cp437ToUnicode(byte));
    else
      out += c;
  }
  return out;
}

std::optional<uint8_t> Utf8Decoder::Take(uint8_t byte) {
  if (missing_ > 0 && (byte & 0xc0) == 0x80) {
    partial_ = (partial_ << 6) | (byte & 0x3f);
    if (--missing_ > 0) return std::nullopt;
    // An overlong form is refused: "C0 8D" must not be the ENTER that a
    // check of the bytes never saw, nor "E0 80 9B" an ESC.
    if (partial_ < smallest_) return std::nullopt;
    return UnicodeToCp437(partial_);
  }
  // A byte that cannot go on a character in progress starts afresh.
  missing_ = 0;
  if (byte < 0x80) return byte;
  if ((byte & 0xe0) == 0xc0) {
    partial_ = byte & 0x1f;
    missing_ = 1;
    smallest_ = 0x80;
  } else if ((byte & 0xf0) == 0xe0) {
    partial_ = byte & 0x0f;
    missing_ = 2;
    smallest_ = 0x800;
  } else if ((byte & 0xf8) == 0xf0) {
    partial_ = byte & 0x07;
    missing_ = 3;
    smallest_ = 0x10000;
  }
  return std::nullopt;  // a stray continuation byte is dropped
}

}  // namespace knowloft
