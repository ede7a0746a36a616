#include "game/month_setting.h"

#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/month_zone.h"
#include "platform/text.h"

namespace knowloft {

namespace {

constexpr const char* kZoneKey = "TIMEZONE";

[[noreturn]] void BadMonthSetting(size_t line, const std::string& problem) {
  ThrowFailure(kIllegalFunctionCall, 0,
               std::string(kMonthConfigName) + " line " + std::to_string(line) + ": " + problem);
}

}  // namespace

std::string ReadMonthZone() {
  if (!FileExists(kMonthConfigName)) return "";
  std::string zone;
  const std::vector<std::string> lines = ReadTextLines(kMonthConfigName);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string line = Trim(lines[i]);
    if (line.empty() || line[0] == '#') continue;
    const size_t equals = line.find('=');
    if (equals == std::string::npos || ToUpper(Trim(line.substr(0, equals))) != kZoneKey)
      BadMonthSetting(i + 1, "expected \"TimeZone = Area/City\", found \"" + line + "\"");
    zone = Trim(line.substr(equals + 1));
    if (!TimeZoneKnown(zone))
      BadMonthSetting(i + 1, "the system knows no time zone \"" + zone + "\"");
  }
  return zone;
}

std::string ZoneDescription(const std::string& zone) {
  return zone.empty() ? "the system zone" : zone;
}

}  // namespace knowloft
