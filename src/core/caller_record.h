// Everything the door knows about the caller, the connection, the time and
// the BBS. One drop-file reader fills it at start-up (or local mode does);
// the writer for the same kind gives it back to the BBS at exit.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace knowloft {

// Which drop file was read; 0 in local mode (5 is not used).
enum DropFileKind : int16_t {
  kNoDropFile = 0,
  kPcboardSys = 1,
  kUsersSys = 2,
  kDoorSys = 3,
  kCallInfoBbs = 4,
  kDorInfoDef = 6,
  kSfDoorsDat = 7,
  kUserInfoDat = 8,
  kGtUserBbs = 9,
  kTriBbsSys = 10,
  kDoor32Sys = 11,
  kChainTxt = 12,
  kDescribedDropFile = 13,  // a layout the sysop describes
};

// Flags that come from or go to the BBS hold -1 for on and 0 for off.
constexpr int16_t kOn = -1;
constexpr int16_t kOff = 0;

// A number line whose value did not fit its field, as read.
struct SaturatedLine {
  std::string text;  // the line as read (trimmed)
  int64_t value;     // the field's limit it was held at
};

struct CallerRecord {
  // Caller identity and statistics.
  std::string UserName, FirstName, LastName, Alias, Password, City;
  // The real name of a file whose caller is its alias by default
  // (DOOR32.SYS, CHAIN.TXT); empty where UserName is the real name.
  std::string RealName;
  std::string HomePhone, DataPhone, BirthDate, UserComment;
  int16_t UserRecordNumber = 0;
  int32_t SecurityLevel = 0;
  int16_t TimesOn = 0;
  int32_t Uploads = 0, Downloads = 0;
  std::string ExpertMode, DefaultProtocol;
  int16_t PageLength = 0;
  std::string LastCallDate, ExpirationDate, LastScanDate, Conference, LanguageExt;
  int16_t MinutesToday = 0;
  int32_t DownloadBytesAllowed = 0;

  // Connection.
  std::string BaudRate, LockedBaudRate;
  int16_t ComPort = 0;
  std::string ComPortName;
  int16_t LocalMode = 0;       // 1 = call at the console, no serial I/O
  int16_t ErrorCorrected = 0;  // non-zero = error-correcting connection
  int16_t NodeNumber = 0;
  int16_t AnsiMode = 0;      // -1 = ANSI screen control for this caller
  int16_t ColorEnabled = 0;  // -1 = colour codes may be sent
  std::string GraphicsMode;

  // Time.
  std::string LogonTime;  // hh:mm
  int16_t LogonMinute = 0;
  int16_t TimeLeftAtStart = 0;
  int16_t TimeLeft = 0;
  int16_t MinutesUsed = 0;
  int16_t TimeAdjustment = 0;  // minutes taken by the sysop; negative = given
  int16_t DoorStartMinute = 0;

  // Local console flags.
  int16_t LocalDisplay = 0;
  int16_t PrinterOn = 0;
  int16_t PageBell = 0;
  int16_t CallerAlarm = 0;
  std::string SysopNextFlag;
  std::string NodeChatFlag;

  // System and paths.
  int16_t DropFileType = kNoDropFile;
  std::string DropFilePath, UsersFilePath, PcbDatPath;
  // The file DropFilePath named when it was read, as found on disk.
  std::string DropFileReadPath;
  int16_t UsersSysVersion = 0;
  std::string BbsName, SysopFirstName, SysopLastName, SysopName;
  std::string DropBbsName, DropSysopFirstName, DropSysopLastName, DropSysopName;

  // Where the caller is when the drop file says so itself (DOOR32.SYS): an
  // endpoint text as KNOWLOFT_COM<n> takes it; empty when the file does not.
  std::string CallerEndpoint;

  // Lines of the drop file that only its own writer needs, by line number.
  std::map<int, std::string> KeptLines;
  // How many lines of its layout the text drop file had when it was read.
  int DropFileLinesRead = 0;
  // Lines after the layout's last (a longer variant's own), and whether a
  // DOS end-of-file byte ended the file: both go back as read.
  std::vector<std::string> DropFileLinesAfter;
  bool DropFileEndedByCtrlZ = false;
  // Number lines too wide for the field the door keeps them in, by line
  // number: the text as read and the value it was held at.
  std::map<int, SaturatedLine> SaturatedLines;
  // The PCBoard records as read, rewritten at exit with only the write-back's
  // fields changed; empty when the record was not there to read.
  std::string PcboardSysRecord;  // 128 bytes
  std::string UserFileRecord;    // the caller's 400-byte record in the user file
  std::string UsersSysRecord;    // 258 or 285 bytes
  // The bytes of PCBOARD.SYS after its record, written back as read.
  std::string PcboardSysTail;
};

}  // namespace knowloft
