/*
 * Finds and reads PCBOARD.DAT for the user file's path and the sysop-next flag. The drop file's
 * kind, path and flag must already be in the caller record.
 */
#include "dropfiles/pcboard_dat.h"

#include <string>
#include <vector>

#include "dropfiles/number_lines.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"

namespace knowloft {

namespace {

constexpr size_t kLinesRead = 119;

std::string PcbDatBesideDropFile(const CallerRecord& c) {
  if (c.DropFileType == kUsersSys) {
    const std::string& path = c.DropFilePath;
    // Cuts the nine characters of "USERS.SYS" and leaves the directory; the other kind only swaps
    // its last three, "SYS" for "DAT".
    return path.substr(0, path.size() >= 9 ? path.size() - 9 : 0) + "PCBOARD.DAT";
  }
  std::string path = Trim(c.DropFilePath);
  return path.substr(0, path.size() >= 3 ? path.size() - 3 : 0) + "DAT";
}

}  // namespace

void ReadPcboardDat(Door& door, int location) {
  CallerRecord& c = door.caller;
  c.PcbDatPath = door.platform.env.GetOr("PCBDAT");
  if (c.PcbDatPath.empty()) c.PcbDatPath = PcbDatBesideDropFile(c);
  std::vector<std::string> lines = ReadTextLines(c.PcbDatPath, location);
  // Must precede the indexing below, since operator[] does not check its range.
  if (lines.size() < kLinesRead)
    ThrowFailure(kInputPastEnd, location, c.PcbDatPath + ": fewer than 119 lines");
  c.UsersFilePath = lines[28];
  bool next_blank = c.SysopNextFlag.empty() || c.SysopNextFlag == " ";
  static const std::string kSysopNext = "X";
  if (next_blank && SaturatedInt16(lines[77]) == -1) c.SysopNextFlag = kSysopNext;
}

}  // namespace knowloft
