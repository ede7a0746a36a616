// USERS.SYS, the PCBoard kind whose caller comes from a USERS.SYS record
// (258 bytes, or 285 with an alias from version 1500 on) together with the
// PCBOARD.SYS, PCBOARD.DAT and user file beside it.
#pragma once

#include <cstdint>
#include <string>

#include "core/door.h"
#include "platform/error_locations.h"

namespace knowloft {

// Reads the PCBOARD.SYS beside DropFilePath, PCBOARD.DAT, the caller's
// user record and the USERS.SYS record; DropFileType becomes 2. A
// PCBOARD.SYS that cannot be read or holds fewer than 128 bytes throws
// StartRefusal ("Error reading PCBOARD.SYS"); a USERS.SYS that is missing
// or cut short gives no field and is left as it is.
void ReadUsersSys(Door& door);
// Writes the user record, the PCBOARD.SYS beside USERS.SYS, then USERS.SYS
// in the form its version names (a USERS.SYS that was not there is not
// made).
void WriteUsersSys(Door& door);

// The PCBOARD.SYS in the directory of the USERS.SYS at `path`.
std::string PcboardSysBesideUsersSys(const std::string& path);
// PCBoard's day number of a date.
int32_t DayNumber(int year, int month, int day);
// The day number of a yymmdd date, as its 16-bit field holds it; 0 for an
// empty or all-zero date.
uint16_t DayNumberOfYyMmDd(const std::string& yymmdd);

}  // namespace knowloft
