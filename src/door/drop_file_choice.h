// Which drop-file kind the door takes a file for: the end of DropFilePath
// names it, tested in a fixed order. Each kind comes with the reader that
// fills the caller record from it, and with what start-up settles after.
#pragma once

#include <string_view>
#include <vector>

#include "core/door.h"

namespace knowloft {

struct DropFileKindInfo {
  std::string_view name;   // what the end of the path is tested for
  std::string_view shown;  // the kind as sysops know it ("DORINFOx.DEF")
  int16_t kind;            // DropFileType
  void (*read)(Door& door);
  int lines;     // lines of a text kind's layout; 0 for the record files
  int location;  // where a missing drop file is reported
};

// The kind `path` names, in any letter case; null for none.
const DropFileKindInfo* ChooseDropFile(std::string_view path);
// Every kind the door reads, as sysops know them, in the order tried.
std::vector<std::string_view> ReadableKindNames();

// What start-up settles after the reader: FirstName from a UserName with a
// blank when the file gave none, LocalMode 1 exactly when BaudRate is
// "LOCAL", then the caller's and the BBS's names (door/call_names.h).
void SettleCall(Door& door);

}  // namespace knowloft
