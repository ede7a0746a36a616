// Messages for the sysop's eyes only (a failed bulletin copy, a player file
// that could not be removed): never sent to the caller. The game goes on
// after them, so each is also logged, and held on the local screen long
// enough to be read before the next screen replaces it.
#pragma once

#include <string>

#include "core/door.h"

namespace knowloft {

// Logs `text` as a warning; with the local display on, shows it on the last
// row of the text window for a few seconds.
void LocalNotice(Door& door, const std::string& text);

}  // namespace knowloft
