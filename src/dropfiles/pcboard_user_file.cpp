/*
 * Moves one caller's 400-byte record between the user file and the caller record. UserFileRecord
 * holds it as read and also serves as the sign that there is something to write back: while it is
 * empty, the write does nothing. The dates travel for both PCBoard kinds, the other fields
 * depending on DropFileType. CheckPcboardByteFields has to run before the write, which narrows two
 * fields to a byte without looking.
 */
#include "dropfiles/pcboard_user_file.h"

#include "dropfiles/record_fields.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"

namespace knowloft {

namespace {

constexpr int kRecordLength = 400;

void TakeDates(CallerRecord& c, const std::string& record) {
  // Only this date is turned into mm-dd-yy; the two below stay in the six characters stored, and
  // are written back that way.
  c.LastCallDate = DateFromYyMmDd(Trim(RecordText(record, 87, 6)));
  c.LastScanDate = RecordText(record, 101, 6);
  c.ExpirationDate = RecordText(record, 185, 6);
}

void TakeCallerFields(CallerRecord& c, const std::string& record) {
  c.City = Trim(RecordText(record, 25, 24));
  c.DataPhone = Trim(RecordText(record, 61, 13));
  c.HomePhone = Trim(RecordText(record, 74, 13));
  c.ExpertMode = RecordText(record, 98, 1);
  c.DefaultProtocol = RecordText(record, 99, 1);
  c.SecurityLevel = RecordByte(record, 107);
  c.TimesOn = RecordInt16(record, 108);
  c.PageLength = RecordByte(record, 110);
  c.Uploads = RecordInt16(record, 111);
  c.Downloads = RecordInt16(record, 113);
  c.UserComment = RecordText(record, 123, 30);
  c.MinutesToday = RecordInt16(record, 183);
}

bool FitsByte(int64_t value) { return value >= 0 && value <= 255; }

}  // namespace

std::string DateFromYyMmDd(const std::string& yymmdd) {
  if (yymmdd.empty()) return "";
  // "940315" gives "03-15-94".
  return RecordText(yymmdd, 2, 2) + "-" + RecordText(yymmdd, 4, 2) + "-" + RecordText(yymmdd, 0, 2);
}

std::string YyMmDdFromDate(const std::string& mm_dd_yy) {
  // The offsets step over the dashes: "03-15-94" gives "940315".
  return RecordText(mm_dd_yy, 6, 2) + RecordText(mm_dd_yy, 0, 2) + RecordText(mm_dd_yy, 3, 2);
}

void ReadPcboardUserRecord(CallerRecord& c, int location) {
  // Records are counted from 1, so 0 names none.
  if (c.UserRecordNumber <= 0)
    ThrowFailure(kBadRecordNumber, location,
                 "user record number " + std::to_string(c.UserRecordNumber));
  if (!FileExists(c.UsersFilePath)) ThrowFailure(kFileNotFound, location, c.UsersFilePath);
  RecordFile users(c.UsersFilePath, kRecordLength, location);
  // Emptied before the early return below, so that no earlier record can be written back for this
  // caller.
  c.UserFileRecord.clear();
  // With 10 records, number 10 is read and number 11 returns here.
  if (c.UserRecordNumber > users.Count()) return;  // the BBS's file ends before the caller
  c.UserFileRecord = users.Read(c.UserRecordNumber);
  TakeDates(c, c.UserFileRecord);
  if (c.DropFileType == kPcboardSys) TakeCallerFields(c, c.UserFileRecord);
}

void CheckPcboardByteFields(const CallerRecord& c, int location) {
  // The cast to uint8_t in PutCallerFields would keep just the low 8 bits, turning a level of 300
  // into 44.
  if (!FitsByte(c.SecurityLevel))
    ThrowFailure(kIllegalFunctionCall, location,
                 "security level " + std::to_string(c.SecurityLevel) + " does not fit a byte");
  if (!FitsByte(c.PageLength))
    ThrowFailure(kIllegalFunctionCall, location,
                 "page length " + std::to_string(c.PageLength) + " does not fit a byte");
}

namespace {

// The fields TakeCallerFields reads: the USERS.SYS kind has them from its
// USERS.SYS record, and without one they were never read.
void PutCallerFields(std::string& record, const CallerRecord& c) {
  PutRecordText(record, 25, 24, c.City);
  PutRecordText(record, 61, 13, c.DataPhone);
  PutRecordText(record, 74, 13, c.HomePhone);
  PutRecordText(record, 98, 1, c.ExpertMode);
  PutRecordText(record, 99, 1, c.DefaultProtocol);
  PutRecordByte(record, 107, static_cast<uint8_t>(c.SecurityLevel));
  PutRecordInt16(record, 108, c.TimesOn);
  PutRecordByte(record, 110, static_cast<uint8_t>(c.PageLength));
  PutRecordInt16(record, 111, c.Uploads);
  PutRecordInt16(record, 113, c.Downloads);
  PutRecordText(record, 123, 30, c.UserComment);
}

}  // namespace

void WritePcboardUserRecord(const CallerRecord& c, int location) {
  if (c.UserFileRecord.empty()) return;
  // Starting from the bytes as read keeps every field that is not put below, such as the minutes
  // at offset 183.
  std::string record = c.UserFileRecord;
  // Without this test, fields that were never filled would overwrite good ones in the user file.
  if (c.DropFileType == kPcboardSys || !c.UsersSysRecord.empty()) PutCallerFields(record, c);
  PutRecordText(record, 87, 6, YyMmDdFromDate(c.LastCallDate));
  PutRecordText(record, 101, 6, c.LastScanDate);
  PutRecordText(record, 185, 6, c.ExpirationDate);
  // Goes to the same record number it was read from, so the other callers' records are not
  // touched.
  RecordFile(c.UsersFilePath, kRecordLength, location, false).Write(c.UserRecordNumber, record);
}

}  // namespace knowloft
