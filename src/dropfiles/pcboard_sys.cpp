/*
 * Unpacks a fixed 128-byte record into the caller record at start-up and patches the same bytes at
 * exit. The record stays whole in PcboardSysRecord and whatever followed it in PcboardSysTail, so
 * bytes that no put touches go back as read. Reading goes from this record to PCBOARD.DAT and then
 * to the user file, which needs a value from each of the first two.
 */
#include "dropfiles/pcboard_sys.h"

#include "dropfiles/drop_lines.h"
#include "dropfiles/line_table.h"
#include "dropfiles/number_lines.h"
#include "dropfiles/pcboard_dat.h"
#include "dropfiles/pcboard_user_file.h"
#include "dropfiles/record_fields.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"

namespace knowloft {

namespace {

constexpr int kRecordLength = 128;

// What a PCBOARD.SYS cut short reads as: blank texts and flags, 0 numbers.
std::string BlankRecord() {
  std::string blank(kRecordLength, ' ');
  // Numbers need real zero bytes here: two blanks would read as 0x2020, which is 8224.
  for (size_t offset : {23, 52, 54, 63, 109}) PutRecordInt16(blank, offset, 0);
  PutRecordByte(blank, 111, 0);
  return blank;
}

// The 2-byte flags hold "-1" for on and " 0" for off.
int16_t FlagAt(const std::string& record, size_t offset) {
  return RecordText(record, offset, 2) == "-1" ? kOn : kOff;
}

void PutFlag(std::string& record, size_t offset, int16_t flag) {
  // Both values must fill the two bytes: -1 gives "-1", and 0 gives " 0" with the blank in front.
  PutRecordText(record, offset, 2, WithSignBlank(std::to_string(flag)));
}

void TakeConsoleFlags(CallerRecord& c, const std::string& record) {
  c.LocalDisplay = FlagAt(record, 0);
  c.PrinterOn = FlagAt(record, 2);
  c.PageBell = FlagAt(record, 4);
  c.CallerAlarm = FlagAt(record, 6);
  c.SysopNextFlag = Trim(RecordText(record, 8, 1));
  // Held as 1 for on, unlike the flags around it, which hold kOn.
  c.ErrorCorrected = FlagAt(record, 9) == kOn ? 1 : 0;
  bool graphics = RecordText(record, 11, 1) == "Y";
  c.GraphicsMode = YesOrNo(graphics);
  c.ColorEnabled = graphics ? kOn : kOff;
  c.NodeChatFlag = RecordText(record, 12, 1);
}

// The connect rate may be a connection's name cut to 5 characters
// ("Telne"): a remote call like any speed.
void TakeCallFields(CallerRecord& c, const std::string& record) {
  c.LockedBaudRate = Trim(RecordText(record, 13, 5));
  c.BaudRate = ToUpper(Trim(RecordText(record, 18, 5)));
  c.UserRecordNumber = RecordInt16(record, 23);
  c.FirstName = Trim(RecordText(record, 25, 15));
  c.LogonMinute = RecordInt16(record, 52);
  c.LogonTime = RecordText(record, 56, 5);
  // The record counts in units of 1024 bytes: a stored 100 becomes 102400 here, and the write-back
  // divides it again.
  c.DownloadBytesAllowed = RecordInt16(record, 63) * 1024;
  c.Conference = RecordText(record, 65, 1);
  c.TimeLeftAtStart = RecordInt16(record, 109);
  c.NodeNumber = RecordByte(record, 111);
  c.ComPort = SaturatedInt16(RecordText(record, 125, 1));
}

// Fields the USERS.SYS kind takes from USERS.SYS instead.
void TakeOwnKindFields(CallerRecord& c, const std::string& record) {
  c.Password = Trim(RecordText(record, 40, 12));
  c.MinutesUsed = RecordInt16(record, 54);
  c.LanguageExt = RecordText(record, 80, 4);
  c.UserName = Trim(RecordText(record, 84, 25));
}

}  // namespace

void TakePcboardSysRecord(CallerRecord& c, std::string_view bytes, std::string_view path,
                          int location) {
  // Completing the record first means that every offset below exists, however short the file was.
  c.PcboardSysRecord = CompletedRecord(bytes, BlankRecord());
  c.PcboardSysTail = bytes.size() > kRecordLength ? std::string(bytes.substr(kRecordLength)) : "";
  const std::string& record = c.PcboardSysRecord;
  TakeConsoleFlags(c, record);
  TakeCallFields(c, record);
  // DropFileType must be set before this call, since it decides whether these fields come from
  // this record.
  if (c.DropFileType == kPcboardSys) TakeOwnKindFields(c, record);
  // Tested after trimming, so a file that ends before offset 18 is refused too: its rate comes
  // from the blank record.
  if (c.BaudRate.empty())
    RefuseDropFile(path, location, kInputPastEnd,
                   "has a blank connect rate (bytes 19-23): PCBoard left no caller on the line");
}

void WritePcboardSysRecord(CallerRecord& c, const std::string& path, int location) {
  std::string& record = c.PcboardSysRecord;
  PutFlag(record, 0, c.LocalDisplay);
  PutFlag(record, 2, c.PrinterOn);
  PutFlag(record, 4, c.PageBell);
  PutFlag(record, 6, c.CallerAlarm);
  PutRecordText(record, 8, 1, c.SysopNextFlag);
  PutRecordText(record, 11, 1, c.GraphicsMode);
  PutRecordText(record, 12, 1, c.NodeChatFlag);
  PutRecordInt16(record, 54, c.MinutesUsed);
  // Back to the record's unit, in the caller record itself. The field holds units of 1024 from
  // here on, so this belongs at the very end of the call.
  c.DownloadBytesAllowed /= 1024;
  PutRecordInt16(record, 63, c.DownloadBytesAllowed);
  // For the other kind this field was not taken from the record, so its bytes are left alone.
  if (c.DropFileType == kPcboardSys) PutRecordText(record, 80, 4, Trim(c.LanguageExt));
  // The time left now goes into the bytes that gave TimeLeftAtStart.
  PutRecordInt16(record, 109, c.TimeLeft);
  // Whole, the bytes after the record as read: a file PCBoard emptied or
  // cut meanwhile gets them all back, and one that is gone is not made.
  OverwriteFile(path, record + c.PcboardSysTail, location);
}

void ReadPcboardSys(Door& door) {
  CallerRecord& c = door.caller;
  c.DropFileType = kPcboardSys;
  c.DropFileReadPath = ResolvePath(c.DropFilePath);
  TakePcboardSysRecord(c, ReadDropFileBytes(c.DropFilePath, kPcboardSysLocation), c.DropFilePath,
                       kPcboardSysLocation);
  // Sets UsersFilePath, which the next call opens at the UserRecordNumber taken from the record
  // above.
  ReadPcboardDat(door, kPcboardSysLocation);
  ReadPcboardUserRecord(c, kPcboardSysLocation);
}

void WritePcboardSys(Door& door) {
  CallerRecord& c = door.caller;
  // Comes before either file is written, so a value that does not fit a byte leaves both as they
  // were.
  CheckPcboardByteFields(c, kPcboardSysLocation);
  const std::string path = DropFileToWriteBack(c, kPcboardSysLocation);
  WritePcboardUserRecord(c, kPcboardSysLocation);
  WritePcboardSysRecord(c, path, kPcboardSysLocation);
}

}  // namespace knowloft
