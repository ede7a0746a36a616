/*
 * Paints one cell for each set bit of a glyph, in an eight by eight grid per character.
 */
#include "display/big_letters.h"

#include <cstdint>

#include "display/font8x8.h"

namespace knowloft {

void BigLetters(Door& door, std::string_view text, std::string_view fill, int row, int col,
                int attribute) {
  uint8_t fill_char = fill.empty() ? 219 : static_cast<uint8_t>(fill[0]);
  LocalScreen& screen = door.platform.screen;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto& glyph = FontGlyph(static_cast<uint8_t>(text[i]));
    // Letters stand eight columns apart: with col 20 the third one starts at column 36.
    int left = col + 8 * static_cast<int>(i);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (glyph[y] & (0x80 >> x))
          screen.PutCell(row + y, left + x, fill_char, static_cast<uint8_t>(attribute));
  }
}

}  // namespace knowloft
