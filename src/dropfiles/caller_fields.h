// Small rules that several drop-file kinds share for the same caller-record
// fields: the port in a port text, the call without a port, the logon time
// taken from the clock or from a time text, today's date, and the caller's
// name joined or split.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/door.h"

namespace knowloft {

// The number in `port_text` after its first 3 characters ("COM2:" gives 2).
int16_t PortNumberIn(std::string_view port_text);
// A ComPort outside 1..15 means no port: a call at the console, whatever
// the speed line said.
void MakeLocalWithoutPort(CallerRecord& c);

// LogonTime and LogonMinute from the clock, for files that do not give them.
void LogonNow(Door& door);
// What a file that gives no caller history leaves, as a call at the console
// has it: one call, today, the sysop's screen drawn, logged on now.
void NoCallHistory(Door& door);
// LogonTime = the first 5 characters of `text`, trimmed; LogonMinute = the
// minutes of that.
void LogonFrom(CallerRecord& c, std::string_view text, int location);
// Today as mm-dd-yy.
std::string TodayMmDdYy(Clock& clock);

// The names of a file that carries both the real name and the alias:
// Alias, RealName, FirstName and LastName as given; the caller (UserName) is the
// alias, or the real name when the file has no alias.
void TakeBothNames(CallerRecord& c, const std::string& real_name, const std::string& alias);

// First and last name as one name; a missing last name leaves no blank.
std::string JoinedName(std::string_view first, std::string_view last);
// The part of `name` before its first blank (all of it without a blank),
// and the part after it, trimmed.
std::string FirstWord(std::string_view name);
std::string AfterFirstWord(std::string_view name);

}  // namespace knowloft
