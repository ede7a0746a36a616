// The one rule for the numbers of every text drop file. A number the door
// uses that does not fit its field is held at the field's limit instead of
// ending the call (a BBS's "unlimited" 4294967295 minutes gives 32767), and
// while the door still holds that limit the BBS gets its own text back. A
// line the door only keeps goes back exactly as it was read, whatever it
// holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/caller_record.h"
#include "dropfiles/drop_lines.h"

namespace knowloft {

// The number in line n at the width of the field it goes into; a line that
// does not fit is remembered with the limit it was held at.
int16_t UsedInt16(CallerRecord& c, const DropLines& lines, int n);
int32_t UsedInt32(CallerRecord& c, const DropLines& lines, int n);
// What goes back on line n for the number `value`: the line as read when it
// did not fit and `value` is still the limit it was held at, else `value`
// in plain decimal.
std::string UsedNumberText(const CallerRecord& c, int n, int64_t value);

// The number in a part of a line (the port in "COM2:"), held within the
// field's limits; such a part is never written back on its own.
int16_t SaturatedInt16(std::string_view text);
int32_t SaturatedInt32(std::string_view text);

// The whole minutes in a count of seconds, which some BBSes write with a
// fraction ("2225.78"): the part of a minute left over is not the caller's
// to play. Held within 0 to 32767.
int16_t MinutesOfSeconds(std::string_view text);

// Keeps line n for the writer as read.
void KeepLine(CallerRecord& c, const DropLines& lines, int n);
// Line n as kept; empty when it was not kept.
std::string KeptLine(const CallerRecord& c, int n);
// A kept number line as read; an empty one (or one the file lacked) goes
// back as "0", the number it reads as.
std::string KeptNumberLine(const CallerRecord& c, int n);

// Forgets the lines kept and held so far (the DOOR.SYS read before a
// USERINFO.DAT, whose own lines take their place).
void ForgetKeptLines(CallerRecord& c);

}  // namespace knowloft
