/*
 * The source sets the copy's length, so it must not exceed 2000 cells.
 */
#include "display/saved_screen.h"

#include <algorithm>

namespace knowloft {

void SaveScreen(Door& door, SavedScreen& cells, int /*page*/, int /*fast*/) {
  const auto& source = door.platform.screen.cells();
  std::copy(source.begin(), source.end(), cells.begin());
}

}  // namespace knowloft
