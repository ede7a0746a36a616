// Showing the top-ten list to the caller: the plain bulletin in colour,
// after an optional question whether the caller wants to see it.
#pragma once

#include <string>

#include "core/door.h"

namespace knowloft {

// Whether the caller is asked before the list is shown.
enum class TopTenAsk { kShow, kAskFirst };

// With kAskFirst the caller is asked first, and an "N" returns at once. A score file shorter than
// 10 bytes is removed and reported instead of the list. Ends with PressEnter. A plain bulletin that
// is missing or holds fewer than 14 lines is a run-time failure.
void ShowTopTen(Door& door, TopTenAsk ask);

// Clears the screen and shows the first 14 lines of a bulletin in the
// top-ten list's colours, control bytes blanked. Fewer lines, or no file,
// is a run-time failure.
void ShowBulletinLines(Door& door, const std::string& bulletin);

}  // namespace knowloft
