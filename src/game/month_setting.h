// Where the board's month ends: MONTH.CFG beside SYSOP.CFG names the time
// zone its callers live in ("TimeZone = Europe/Berlin"), for a machine that
// runs on another zone (a UTC container). No file, or no zone, means the
// system's own zone.
#pragma once

#include <string>

namespace knowloft {

inline constexpr const char* kMonthConfigName = "MONTH.CFG";

// The configured zone, empty for the system zone. A line the door does not
// understand, or a zone the system does not know, is a run-time failure:
// a zone meant must not silently become the machine's.
std::string ReadMonthZone();

// "Europe/Berlin", or "the system zone" for the empty zone.
std::string ZoneDescription(const std::string& zone);

}  // namespace knowloft
