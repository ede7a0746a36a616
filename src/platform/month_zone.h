// The month a moment falls in, seen from a named time zone or from the
// system's own, so that a board whose machine runs on UTC can end its month
// when its callers' month ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace knowloft {

struct YearMonth {
  int year = 0, month = 0;
  auto operator<=>(const YearMonth&) const = default;
};

// True for a zone the system's time-zone database holds ("Europe/Berlin",
// "UTC"): a plain name of letters, digits, "_", "-", "+" and "/" parts,
// none of them "." or "..", that names a file under /usr/share/zoneinfo (or
// TZDIR). The empty name, the system zone, is known too.
bool TimeZoneKnown(const std::string& zone);

// The month `unix_seconds` falls in, in `zone` (empty: the system zone).
// The zone must be known.
YearMonth MonthInZone(int64_t unix_seconds, const std::string& zone);

}  // namespace knowloft
