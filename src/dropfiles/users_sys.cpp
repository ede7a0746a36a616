#include "dropfiles/users_sys.h"

#include <optional>

#include "dropfiles/drop_lines.h"
#include "dropfiles/line_table.h"
#include "dropfiles/number_lines.h"
#include "dropfiles/pcboard_dat.h"
#include "dropfiles/pcboard_sys.h"
#include "dropfiles/pcboard_user_file.h"
#include "dropfiles/record_fields.h"
#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"

namespace knowloft {

namespace {

constexpr size_t kShortForm = 258, kLongForm = 285;
constexpr int16_t kFirstLongVersion = 1500;
const std::string kPcboardSysUnusable = "Error reading PCBOARD.SYS";

// The caller on the line and the time left are PCBOARD.SYS's: without a
// whole record of it there is no call to play.
void ReadPcboardSysBeside(Door& door) {
  std::string path = PcboardSysBesideUsersSys(door.caller.DropFilePath);
  std::string bytes;
  try {
    bytes = ReadDropFileBytes(path, kUsersSysLocation);
  } catch (StartRefusal& refusal) {
    refusal.message = kPcboardSysUnusable;
    refusal.reason = "the PCBOARD.SYS beside the USERS.SYS drop file: " + refusal.reason;
    throw;
  }
  if (bytes.size() < 128)
    throw StartRefusal{.message = kPcboardSysUnusable,
                       .reason = "the PCBOARD.SYS beside the USERS.SYS drop file, " +
                                 FullPath(path) + ", holds " + std::to_string(bytes.size()) +
                                 " of the 128 bytes of its record",
                       .file = path,
                       .code = kInputPastEnd,
                       .location = kUsersSysLocation};
  TakePcboardSysRecord(door.caller, bytes, path, kUsersSysLocation);
}

// The version names the form; anything after the record is not part of it.
std::string UsersSysRecord(std::string_view bytes) {
  int16_t version = RecordInt16(bytes, 0);
  return CompletedRecord(bytes,
                         std::string(version >= kFirstLongVersion ? kLongForm : kShortForm, '\0'));
}

// A short record, or a flag of "0", clears the alias. A long record cut off before the flag has a
// NUL there, which is not "0", but its alias bytes are NULs too and the result is still empty.
void TakeAlias(CallerRecord& c, const std::string& record) {
  bool has_alias = record.size() == kLongForm && RecordText(record, 258, 1) != "0";
  c.Alias = has_alias ? RecordNulText(record, 259, 26) : "";
}

void TakeUsersSysFields(CallerRecord& c, const std::string& record) {
  c.UsersSysVersion = RecordInt16(record, 0);
  c.UserName = RecordNulText(record, 40, 26);
  c.City = RecordNulText(record, 66, 25);
  c.Password = RecordNulText(record, 91, 13);
  c.DataPhone = RecordNulText(record, 104, 14);
  c.HomePhone = RecordNulText(record, 118, 14);
  c.ExpertMode = YesOrNo(RecordByte(record, 140) == 1);
  c.DefaultProtocol = RecordText(record, 141, 1);
  c.SecurityLevel = RecordInt16(record, 145);
  c.TimesOn = RecordInt16(record, 147);
  c.PageLength = RecordByte(record, 149);
  c.Uploads = RecordInt16(record, 150);
  c.Downloads = RecordInt16(record, 152);
  c.UserComment = RecordNulText(record, 158, 31);
  c.MinutesToday = RecordInt16(record, 220);
  TakeAlias(c, record);
}

// True when `bytes` hold every field the door reads (the alias of the long
// form aside, which a file cut after the short form reads as none).
bool WholeUsersSysRecord(std::string_view bytes) { return bytes.size() >= kShortForm; }

// A USERS.SYS that is not there, is a directory or is cut short gives no
// field, is not written back, and leaves the user file's fields it would
// have given as they are (UsersSysRecord stays empty). Without a name from
// it the caller is the one PCBOARD.SYS names, so that callers do not all
// play as one nameless player.
void ReadUsersSysRecord(CallerRecord& c) {
  c.UsersSysRecord.clear();
  if (FileExists(c.DropFilePath)) {
    std::string bytes = ReadDropFileBytes(c.DropFilePath, kUsersSysLocation);
    if (WholeUsersSysRecord(bytes)) {
      c.UsersSysRecord = UsersSysRecord(bytes);
      TakeUsersSysFields(c, c.UsersSysRecord);
    }
  }
  if (c.UserName.empty()) c.UserName = Trim(RecordText(c.PcboardSysRecord, 84, 25));
}

void WriteUsersSysRecord(Door& door) {
  CallerRecord& c = door.caller;
  std::string record = c.UsersSysRecord;
  if (record.empty()) return;
  PutRecordByte(record, 39, 1);  // the BBS reads the record back only with this set
  PutRecordText(record, 134, 6, HoursAndMinutesText(door.platform.clock));
  PutRecordText(record, 141, 1, c.DefaultProtocol);
  PutRecordInt16(record, 145, c.SecurityLevel);
  PutRecordByte(record, 149, static_cast<uint8_t>(c.PageLength));
  PutRecordInt16(record, 150, c.Uploads);
  PutRecordInt16(record, 152, c.Downloads);
  PutRecordInt16(record, 220, c.TimeAdjustment + c.MinutesToday);
  PutRecordInt16(record, 222, DayNumberOfYyMmDd(c.ExpirationDate));
  if (record.size() == kLongForm) PutRecordText(record, 259, 26, c.Alias);
  RecordFile(c.DropFilePath, static_cast<int>(record.size()), kUsersSysLocation, false)
      .Write(1, record);
}

}  // namespace

// Drops the nine characters of USERS.SYS unchecked: C:\PCB\USERS.SYS gives C:\PCB\PCBOARD.SYS.
std::string PcboardSysBesideUsersSys(const std::string& path) {
  return path.substr(0, path.size() >= 9 ? path.size() - 9 : 0) + "PCBOARD.SYS";
}

// Counts 365.25 days a year from 1900, multiplying before dividing so that the quarter days add
// up; leap days come from there and not from the table. March 15, 2005 is 38351 + 15 + 59 = 38425.
// A month outside 1 to 12 adds no days.
int32_t DayNumber(int year, int month, int day) {
  static constexpr int kDaysBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  int32_t n = (year - 1900) * 36525 / 100 + day;
  if (month >= 1 && month <= 12) n += kDaysBefore[month - 1];
  return n;
}

// Two-digit years below 80 are this century's: PCBoard's dates begin in
// 1980, and an expiration in 2005 must not read as 1905.
uint16_t DayNumberOfYyMmDd(const std::string& yymmdd) {
  if (Trim(yymmdd).empty() || SaturatedInt32(yymmdd) == 0) return 0;
  int yy = SaturatedInt16(RecordText(yymmdd, 0, 2));
  // 79 gives 2079 and 80 gives 1980. The result is unsigned because a date such as 050315 gives
  // 38425, more than a signed 16-bit number holds.
  int year = (yy < 80 ? 2000 : 1900) + yy;
  int month = SaturatedInt16(RecordText(yymmdd, 2, 2));
  int day = SaturatedInt16(RecordText(yymmdd, 4, 2));
  return static_cast<uint16_t>(DayNumber(year, month, day) & 0xffff);
}

void ReadUsersSys(Door& door) {
  CallerRecord& c = door.caller;
  c.DropFileType = kUsersSys;
  ReadPcboardSysBeside(door);
  ReadPcboardDat(door, kUsersSysLocation);
  ReadPcboardUserRecord(c, kUsersSysLocation);
  ReadUsersSysRecord(c);
}

void WriteUsersSys(Door& door) {
  CallerRecord& c = door.caller;
  // The check comes before the first of the three writes.
  CheckPcboardByteFields(c, kUsersSysLocation);
  WritePcboardUserRecord(c, kUsersSysLocation);
  WritePcboardSysRecord(c, PcboardSysBesideUsersSys(c.DropFilePath), kUsersSysLocation);
  WriteUsersSysRecord(door);
}

}  // namespace knowloft
