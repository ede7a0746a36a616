#include "platform/month_zone.h"

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>

namespace knowloft {

namespace {

bool PlainZoneName(const std::string& zone) {
  if (zone.empty() || zone.front() == '/' || zone.back() == '/') return false;
  size_t part_start = 0;
  for (size_t i = 0; i <= zone.size(); ++i) {
    if (i == zone.size() || zone[i] == '/') {
      const std::string part = zone.substr(part_start, i - part_start);
      if (part.empty() || part == "." || part == "..") return false;
      part_start = i + 1;
      continue;
    }
    const char c = zone[i];
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                         (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '+';
    if (!allowed) return false;
  }
  return true;
}

std::string ZoneDirectory() {
  const char* dir = std::getenv("TZDIR");
  return dir != nullptr && *dir != '\0' ? dir : "/usr/share/zoneinfo";
}

// The C library reads the zone only from TZ: it is set for the one
// conversion and put back at once, so the rest of the door keeps the
// system zone (the door runs one thread).
class ZoneForOneConversion {
 public:
  explicit ZoneForOneConversion(const std::string& zone) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    ::setenv("TZ", (":" + zone).c_str(), 1);
    ::tzset();
  }
  ~ZoneForOneConversion() {
    if (saved_)
      ::setenv("TZ", saved_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }
  ZoneForOneConversion(const ZoneForOneConversion&) = delete;
  ZoneForOneConversion& operator=(const ZoneForOneConversion&) = delete;

 private:
  std::optional<std::string> saved_;
};

YearMonth MonthOf(const std::tm& fields) { return {fields.tm_year + 1900, fields.tm_mon + 1}; }

}  // namespace

bool TimeZoneKnown(const std::string& zone) {
  if (zone.empty()) return true;
  if (!PlainZoneName(zone)) return false;
  struct stat st;
  return ::stat((ZoneDirectory() + "/" + zone).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

YearMonth MonthInZone(int64_t unix_seconds, const std::string& zone) {
  const std::time_t when = static_cast<std::time_t>(unix_seconds);
  std::tm fields{};
  if (zone.empty()) {
    ::localtime_r(&when, &fields);
    return MonthOf(fields);
  }
  ZoneForOneConversion in_zone(zone);
  ::localtime_r(&when, &fields);
  return MonthOf(fields);
}

}  // namespace knowloft
