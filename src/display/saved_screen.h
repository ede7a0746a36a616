// A copy of the local screen's cells, taken before chat or the shell so that
// the screen can be replayed to both sides afterwards.
#pragma once

#include <array>
#include <cstdint>

#include "core/door.h"

namespace knowloft {

using SavedScreen = std::array<uint16_t, 2000>;

// Copies the 2000 cells of the local screen (rows 1..25).
void SaveScreen(Door& door, SavedScreen& cells, int page = 0, int fast = 1);

}  // namespace knowloft
