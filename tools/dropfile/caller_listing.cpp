/*
 * Lists the fields of a caller record that hold something, one line each. The table kFields pairs
 * a printed name with a pointer to a member, so ListCallerFields walks the record without naming a
 * field itself; a member that is not in the table does not show. ValueOf gives an empty string for
 * an empty or zero field, and that tells the loop to leave the line out.
 */
#include "dropfile/caller_listing.h"

#include <string_view>

namespace knowloft {

namespace {

using R = CallerRecord;

// One field of the record: exactly one of the three pointers is set.
struct Field {
  std::string_view name;
  std::string R::*text = nullptr;
  int16_t R::*int16 = nullptr;
  int32_t R::*int32 = nullptr;
};

// The three makers fill the pointers by position, so they depend on the order of the members in
// Field. The pointer types differ, so a field given to the wrong maker does not compile.
constexpr Field T(std::string_view name, std::string R::*field) { return {name, field}; }
constexpr Field N(std::string_view name, int16_t R::*field) { return {name, nullptr, field}; }
constexpr Field L(std::string_view name, int32_t R::*field) {
  return {name, nullptr, nullptr, field};
}

// In the order of the record: the caller, the connection, the time, the
// console flags, the system.
constexpr Field kFields[] = {
    T("UserName", &R::UserName),
    T("FirstName", &R::FirstName),
    T("LastName", &R::LastName),
    T("Alias", &R::Alias),
    T("Password", &R::Password),
    T("City", &R::City),
    T("HomePhone", &R::HomePhone),
    T("DataPhone", &R::DataPhone),
    T("BirthDate", &R::BirthDate),
    T("UserComment", &R::UserComment),
    N("UserRecordNumber", &R::UserRecordNumber),
    L("SecurityLevel", &R::SecurityLevel),
    N("TimesOn", &R::TimesOn),
    L("Uploads", &R::Uploads),
    L("Downloads", &R::Downloads),
    T("ExpertMode", &R::ExpertMode),
    T("DefaultProtocol", &R::DefaultProtocol),
    N("PageLength", &R::PageLength),
    T("LastCallDate", &R::LastCallDate),
    T("ExpirationDate", &R::ExpirationDate),
    T("LastScanDate", &R::LastScanDate),
    T("Conference", &R::Conference),
    T("LanguageExt", &R::LanguageExt),
    N("MinutesToday", &R::MinutesToday),
    L("DownloadBytesAllowed", &R::DownloadBytesAllowed),
    T("BaudRate", &R::BaudRate),
    T("LockedBaudRate", &R::LockedBaudRate),
    N("ComPort", &R::ComPort),
    T("ComPortName", &R::ComPortName),
    N("LocalMode", &R::LocalMode),
    N("ErrorCorrected", &R::ErrorCorrected),
    N("NodeNumber", &R::NodeNumber),
    N("AnsiMode", &R::AnsiMode),
    N("ColorEnabled", &R::ColorEnabled),
    T("GraphicsMode", &R::GraphicsMode),
    T("LogonTime", &R::LogonTime),
    N("LogonMinute", &R::LogonMinute),
    N("TimeLeftAtStart", &R::TimeLeftAtStart),
    N("MinutesUsed", &R::MinutesUsed),
    N("LocalDisplay", &R::LocalDisplay),
    N("PrinterOn", &R::PrinterOn),
    N("PageBell", &R::PageBell),
    N("CallerAlarm", &R::CallerAlarm),
    T("SysopNextFlag", &R::SysopNextFlag),
    T("NodeChatFlag", &R::NodeChatFlag),
    N("DropFileType", &R::DropFileType),
    T("UsersFilePath", &R::UsersFilePath),
    T("PcbDatPath", &R::PcbDatPath),
    N("UsersSysVersion", &R::UsersSysVersion),
    T("SysopName", &R::SysopName),
    T("DropBbsName", &R::DropBbsName),
    T("DropSysopFirstName", &R::DropSysopFirstName),
    T("DropSysopLastName", &R::DropSysopLastName),
    T("DropSysopName", &R::DropSysopName),
    T("CallerEndpoint", &R::CallerEndpoint),
};

// Quotes go around a text only when it holds something, because a pair of quotes would no longer
// count as empty for the caller. A text of one blank is not empty and shows as " ".
std::string ValueOf(const CallerRecord& c, const Field& field) {
  if (field.text) return c.*field.text == "" ? "" : "\"" + c.*field.text + "\"";
  // With no text pointer set, a null int16 means that int32 is the one to follow.
  long value = field.int16 ? c.*field.int16 : c.*field.int32;
  return value == 0 ? "" : std::to_string(value);
}

}  // namespace

std::string ListCallerFields(const CallerRecord& c) {
  std::string listing;
  for (const Field& field : kFields) {
    std::string value = ValueOf(c, field);
    if (value.empty()) continue;
    std::string name(field.name);
    // The longest name in the table, DownloadBytesAllowed, has 20 letters, which leaves two blanks
    // before the value. A name of more than 22 would be cut here.
    name.resize(22, ' ');
    listing += "  " + name + value + "\n";
  }
  return listing;
}

}  // namespace knowloft
