/*
 * Matches the end of a path against a table of kinds, each with the reader that fills the caller
 * record, and falls back on the sysop's description when no name fits. Once a reader has run,
 * SettleCall works out the fields that depend on what it left there.
 */
#include "door/drop_file_choice.h"

#include <string>

#include "door/call_names.h"
#include "door/door_config.h"
#include "dropfiles/call_info.h"
#include "dropfiles/caller_fields.h"
#include "dropfiles/chain_txt.h"
#include "dropfiles/described_drop_file.h"
#include "dropfiles/door32_sys.h"
#include "dropfiles/door_sys.h"
#include "dropfiles/dor_info.h"
#include "dropfiles/gt_user.h"
#include "dropfiles/pcboard_sys.h"
#include "dropfiles/sf_doors.h"
#include "dropfiles/tri_bbs.h"
#include "dropfiles/user_info.h"
#include "dropfiles/users_sys.h"
#include "platform/text.h"

namespace knowloft {

namespace {

// USERINFO.DAT comes with a DOOR.SYS in the same directory, read first.
void ReadDoorSysThenUserInfo(Door& door) {
  CallerRecord& c = door.caller;
  const std::string user_info = c.DropFilePath;
  // ReadDoorSys finds its file through DropFilePath, so the path points at DOOR.SYS for that one
  // read. It is put back before ReadUserInfo, and the exit then names USERINFO.DAT as the call's
  // drop file.
  c.DropFilePath = DoorSysBesideUserInfo(user_info);
  ReadDoorSys(door);
  c.DropFilePath = user_info;
  ReadUserInfo(door);
  // USERINFO.DAT's speed does not open a port where its DOOR.SYS names none
  // (COM0:): the call stays at the console.
  MakeLocalWithoutPort(c);
}

void ReadGtUserWithPortLines(Door& door) {
  ReadGtUserPortLines(door);
  ReadGtUser(door);
}

constexpr DropFileKindInfo kKinds[] = {
    {"PCBOARD.SYS", "PCBOARD.SYS", kPcboardSys, ReadPcboardSys, 0, kPcboardSysLocation},
    {"USERS.SYS", "USERS.SYS", kUsersSys, ReadUsersSys, 0, kUsersSysLocation},
    {"DOOR.SYS", "DOOR.SYS", kDoorSys, ReadDoorSys, 52, kDoorSysLocation},
    {"CALLINFO.BBS", "CALLINFO.BBS", kCallInfoBbs, ReadCallInfo, 36, kCallInfoLocation},
    {"DORINFO", "DORINFOx.DEF", kDorInfoDef, ReadDorInfo, 13, kDorInfoLocation},
    {"SFDOORS.DAT", "SFDOORS.DAT", kSfDoorsDat, ReadSfDoors, 33, kSfDoorsLocation},
    {"USERINFO.DAT", "USERINFO.DAT", kUserInfoDat, ReadDoorSysThenUserInfo, 19, kUserInfoLocation},
    {"GTUSER.BBS", "GTUSER.BBS", kGtUserBbs, ReadGtUserWithPortLines, 1, kGtUserLocation},
    {"TRIBBS.SYS", "TRIBBS.SYS", kTriBbsSys, ReadTriBbs, 18, kTriBbsLocation},
    {"DOOR32.SYS", "DOOR32.SYS", kDoor32Sys, ReadDoor32Sys, 11, kDoor32SysLocation},
    {"CHAIN.TXT", "CHAIN.TXT", kChainTxt, ReadChainTxt, 31, kChainTxtLocation},
};

// A file of none of the kinds that a description of the sysop's names.
constexpr DropFileKindInfo kDescribedKind = {
    "", "described drop file", kDescribedDropFile, ReadDescribedDropFile, 0, kDescribedLocation};

bool NameMatches(std::string_view path, std::string_view name) {
  if (name == "DORINFO") {
    // "DORINFO1.DEF" is exactly 12 characters, so the name may stand in the last 12 with any one
    // character after it. A shorter path is searched whole; without the test the unsigned
    // subtraction would wrap.
    std::string_view last = path.substr(path.size() > 12 ? path.size() - 12 : 0);
    return last.find(name) != std::string_view::npos;
  }
  return path.ends_with(name);
}

}  // namespace

std::vector<std::string_view> ReadableKindNames() {
  std::vector<std::string_view> names;
  for (const DropFileKindInfo& kind : kKinds)
    if (kind.read) names.push_back(kind.shown);
  return names;
}

const DropFileKindInfo* ChooseDropFile(std::string_view path) {
  const std::string upper = ToUpper(std::string(path));
  // The built-in names go first: a description is looked up only for a path that fits none of
  // them, and with the path's own letter case. The result points into static tables, so the caller
  // never frees it.
  for (const DropFileKindInfo& kind : kKinds)
    if (NameMatches(upper, kind.name)) return &kind;
  return DescriptionFor(path) ? &kDescribedKind : nullptr;
}

void SettleCall(Door& door) {
  CallerRecord& c = door.caller;
  size_t blank = c.UserName.find(' ');
  // Taken before SettleCallNames may put the alias into UserName: "Ann Lee" gives "Ann" even when
  // the player goes by "Fox". A one-word name leaves FirstName empty.
  if (c.FirstName.empty() && blank != std::string::npos) c.FirstName = c.UserName.substr(0, blank);
  c.LocalMode = c.BaudRate == "LOCAL" ? 1 : 0;
  SettleCallNames(door);
}

}  // namespace knowloft
