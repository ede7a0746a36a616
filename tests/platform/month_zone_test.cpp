/*
 * Checks which strings count as time zone names, and that a moment's month is worked out in a
 * named zone while the process's TZ variable ends as it began. Each test walks a table, so a
 * further case is one more row.
 */
#include "platform/month_zone.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace knowloft {
namespace {

// A name is refused for its form even where the path would lead to a real zone, as "Europe/../UTC"
// would.
TEST(MonthZoneTest, OnlyPlainNamesOfTheZoneDatabaseAreKnown) {
  const struct {
    const char* zone;
    bool known;
  } cases[] = {
      {"", true},  // the system zone
      {"UTC", true},
      {"Europe/Berlin", true},
      {"America/Argentina/Buenos_Aires", true},
      {"Etc/GMT+5", true},
      {"Mars/Olympus", false},
      {"Europe", false},  // a directory of zones
      {"../../etc/passwd", false},
      {"Europe/../UTC", false},
      {"/usr/share/zoneinfo/UTC", false},
      {"Europe//Berlin", false},
      {"Europe/Berlin ", false},
      {"UTC\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeZoneKnown(c.zone), c.known) << '"' << c.zone << '"';
}

TEST(MonthZoneTest, TheMonthIsTakenInTheNamedZoneAndTheSystemZoneStays) {
  const char* before = std::getenv("TZ");
  // 2026-12-31 12:00 UTC and 2027-01-01 03:00 UTC.
  constexpr int64_t kNoonOfNewYearsEve = 1798718400;
  // 03:00 UTC is still 22:00 on 31 December in New York, so the month lags there; noon UTC is
  // already 01:00 on 1 January in Auckland.
  constexpr int64_t kThreeOnNewYearsDay = kNoonOfNewYearsEve + 15 * 3600;
  const struct {
    int64_t when;
    const char* zone;
    YearMonth month;
  } cases[] = {
      {kNoonOfNewYearsEve, "UTC", {2026, 12}},
      {kNoonOfNewYearsEve, "Pacific/Auckland", {2027, 1}},
      {kThreeOnNewYearsDay, "UTC", {2027, 1}},
      {kThreeOnNewYearsDay, "America/New_York", {2026, 12}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    EXPECT_EQ(MonthInZone(c.when, c.zone), c.month);
    const char* after = std::getenv("TZ");
    // An unset TZ and an empty one mean different zones to the C library, so presence is compared
    // before the text.
    EXPECT_EQ(after == nullptr, before == nullptr);
    if (after != nullptr && before != nullptr) {
      EXPECT_STREQ(after, before);
    }
  }
}

}  // namespace
}  // namespace knowloft
