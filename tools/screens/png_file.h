// A picture as a PNG file, for looking at rendered screens with an ordinary
// image viewer. Pixels are 8-bit RGB, rows top first; the image data goes
// into stored (uncompressed) deflate blocks, so no compression library is
// needed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace knowloft {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 3 bytes, row by row
};

// The bytes of a PNG file holding `image`.
std::string EncodePng(const RgbImage& image);

}  // namespace knowloft
