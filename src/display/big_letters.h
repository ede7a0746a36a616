// Text drawn in 8x8 block letters on the local screen (the error banner).
// Nothing of it reaches the caller.
#pragma once

#include <string_view>

#include "core/door.h"

namespace knowloft {

// Draws `text` in 8x8 block letters made of `fill` (full block when empty)
// with direct cell writes at (row, col); clear bits leave cells alone.
void BigLetters(Door& door, std::string_view text, std::string_view fill, int row, int col,
                int attribute);

}  // namespace knowloft
