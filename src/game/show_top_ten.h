// Showing the top-ten list to the caller: the plain bulletin in colour,
// after an optional question whether the caller wants to see it.
#pragma once

#include <string>

#include "core/door.h"

namespace knowloft {

// With ask "Y" (any case) the caller is asked first and "N" returns at
// once. A score file shorter than 10 bytes is removed and reported instead
// of the list. Ends with PressEnter. A plain bulletin that is missing or
// holds fewer than 14 lines is a run-time failure.
void ShowTopTen(Door& door, const std::string& ask);

}  // namespace knowloft
