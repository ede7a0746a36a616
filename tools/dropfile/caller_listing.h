// The caller record as a sysop reads it: one line per field that holds
// something, its name as the door's code names it.
#pragma once

#include <string>

#include "core/caller_record.h"

namespace knowloft {

// "  Name                  value" lines for every field that is not empty
// or 0; texts in quotes, so that blanks at their ends show.
std::string ListCallerFields(const CallerRecord& c);

}  // namespace knowloft
