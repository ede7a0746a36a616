// PCBoard files as a BBS leaves them for a door, built field by field from
// the layouts: PCBOARD.SYS (128 bytes), the user file's 400-byte record,
// USERS.SYS (258 or 285 bytes) and PCBOARD.DAT. Bytes no field covers hold
// a pattern, so that a test sees whether they come back as they were.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace knowloft::testing {

// Repeats a to z, so byte i can be foretold: offset 61 gives 61 % 26 = 9, the letter j. A byte
// that was overwritten or moved by a few places shows up.
inline std::string PatternBytes(size_t length) {
  std::string bytes(length, ' ');
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>('a' + i % 26);
  return bytes;
}

// Cuts or pads `text` to exactly `width`, so the record keeps its length and the later offsets
// stay true. "JOHN" at offset 25 with width 15 fills bytes 25 to 39, and the next field starts at
// 40. The whole field must lie inside the record.
inline void PutText(std::string& record, size_t offset, size_t width, const std::string& text) {
  std::string field = text.substr(0, width);
  field.resize(width, ' ');
  record.replace(offset, width, field);
}

// Low byte first: 840 is 0x0348 and is stored as 48 03. Bits above the sixteenth are dropped.
inline void PutInt16(std::string& record, size_t offset, int value) {
  record[offset] = static_cast<char>(value & 0xff);
  record[offset + 1] = static_cast<char>((value >> 8) & 0xff);
}

// The unsigned casts keep a byte above 127 from spreading its sign over the other one; the outer
// cast then restores the sign of the whole, so FF FF reads as -1.
inline int Int16At(const std::string& record, size_t offset) {
  return static_cast<int16_t>(static_cast<uint8_t>(record[offset]) |
                              (static_cast<uint8_t>(record[offset + 1]) << 8));
}

struct PcboardSysFields {
  std::string display = "-1", printer = " 0", page_bell = "-1", alarm = " 0";
  std::string sysop_next = " ", error_corrected = "-1", graphics = "Y", node_chat = "C";
  std::string opening_rate = "38400", connect_rate = "14400";
  int user_record = 2;
  std::string first_name = "JOHN", password = "SECRET";
  // The logon is held twice, as minutes after midnight (840) and as the text "14:00" below; a test
  // that moves one must move the other.
  int logon_minute = 14 * 60, minutes_used = 5;
  std::string logon_time = "14:00";
  int k_allowed = 1024;
  std::string conference = "7", language = ".FRE", full_name = "JOHN DOE";
  int minutes_left = 60, node = 3;
  std::string port = "2";
};

// Offsets count from 0. Bytes 61-62, 66-79, 112-124 and 126-127 are written by no field and keep
// the pattern.
inline std::string PcboardSysRecord(const PcboardSysFields& f) {
  std::string r = PatternBytes(128);
  PutText(r, 0, 2, f.display);
  PutText(r, 2, 2, f.printer);
  PutText(r, 4, 2, f.page_bell);
  PutText(r, 6, 2, f.alarm);
  PutText(r, 8, 1, f.sysop_next);
  PutText(r, 9, 2, f.error_corrected);
  PutText(r, 11, 1, f.graphics);
  PutText(r, 12, 1, f.node_chat);
  PutText(r, 13, 5, f.opening_rate);
  PutText(r, 18, 5, f.connect_rate);
  PutInt16(r, 23, f.user_record);
  PutText(r, 25, 15, f.first_name);
  PutText(r, 40, 12, f.password);
  PutInt16(r, 52, f.logon_minute);
  PutInt16(r, 54, f.minutes_used);
  PutText(r, 56, 5, f.logon_time);
  PutInt16(r, 63, f.k_allowed);
  PutText(r, 65, 1, f.conference);
  PutText(r, 80, 4, f.language);
  PutText(r, 84, 25, f.full_name);
  PutInt16(r, 109, f.minutes_left);
  // Node has a single byte, so a number above 255 would lose its high bits.
  r[111] = static_cast<char>(f.node);
  PutText(r, 125, 1, f.port);
  return r;
}

