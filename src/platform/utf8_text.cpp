#include "platform/utf8_text.h"

#include <algorithm>
#include <array>
#include <cstring>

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
  // With kScreenPictures 0x01 is converted but 0x0a still passes as a line feed; with kControls
  // both pass.
  return low == LowBytes::kScreenPictures && !LaysOutTheScreen(byte);
}

// The smallest character each number of continuation bytes may carry: a
// smaller one is an overlong form.
constexpr char32_t kLeastOfLength[] = {0, 0x80, 0x800, 0x10000};

// How many continuation bytes follow `lead`, with the lead's own bits of the
// character in `bits`; -1 for a byte that cannot start a character.
int ContinuationsAfter(uint8_t lead, char32_t& bits) {
  if (lead < 0x80) {
    bits = lead;
    return 0;
  }
  if ((lead & 0xe0) == 0xc0) {
    bits = lead & 0x1f;
    return 1;
  }
  if ((lead & 0xf0) == 0xe0) {
    bits = lead & 0x0f;
    return 2;
  }
  if ((lead & 0xf8) == 0xf0) {
    bits = lead & 0x07;
    return 3;
  }
  return -1;
}

// Every byte's UTF-8 form for one kind of low bytes, made once: a screen
// file of a megabyte is one look-up a byte.
struct alignas(8) Encoded {
  char bytes[4];  // the character's bytes (at most three), then padding
  uint8_t size;
};
using EncodingTable = std::array<Encoded, 256>;

EncodingTable MakeTable(LowBytes low) {
  EncodingTable table{};
  for (int code = 0; code < 256; ++code) {
    uint8_t byte = static_cast<uint8_t>(code);
    std::string utf8 = IsPicture(byte, low) ? Utf8Of(Cp437ToUnicode(byte))
                                            : std::string(1, static_cast<char>(byte));
    Encoded& e = table[byte];
    std::memcpy(e.bytes, utf8.data(), utf8.size());
    e.size = static_cast<uint8_t>(utf8.size());
  }
  return table;
}

const EncodingTable& TableFor(LowBytes low) {
  static const EncodingTable controls = MakeTable(LowBytes::kControls);
  static const EncodingTable pictures = MakeTable(LowBytes::kScreenPictures);
  return low == LowBytes::kControls ? controls : pictures;
}

}  // namespace

std::string_view Utf8Encoder::Encode(std::string_view bytes, LowBytes low) {
  const EncodingTable& table = TableFor(low);
  // Room for three bytes a byte and the last store's padding; never filled
  // beforehand, so a megabyte costs no clearing of three.
  size_t needed = bytes.size() * 3 + sizeof(Encoded::bytes);
  if (needed > capacity_) {
    buffer_.reset(new char[needed]);
    capacity_ = needed;
  }
  char* to = buffer_.get();
  // One look-up and one four-byte store for every byte, plain or not: no
  // branch to guess wrong where text and pictures alternate.
  for (char c : bytes) {
    const Encoded& e = table[static_cast<uint8_t>(c)];
    std::memcpy(to, e.bytes, sizeof e.bytes);
    to += e.size;
  }
  return {buffer_.get(), static_cast<size_t>(to - buffer_.get())};
}

std::string Cp437AsUtf8(std::string_view bytes, LowBytes low) {
  return std::string(Utf8Encoder().Encode(bytes, low));
}

std::optional<char32_t> NextUtf8Char(std::string_view text, size_t& at) {
  char32_t ch = 0;
  const int more = ContinuationsAfter(static_cast<uint8_t>(text[at++]), ch);
  if (more < 0 || text.size() - at < static_cast<size_t>(more)) return std::nullopt;
  for (int i = 0; i < more; ++i) {
    const uint8_t next = static_cast<uint8_t>(text[at + static_cast<size_t>(i)]);
    if ((next & 0xc0) != 0x80) return std::nullopt;
    ch = (ch << 6) | (next & 0x3f);
  }
  if (ch < kLeastOfLength[more] || ch > 0x10ffff || (ch >= 0xd800 && ch <= 0xdfff))
    return std::nullopt;
  at += static_cast<size_t>(more);
  return ch;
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
  // A byte that cannot go on a character in progress starts afresh; a stray
  // continuation byte is dropped.
  missing_ = std::max(0, ContinuationsAfter(byte, partial_));
  smallest_ = kLeastOfLength[missing_];
  if (missing_ == 0 && byte < 0x80) return byte;
  return std::nullopt;
}

std::string Utf8AsCp437(std::string_view utf8) {
  Utf8Decoder decoder;
  std::string out;
  for (char c : utf8)
    if (std::optional<uint8_t> code = decoder.Take(static_cast<uint8_t>(c)))
      out += static_cast<char>(*code);
  return out;
}

}  // namespace knowloft
