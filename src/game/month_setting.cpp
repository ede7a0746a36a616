/*
 * Reads the sysop's time zone through ForEachSetting, which calls the lambda for each TimeZone
 * line, and puts a zone into words.
 */
#include "game/month_setting.h"

#include "game/setting_file.h"
#include "platform/month_zone.h"

namespace knowloft {

std::string ReadMonthZone() {
  std::string zone;
  ForEachSetting(kMonthConfigName, "TIMEZONE", "TimeZone = Area/City",
                 [&zone](size_t line, const std::string& value) {
                   if (!TimeZoneKnown(value))
                     RefuseSetting(kMonthConfigName, line,
                                   "the system knows no time zone \"" + value + "\"");
                   // With several TimeZone lines the last one wins, but each must pass the check
                   // above.
                   zone = value;
                 });
  return zone;
}

std::string ZoneDescription(const std::string& zone) {
  return zone.empty() ? "the system zone" : zone;
}

}  // namespace knowloft
