// Messages for the sysop's eyes only (a failed bulletin copy, a player file
// that could not be removed): written on the local screen, never sent.
#pragma once

#include <string>

#include "core/door.h"

namespace knowloft {

void LocalNotice(Door& door, const std::string& text);

}  // namespace knowloft