struct UserRecordFields {
  std::string city = "SPRINGFIELD", data_phone = "217-555-3434", home_phone = "217-555-1212";
  // Dates are six digits with the year first: 940314 is 14 March 1994.
  std::string last_call = "940314", expert = "Y", protocol = "Z", last_scan = "940310";
  int security = 20, times_on = 42, page_length = 23, uploads = 5, downloads = 12;
  std::string comment = "Likes trivia";
  int minutes_today = 15;
  std::string expiration = "950315";
};

// Bytes 0 to 24 and everything from 191 on are among those that keep the pattern.
inline std::string UserRecord(const UserRecordFields& f) {
  std::string r = PatternBytes(400);
  PutText(r, 25, 24, f.city);
  PutText(r, 61, 13, f.data_phone);
  PutText(r, 74, 13, f.home_phone);
  PutText(r, 87, 6, f.last_call);
  PutText(r, 98, 1, f.expert);
  PutText(r, 99, 1, f.protocol);
  PutText(r, 101, 6, f.last_scan);
  // Security is one byte here but a 16-bit number in USERS.SYS.
  r[107] = static_cast<char>(f.security);
  PutInt16(r, 108, f.times_on);
  r[110] = static_cast<char>(f.page_length);
  PutInt16(r, 111, f.uploads);
  PutInt16(r, 113, f.downloads);
  PutText(r, 123, 30, f.comment);
  PutInt16(r, 183, f.minutes_today);
  PutText(r, 185, 6, f.expiration);
  return r;
}

// A NUL-filled text field, as some BBSes write USERS.SYS.
inline void PutNulText(std::string& record, size_t offset, size_t width, const std::string& text) {
  // Text that fills the whole width is stored without a closing NUL; "JR" in the 26-byte alias
  // field is followed by 24 of them.
  std::string field = text.substr(0, width);
  field.resize(width, '\0');
  record.replace(offset, width, field);
}

// These defaults differ from those of the other two records (JANE ROE, not JOHN DOE; security 30,
// not 20), so a value read back shows which file it came from.
struct UsersSysFields {
  int version = 1530;
  std::string name = "JANE ROE", city = "SHELBYVILLE", password = "HIDDEN";
  std::string data_phone = "555-0001", home_phone = "555-0002";
  int expert = 1;
  std::string protocol = "X";
  int security = 30, times_on = 7, page_length = 24, uploads = 3, downloads = 4;
  std::string comment = "From USERS.SYS";
  int minutes_today = 10;
  std::string alias_flag = "1", alias = "JR";
};

// `length` 258 or 285; a shorter one cuts the record where a BBS did.
inline std::string UsersSysRecord(const UsersSysFields& f, size_t length) {
  // Always built at full size, so that the fields can be put at their offsets before the cut.
  std::string r = PatternBytes(285);
  PutInt16(r, 0, f.version);
  PutNulText(r, 40, 26, f.name);
  PutNulText(r, 66, 25, f.city);
  PutNulText(r, 91, 13, f.password);
  PutNulText(r, 104, 14, f.data_phone);
  PutNulText(r, 118, 14, f.home_phone);
  r[140] = static_cast<char>(f.expert);
  PutText(r, 141, 1, f.protocol);
  PutInt16(r, 145, f.security);
  PutInt16(r, 147, f.times_on);
  r[149] = static_cast<char>(f.page_length);
  PutInt16(r, 150, f.uploads);
  PutInt16(r, 152, f.downloads);
  PutNulText(r, 158, 31, f.comment);
  PutInt16(r, 220, f.minutes_today);
  PutText(r, 258, 1, f.alias_flag);
  PutNulText(r, 259, 26, f.alias);
  // At 258 bytes just the alias flag (258) and the alias (259 to 284) fall away. A length above
  // 285 would add NULs.
  r.resize(length);
  return r;
}

// PCBOARD.DAT of 119 lines (or `lines`): line 29 names the user file, line
// 78 holds the sysop-next setting.
inline std::string PcboardDat(const std::string& users_file, const std::string& line78 = "0",
                              size_t lines = 119) {
  std::string text;
  // Lines count from 1, as in the layout. With fewer than 78 `lines` the setting is left out, and
  // with fewer than 29 the user file's name too.
  for (size_t n = 1; n <= lines; ++n) {
    std::string line = "line " + std::to_string(n);
    if (n == 29) line = users_file;
    if (n == 78) line = line78;
    text += line + "\r\n";
  }
  return text;
}

}  // namespace knowloft::testing
