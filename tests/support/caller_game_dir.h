// A game directory laid out for a call of the real binary, as a sysop and
// a BBS leave it: the built game files, a bulletins folder, the caller's
// DOOR.SYS and the door.cfg that names it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/door_process.h"
#include "support/test_platform.h"

namespace knowloft::testing {

// A caller on COM1 at `node` with 45 minutes left.
inline std::vector<std::string> Com1DoorSysLines(int node = 2) {
  return {"COM1:",     "38400",     "8",           std::to_string(node),
          "38400",     "Y",         "N",           "Y",
          "N",         "JOHN DOE",  "SPRINGFIELD", "555-1234",
          "555-5678",  "SECRET",    "20",          "5",
          "12/31/94",  "0",         "45",          "GR",
          "24",        "N",         "1,2,3",       "1",
          "01/01/99",  "17",        "Z",           "3",
          "4",         "100",       "200",         "01/01/70",
          "C:\\BBS\\", "C:\\BBS\\", "Sam Sysop",   "Johnny",
          "00:05",     "Y",         "N",           "Y",
          "7",         "0",         "12/30/94",    "",
          "00:00",     "0",         "0",           "0",
          "0",         "A comment", "0",           "0"};
}

// door.cfg names DOOR.SYS, which holds Com1DoorSysLines().
inline void PutCallersGameDir(const TempGameDir& dir) {
  PutGameFiles(KNOWLOFT_DATA_DIR, dir.path());
  std::filesystem::create_directory(dir.path() + "/bulletins");
  dir.Put("DOOR.SYS", JoinCrLf(Com1DoorSysLines()));
  dir.Put("door.cfg", dir.path() + "/DOOR.SYS\r\nTest BBS\r\nSam\r\nSysop\r\n");
}

}  // namespace knowloft::testing
