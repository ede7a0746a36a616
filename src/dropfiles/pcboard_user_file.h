// The caller's record in the PCBoard user file (400-byte records, the one
// PCBOARD.DAT names): read at start-up by both PCBoard kinds and written
// back at exit with the fields the door may have changed.
#pragma once

#include <cstdint>
#include <string>

#include "core/door.h"

namespace knowloft {

// Reads record UserRecordNumber of UsersFilePath into UserFileRecord and
// takes the fields of DropFileType's kind. A record beyond the end of the
// file leaves the fields empty and UserFileRecord empty, and the call goes
// on. A missing file, or a record number of 0 or less, throws
// RunTimeFailure with `location`.
void ReadPcboardUserRecord(CallerRecord& c, int location);
// Writes the fields back into the record as read and the record into the
// user file (never made anew); nothing when no record was read. A field
// the door did not read (the USERS.SYS kind's, without a whole USERS.SYS)
// stays as the user file holds it.
void WritePcboardUserRecord(const CallerRecord& c, int location);
// Throws RunTimeFailure when SecurityLevel or PageLength does not fit the
// byte that holds it in the PCBoard records.
void CheckPcboardByteFields(const CallerRecord& c, int location);

// mm-dd-yy from a yymmdd field, and back; an empty date stays empty.
std::string DateFromYyMmDd(const std::string& yymmdd);
std::string YyMmDdFromDate(const std::string& mm_dd_yy);

}  // namespace knowloft
