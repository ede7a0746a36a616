#include "game/activity_log.h"

#include "game/terminal_safe.h"
#include "platform/files.h"

namespace knowloft {

namespace {

constexpr size_t kPrintZone = 14;

// An item printed with a comma after it: blanks up to the next zone.
std::string Zoned(const std::string& item) {
  return item + std::string(kPrintZone - item.size() % kPrintZone, ' ');
}

}  // namespace

std::string ActivityLogEntry(const std::string& user_name, const std::string& date,
                             const std::string& time) {
  const std::string rule(77, '=');
  return rule + "\r\n" + Zoned(user_name) + Zoned(date) + time + "\r\n" + rule + "\r\n";
}

void LogStart(Door& door) {
  Clock& clock = door.platform.clock;
  // The sysop reads and prints the log: a name's escape sequences stay out.
  AppendToFile(kActivityLogName, ActivityLogEntry(BlankControlBytes(door.caller.UserName),
                                                  DateText(clock), ClockText(clock)));
}

}  // namespace knowloft
