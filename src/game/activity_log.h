// KNOWLF.LOG: three lines for every start of a remote call.
#pragma once

#include <string>

#include "core/door.h"

namespace knowloft {

inline constexpr const char* kActivityLogName = "KNOWLF.LOG";

// The caller's name, the date and the time in 14-column print zones.
std::string ActivityLogEntry(const std::string& user_name, const std::string& date,
                             const std::string& time);
// Appends the entry for this caller and this moment.
void LogStart(Door& door);

}  // namespace knowloft
