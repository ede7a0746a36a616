// PCBOARD.SYS, PCBoard's 128-byte drop file, and the PCBoard kind that is
// named by it (with PCBOARD.DAT and the user file). The record's fields are
// shared with the USERS.SYS kind (dropfiles/users_sys.h), which reads the
// PCBOARD.SYS beside its own file.
#pragma once

#include <string>

#include "core/door.h"
#include "platform/error_locations.h"

namespace knowloft {

// Reads DropFilePath as PCBOARD.SYS, then PCBOARD.DAT and the caller's
// user record; DropFileType becomes 1. A drop file that cannot be read or
// has a blank connect rate throws StartRefusal; a file shorter than the
// record reads its missing fields empty.
void ReadPcboardSys(Door& door);
// Writes the caller's user record, then PCBOARD.SYS; every byte the
// write-back does not name (a longer file's tail too) stays as read.
void WritePcboardSys(Door& door);

// Takes the fields of PCBOARD.SYS's record (`bytes` as the file at `path`
// holds them) for DropFileType's kind and keeps the record in
// PcboardSysRecord, the bytes after it in PcboardSysTail. A blank connect
// rate (PCBoard left no caller on the line) throws StartRefusal.
void TakePcboardSysRecord(CallerRecord& c, std::string_view bytes, std::string_view path,
                          int location);
// Puts the write-back's fields into the kept record and writes it, with
// the bytes after it as read, over the file at `path` (never made anew).
void WritePcboardSysRecord(CallerRecord& c, const std::string& path, int location);

}  // namespace knowloft
