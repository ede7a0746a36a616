// The error trap: a run-time failure shows the error screen locally, adds a
// line to HTCHWK.ERR, records its reason in the logs, tells the caller in
// one plain line and ends the program with the error-trap exit code.
#pragma once

#include <string>
#include <string_view>

#include "core/door.h"
#include "platform/failure.h"

namespace knowloft {

inline constexpr const char* kErrorLogName = "HTCHWK.ERR";

// The message of the error trap's table for `code`.
std::string ErrorMessage(int code);
// Shows, logs and ends the program (throws ProgramEnd). `detail` (what
// failed, with the file's full path) goes to the system log with the code.
[[noreturn]] void ErrorTrap(Door& door, int code, int location, std::string_view detail = {});
[[noreturn]] inline void ErrorTrap(Door& door, const RunTimeFailure& failure) {
  ErrorTrap(door, failure.code(), failure.location(), failure.what());
}
// A number as the door prints it in lists: sign place, digits, one blank.
std::string PrintNumber(long long value);
// One line of HTCHWK.ERR: "Hatchwork: ERROR # <code><label><line> ON <date>
// AT <time>", where `label` tells what the line number counts.
std::string ErrorLogLine(Clock& clock, int code, std::string_view label, long long line);

}  // namespace knowloft
