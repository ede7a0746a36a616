/*
 * Writes an RGB image as a PNG held in a string, without compressing it. EncodePng joins the
 * signature and three chunks; the image data goes through Scanlines and then StoredZlib, and
 * PutChunk wraps the result with its length and checksum.
 */
#include "png_file.h"

#include <algorithm>
#include <array>

namespace knowloft {

namespace {

// The length field of a stored block has 16 bits.
constexpr size_t kStoredBlockLimit = 65535;

uint32_t Crc32(std::string_view bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t crc = 0xffffffffu;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xff] ^ (crc >> 8);
  return crc ^ 0xffffffffu;
}

uint32_t Adler32(std::string_view bytes) {
  uint32_t a = 1, b = 0;
  for (unsigned char byte : bytes) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

void PutBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift & 0xff);
}

void PutChunk(std::string& out, std::string_view type, std::string_view data) {
  PutBigEndian(out, static_cast<uint32_t>(data.size()));
  // The checksum covers the type and the data but not the length.
  std::string body = std::string(type) + std::string(data);
  out += body;
  PutBigEndian(out, Crc32(body));
}

// Each row is preceded by filter type 0 (none).
std::string Scanlines(const RgbImage& image) {
  std::string raw;
  const size_t row_bytes = static_cast<size_t>(image.width) * 3;
  for (int y = 0; y < image.height; ++y) {
    raw += '\0';
    raw.append(reinterpret_cast<const char*>(image.pixels.data()) + y * row_bytes, row_bytes);
  }
  return raw;
}

std::string StoredZlib(std::string_view raw) {
  std::string out = "\x78\x01";
  size_t offset = 0;
  // Runs once even for empty input, as the stream needs a final block. 70000 bytes give blocks of
  // 65535 and 4465, and the second is marked final.
  do {
    size_t length = std::min(kStoredBlockLimit, raw.size() - offset);
    bool final_block = offset + length == raw.size();
    out += static_cast<char>(final_block ? 1 : 0);
    out += static_cast<char>(length & 0xff);
    out += static_cast<char>(length >> 8);
    // The length again with its bits inverted, low byte first, as the format asks.
    out += static_cast<char>(~length & 0xff);
    out += static_cast<char>(~length >> 8 & 0xff);
    out += raw.substr(offset, length);
    offset += length;
  } while (offset < raw.size());
  PutBigEndian(out, Adler32(raw));
  return out;
}

}  // namespace

std::string EncodePng(const RgbImage& image) {
  std::string header;
  PutBigEndian(header, static_cast<uint32_t>(image.width));
  PutBigEndian(header, static_cast<uint32_t>(image.height));
  // The length is given because the string holds zero bytes, at which it would otherwise end.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
  std::string png = "\x89PNG\r\n\x1a\n";
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", StoredZlib(Scanlines(image)));
  PutChunk(png, "IEND", "");
  return png;
}

}  // namespace knowloft
