/*
 * Paints a text screen into an RGB image, one character cell at a time. DrawScreenPicture sizes
 * the image and walks the screen; for each cell PaintCell asks MaskOf for a one-bit shape and
 * colours its set pixels with the foreground and the rest with the background. MaskOf takes shapes
 * from the font, the box-arm table or small pattern builders. There is no shared mutable state:
 * masks are returned by value, and only PaintCell writes pixels.
 */
#include "screen_picture.h"

#include <array>

#include "display/font8x8.h"

namespace knowloft {

namespace {

constexpr int kCellWidth = 8, kCellHeight = 16;
using CellMask = std::array<uint8_t, kCellHeight>;  // bit 7 is the leftmost pixel

// Indexed by colour number from the attribute byte. Entries 8 to 15 are reached only as
// foreground, because PaintCell cuts the background to three bits.
constexpr std::array<std::array<uint8_t, 3>, 16> kPcColours = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

// Arms of the box-drawing characters 179..218: up, down, left, right, each
// 0 none, 1 single, 2 double.
constexpr std::array<std::array<uint8_t, 4>, 40> kBoxArms = {{
    {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {2, 2, 1, 0}, {0, 2, 1, 0}, {0, 1, 2, 0},
    {2, 2, 2, 0}, {2, 2, 0, 0}, {0, 2, 2, 0}, {2, 0, 2, 0}, {2, 0, 1, 0}, {1, 0, 2, 0},
    {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 0, 1}, {0, 0, 1, 1},
    {1, 1, 1, 1}, {1, 1, 0, 2}, {2, 2, 0, 1}, {2, 0, 0, 2}, {0, 2, 0, 2}, {2, 0, 2, 2},
    {0, 2, 2, 2}, {2, 2, 0, 2}, {0, 0, 2, 2}, {2, 2, 2, 2}, {1, 0, 2, 2}, {2, 0, 1, 1},
    {0, 1, 2, 2}, {0, 2, 1, 1}, {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 2}, {0, 2, 0, 1},
    {2, 2, 1, 1}, {1, 1, 2, 2}, {1, 0, 1, 0}, {0, 1, 0, 1},
}};

// Single lines run through pixel column 3 and row 7; double lines through
// columns 2 and 5 and rows 6 and 9, each arm reaching past the middle.
CellMask BoxMask(const std::array<uint8_t, 4>& arms) {
  // Arms are OR-ed into an empty mask, so they can overlap in the middle. For 196, arms {0, 0, 1,
  // 1}, row 7 becomes 0xf0 | 0x1f = 0xff, an unbroken line.
  CellMask mask{};
  auto vertical = [&](int from, int to, uint8_t kind) {
    for (int y = from; y < to; ++y) mask[y] |= kind == 2 ? 0x24 : 0x10;
  };
  auto horizontal = [&](uint8_t single_bits, uint8_t double_bits, uint8_t kind) {
    if (kind == 2) {
      mask[6] |= double_bits;
      mask[9] |= double_bits;
    } else {
      mask[7] |= single_bits;
    }
  };
  // The end row is exclusive: a single arm stops after row 7, a double one after row 9, so each
  // meets the horizontal lines of its own kind.
  if (arms[0]) vertical(0, arms[0] == 2 ? 10 : 8, arms[0]);
  if (arms[1]) vertical(arms[1] == 2 ? 6 : 7, kCellHeight, arms[1]);
  if (arms[2]) horizontal(0xf0, 0xfc, arms[2]);
  if (arms[3]) horizontal(0x1f, 0x3f, arms[3]);
  return mask;
}

CellMask ShadeMask(uint8_t even_rows, uint8_t odd_rows) {
  CellMask mask{};
  for (int y = 0; y < kCellHeight; ++y) mask[y] = (y % 2) ? odd_rows : even_rows;
  return mask;
}

CellMask RowsMask(int from, int to, uint8_t bits) {
  CellMask mask{};
  for (int y = from; y < to; ++y) mask[y] = bits;
  return mask;
}

CellMask FontMask(uint8_t ch) {
  const std::array<uint8_t, 8>& glyph = FontGlyph(ch);
  CellMask mask{};
  // Each of the 8 font rows is used twice to fill 16 rows: y 14 and 15 both read glyph[7].
  for (int y = 0; y < kCellHeight; ++y) mask[y] = glyph[y / 2];
  return mask;
}

// Glyphs the font lacks get their shape here; anything else unknown shows
// as a small hollow box, so it stands out.
CellMask MaskOf(uint8_t ch) {
  if (ch >= 32 && ch < 127) return FontMask(ch);
  // The range test keeps the index inside the 40 entries: 218 - 179 = 39 is the last.
  if (ch >= 179 && ch <= 218) return BoxMask(kBoxArms[ch - 179]);
  switch (ch) {
    case 0:
      return {};
    case 176:
      // Two of eight pixels are set in each row, a quarter; the next two shades set four and six.
      return ShadeMask(0x88, 0x22);
    case 177:
      return ShadeMask(0xaa, 0x55);
    case 178:
      return ShadeMask(0xdd, 0x77);
    case 219:
      return RowsMask(0, kCellHeight, 0xff);
    case 220:
      return RowsMask(8, kCellHeight, 0xff);
    case 221:
      return RowsMask(0, kCellHeight, 0xf0);
    case 222:
      return RowsMask(0, kCellHeight, 0x0f);
    case 223:
      return RowsMask(0, 8, 0xff);
    case 174:
      return {0, 0, 0, 0, 0x11, 0x22, 0x44, 0x88, 0x88, 0x44, 0x22, 0x11, 0, 0, 0, 0};
    case 175:
      return {0, 0, 0, 0, 0x88, 0x44, 0x22, 0x11, 0x11, 0x22, 0x44, 0x88, 0, 0, 0, 0};
    case 249:
    case 250:
      return RowsMask(7, 9, 0x18);
    case 254:
      return RowsMask(4, 12, 0x7e);
    default: {
      CellMask mask = RowsMask(4, 12, 0x42);
      mask[4] = mask[11] = 0x7e;
      return mask;
    }
  }
}

void PaintCell(RgbImage& image, int row, int col, uint8_t ch, uint8_t attribute) {
  const CellMask mask = MaskOf(ch);
  const auto& fg = kPcColours[attribute & 0x0f];
  // The top bit, blinking, is dropped. Attribute 0x9e gives foreground 14 on background 1.
  const auto& bg = kPcColours[attribute >> 4 & 0x07];
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      const auto& colour = (mask[y] >> (7 - x) & 1) ? fg : bg;
      // Row and col count from 0 here. With a width of 640, row 1, col 2, y 3, x 4 gives (19 * 640
      // + 20) * 3 = 36540.
      size_t at =
          (static_cast<size_t>((row * kCellHeight + y) * image.width) + col * kCellWidth + x) * 3;
      for (int i = 0; i < 3; ++i) image.pixels[at + i] = colour[i];
    }
  }
}

}  // namespace

RgbImage DrawScreenPicture(const LocalScreen& screen) {
  RgbImage image;
  image.width = LocalScreen::kCols * kCellWidth;
  image.height = LocalScreen::kRows * kCellHeight;
  // Must come before the loop, since PaintCell writes by index and never grows the vector.
  image.pixels.assign(static_cast<size_t>(image.width) * image.height * 3, 0);
  for (int row = 1; row <= LocalScreen::kRows; ++row)
    for (int col = 1; col <= LocalScreen::kCols; ++col)
      PaintCell(image, row - 1, col - 1, screen.CharAt(row, col), screen.AttributeAt(row, col));
  return image;
}

}  // namespace knowloft
