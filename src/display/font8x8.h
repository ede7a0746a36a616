// The door's own 8x8 block-letter font, used by BigLetters and the screen
// preview tool.
#pragma once

#include <array>
#include <cstdint>

namespace knowloft {

// The 8x8 bitmap of character code `ch` (0..127; rows top first, bit 7 is
// the leftmost column). Codes outside 32..127 are blank.
const std::array<uint8_t, 8>& FontGlyph(uint8_t ch);

}  // namespace knowloft
