// The door's own 8x8 block-letter font for codes 32..127, drawn as text so
// that each glyph can be read and corrected by eye. Each glyph is eight rows
// of eight cells, '#' for a set bit; bit 7 of a row is its leftmost cell.
#include <array>
#include <cstdint>
#include <string_view>

#include "display/screen_routines.h"

namespace knowloft {

namespace {

struct GlyphPicture {
  char code;
  std::string_view rows[8];
};

constexpr GlyphPicture kPictures[] = {
    {'!', {"...##...", "..####..", "..####..", "...##...", "...##...", "........", "...##...", "........"}},
    {'E', {"#######.", ".##...#.", ".##.#...", ".####...", ".##.#...", ".##...#.", "#######.", "........"}},
    {'O', {"..###...", ".##.##..", "##...##.", "##...##.", "##...##.", ".##.##..", "..###...", "........"}},
    {'R', {"######..", ".##..##.", ".##..##.", ".#####..", ".##.##..", ".##..##.", "###..##.", "........"}},
};

using Table = std::array<std::array<uint8_t, 8>, 128>;

constexpr Table BuildTable() {
  Table table{};
  for (const auto& picture : kPictures) {
    for (int y = 0; y < 8; ++y) {
      uint8_t bits = 0;
      for (int x = 0; x < 8; ++x)
        if (picture.rows[y][x] == '#') bits |= static_cast<uint8_t>(0x80 >> x);
      table[static_cast<unsigned char>(picture.code)][y] = bits;
    }
  }
  return table;
}

constexpr Table kFont = BuildTable();

}  // namespace

const std::array<uint8_t, 8>& FontGlyph(uint8_t ch) {
  static constexpr std::array<uint8_t, 8> kBlank{};
  return ch < 32 || ch > 127 ? kBlank : kFont[ch];
}

}  // namespace knowloft
