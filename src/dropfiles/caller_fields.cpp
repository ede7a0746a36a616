/*
 * Derives port, name, logon and date fields in one way for several drop-file readers. The
 * functions hold no state and write straight into the record, so a reader must first fill the
 * fields they look at.
 */
#include "dropfiles/caller_fields.h"

#include "dropfiles/drop_lines.h"
#include "dropfiles/number_lines.h"
#include "platform/clock.h"
#include "platform/text.h"

namespace knowloft {

int16_t PortNumberIn(std::string_view port_text) {
  // substr throws when its start lies past the end, as for a text of one character, so short texts
  // count as an empty number.
  return SaturatedInt16(port_text.size() > 3 ? port_text.substr(3) : "");
}

void MakeLocalWithoutPort(CallerRecord& c) {
  // A port in range changes nothing, so a call already marked local stays local.
  if (c.ComPort > 0 && c.ComPort <= 15) return;
  c.ComPort = 0;
  c.LocalMode = 1;
  c.BaudRate = "LOCAL";
}

void NoCallHistory(Door& door) {
  CallerRecord& c = door.caller;
  c.TimesOn = 1;
  c.LocalDisplay = kOn;
  c.LastCallDate = TodayMmDdYy(door.platform.clock);
  LogonNow(door);
}

void TakeBothNames(CallerRecord& c, const std::string& real_name, const std::string& alias) {
  c.Alias = alias;
  c.RealName = real_name;
  c.UserName = alias.empty() ? real_name : alias;
  c.FirstName = FirstWord(real_name);
  c.LastName = AfterFirstWord(real_name);
}

void LogonNow(Door& door) {
  CallerRecord& c = door.caller;
  c.LogonTime = HoursAndMinutesText(door.platform.clock);
  c.LogonMinute = MinuteOfDay(door.platform.clock);
}

void LogonFrom(CallerRecord& c, std::string_view text, int location) {
  c.LogonTime = Trim(text.substr(0, 5));
  c.LogonMinute = MinutesOf(c.LogonTime, location);
}

std::string TodayMmDdYy(Clock& clock) {
  std::string date = DateText(clock);  // mm-dd-yyyy
  // Takes "mm-dd-" and then the last two digits of the year, at positions 8 and 9.
  return date.substr(0, 6) + date.substr(8, 2);
}

std::string JoinedName(std::string_view first, std::string_view last) {
  return Trim(std::string(first) + " " + std::string(last));
}

std::string FirstWord(std::string_view name) { return std::string(name.substr(0, name.find(' '))); }

std::string AfterFirstWord(std::string_view name) {
  size_t blank = name.find(' ');
  return blank == std::string_view::npos ? "" : Trim(name.substr(blank + 1));
}

}  // namespace knowloft
