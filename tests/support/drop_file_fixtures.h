// The line drop files as the BBSes that write them leave them for a door,
// one function a kind (DOOR.SYS: support/door_sys_fixture.h, the PCBoard
// files: support/pcboard_fixture.h). Shared by the drop-file, start-up and
// end-to-end tests.
#pragma once

#include <string>
#include <vector>

namespace knowloft::testing {

// A USERINFO.DAT as a BBS leaves it: 19 lines, line 17 an "unlimited"
// counter.
inline std::vector<std::string> UserInfoLines() {
  return {"JOHN DOE", "14400", "ANSI",       "N",       "Y",       "13:45:10", "0",
          "60",       "CBV",   "10",         "11",      "MAIN",    "13",       "NONE",
          "JD",       "X",     "4294967295", "1048576", "03-10-94"};
}

// A CALLINFO.BBS of a remote caller on COM2 as Wildcat! leaves it.
inline std::vector<std::string> CallInfoLines() {
  return {"JOHN DOE",
          "3",
          "SPRINGFIELD, IL",
          "110",
          "60",
          "COLOR",
          "SECRET",
          "17",
          "5",
          "13:40",
          "13:45 03/14/94",
          "A",
          "0",
          "4294967295",
          "100",
          "200",
          "217-555-1212",
          "03/10/94 10:00",
          "N",
          "Z",
          "03-01-94",
          "42",
          "23",
          "1,2,3",
          "5",
          "12",
          "8N1",
          "REMOTE",
          "COM2",
          "01-20-70",
          "38400",
          "X",
          "MNP/V42BIS",
          "Y",
          "3",
          "Z"};
}

// DORINFO3.DEF as a BBS that upper-cases the caller's name and city
// leaves it: 13 lines.
inline std::vector<std::string> DorInfoLines() {
  return {"Test BBS", "SAM", "SYSOP", "COM2", "38400 BAUD,N,8,1", "0", "JOHN", "DOE", "SPRINGFIELD",
          "1",        "110", "60",    "1"};
}

// SFDOORS.DAT as a BBS leaves it: line 15 the logon in seconds after
// midnight (13:45:10), line 16 a time in minutes, line 25 "unlimited".
inline std::vector<std::string> SfDoorsLines() {
  return {"17",
          "JOHN DOE",
          "SECRET",
          "JOHN",
          "14400",
          "2",
          "60",
          "1024",
          "C:\\SF\\",
          "TRUE",
          "110",
          "5",
          "12",
          "0",
          "49510",
          "90",
          "X",
          "Y",
          "Z",
          "W",
          "TRUE",
          "V",
          "U",
          "3",
          "4294967295",
          "0",
          "0",
          "0",
          "0",
          "0",
          "217-555-1212",
          "SPRINGFIELD"};
}

// TRIBBS.SYS as TriBBS leaves it: 18 lines, whose blanks are kept.
inline std::vector<std::string> TriBbsLines() {
  return {"17",
          "JOHN DOE",
          "SECRET",
          "110",
          "N",
          "Y",
          "60",
          "217-555-1212",
          "SPRINGFIELD, IL",
          "01/20/70",
          "3",
          "2",
          "14400",
          "38400",
          "  kept with blanks ",
          "Y",
          "Test BBS",
          "Sam Q. Sysop"};
}

// DOOR32.SYS as a BBS package of today leaves it for a telnet caller.
inline std::vector<std::string> Door32Lines() {
  return {"2",  "5", "115200", "Mystic BBS 1.12 A47", "17", "John Doe", "ZAPHOD", "110",
          "60", "1", "3"};
}

// CHAIN.TXT as WWIV writes it for a caller on COM2 at 38400: user number,
// handle, real name, call sign, age, sex, gold, last call, columns, rows,
// security, co-sysop, sysop, ANSI, remote, seconds left (with a fraction),
// text and data directories, two log files, speed, port, the BBS's and the
// sysop's names, the logon in seconds after midnight, seconds on so far,
// uploads and downloads in K and files, the line settings.
inline std::vector<std::string> ChainLines() {
  return {"27",
          "ZAPHOD",
          "John Doe",
          "",
          "31",
          "M",
          "100.00",
          "03/14/94",
          "80",
          "25",
          "110",
          "0",
          "0",
          "1",
          "1",
          "2725.50",
          "C:\\WWIV\\GFILES\\",
          "C:\\WWIV\\DATA\\",
          "940315.LOG",
          "BBS.LOG",
          "38400",
          "2",
          "Heart of Gold BBS",
          "Ford Prefect",
          "52200",
          "0",
          "1079",
          "19",
          "2",
          "2",
          "8N1"};
}

// The line's fields lie between its blanks: security character and user
// number, first and last name, a field the door skips, the speeds, the
// graphics, the last call, the time left and its limit, and the logon time
// as the last five characters.
inline constexpr const char* kGtUserLine = "A17 JOHN DOE x 2400,14400 ANSI 03-14-94 60 90 13:45";

}  // namespace knowloft::testing
