#include "door/startup.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "display/clearing.h"
#include "display/display_text.h"
#include "display/error_banner.h"
#include "display/error_trap.h"
#include "display/pause.h"
#include "display/status_line.h"
#include "door/caller_endpoint.h"
#include "door/command_tail.h"
#include "door/door_config.h"
#include "door/exit.h"
#include "dropfiles/call_info.h"
#include "dropfiles/door32_sys.h"
#include "dropfiles/door_sys.h"
#include "dropfiles/dor_info.h"
#include "dropfiles/drop_lines.h"
#include "dropfiles/gt_user.h"
#include "dropfiles/pcboard_sys.h"
#include "dropfiles/sf_doors.h"
#include "dropfiles/tri_bbs.h"
#include "dropfiles/user_info.h"
#include "dropfiles/users_sys.h"
#include "platform/failure.h"
#include "platform/system_version.h"
#include "serial/com.h"

namespace knowloft {

namespace {

// USERINFO.DAT comes with a DOOR.SYS in the same directory, read first.
void ReadDoorSysThenUserInfo(Door& door) {
  CallerRecord& c = door.caller;
  const std::string user_info = c.DropFilePath;
  c.DropFilePath = DoorSysBesideUserInfo(user_info);
  ReadDoorSys(door);
  c.DropFilePath = user_info;
  ReadUserInfo(door);
}

void ReadGtUserWithPortLines(Door& door) {
  ReadGtUserPortLines(door);
  ReadGtUser(door);
}

// The drop-file kinds in the order their names are tested.
struct DropFileChoice {
  std::string_view name;
  DropFileReader read;
};
constexpr DropFileChoice kDropFileChoices[] = {
    {"PCBOARD.SYS", ReadPcboardSys},
    {"USERS.SYS", ReadUsersSys},
    {"DOOR.SYS", ReadDoorSys},
    {"CALLINFO.BBS", ReadCallInfo},
    {"DORINFO", ReadDorInfo},
    {"SFDOORS.DAT", ReadSfDoors},
    {"USERINFO.DAT", ReadDoorSysThenUserInfo},
    {"GTUSER.BBS", ReadGtUserWithPortLines},
    {"TRIBBS.SYS", ReadTriBbs},
    {"DOOR32.SYS", ReadDoor32Sys},
};

void WriteLocalLines(Door& door, std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) {
    door.platform.screen.Write(line);
    door.platform.screen.Write("\r\n");
  }
}

void CheckDosVersion(Door& door) {
  int major = 0, minor = 0;
  DosVersion(major, minor);
  if (major >= 3) return;
  LocalScreen& screen = door.platform.screen;
  screen.Beep();
  screen.ClearWindow();
  WriteLocalLines(door, {"", "This program requires the use of DOS 3.x and above!!"});
  screen.Beep();
  DelaySeconds(door, 3);
  ExitDoor(door, Goodbye::kSkip);
}

void SetFrameworkState(Door& door) {
  Clock& clock = door.platform.clock;
  door.screen.CrLf = "\r\n";
  door.screen.EscChar = "\x1b";
  door.caller.DoorStartMinute = MinuteOfDay(clock);
  door.state.LastKeyTime = SecondsOfDay(clock);
  door.caller.TimeAdjustment = 0;
  door.screen.CursorRow = 1;
  door.screen.CursorCol = 1;
}

[[noreturn]] void RefuseWithoutConfigPath(Door& door) {
  ShowErrorBanner(door, "No Configuration file has been specified!");
  DelaySeconds(door, 3);
  throw ProgramEnd{0};
}

[[noreturn]] void RefuseUnknownDropFile(Door& door) {
  door.platform.screen.Beep();
  WriteLocalLines(door,
                  {"", "Configuration error!  You must specify the path to one of the following:",
                   "USERS.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS, USERINFO.DAT,",
                   "DORINFOx.DEF, SFDOORS.DAT, GTUSER.BBS or TRIBBS.SYS"});
  DelaySeconds(door, 3);
  throw ProgramEnd{0};
}

bool NameMatches(std::string_view path, std::string_view name) {
  if (name == "DORINFO") {
    std::string_view last = path.substr(path.size() > 12 ? path.size() - 12 : 0);
    return last.find(name) != std::string_view::npos;
  }
  return path.ends_with(name);
}

void ReadChosenDropFile(Door& door) {
  DropFileReader read = DropFileReaderFor(door.caller.DropFilePath);
  if (!read) RefuseUnknownDropFile(door);
  read(door);
}

void SettleCall(Door& door) {
  CallerRecord& c = door.caller;
  size_t blank = c.UserName.find(' ');
  if (c.FirstName.empty() && blank != std::string::npos) c.FirstName = c.UserName.substr(0, blank);
  c.LocalMode = c.BaudRate == "LOCAL" ? 1 : 0;
}

void ShowStatusAndTakeCursor(Door& door) {
  ShowStatusLine(door);
  const LocalScreen& screen = door.platform.screen;
  door.screen.CursorRow = static_cast<int16_t>(std::clamp(screen.cursor_row(), 1, 23));
  door.screen.CursorCol = static_cast<int16_t>(std::clamp(screen.cursor_col(), 1, 80));
}

// A port that does not answer means there is no caller to play with.
[[noreturn]] void RefuseCall(Door& door, std::string_view message) {
  ClearScreen(door);
  DisplayText(door, message,
              {.fg = 12, .blink = 1, .row = 10, .col = 1, .newline = 1, .centre = 1});
  DelaySeconds(door, 5);
  ExitDoor(door, Goodbye::kSay);
}

}  // namespace

DropFileReader DropFileReaderFor(std::string_view path) {
  for (const DropFileChoice& choice : kDropFileChoices)
    if (NameMatches(path, choice.name)) return choice.read;
  return nullptr;
}

void OpenCallerPort(Door& door) {
  DoorState& s = door.state;
  const int flow = kFlowXonXoff | kFlowRtsCts;
  if (s.UseFossil == 1) {
    ComOpen(door.link, door.platform.ports, door.caller.ComPort, s.FossilStatus, 0, 0, 0, flow, 1);
    if (s.FossilStatus != kFossilSignature) RefuseCall(door, "Fossil driver not initialized!");
  } else {
    ComOpen(door.link, door.platform.ports, door.caller.ComPort, s.IrqNumber, 0, 0, 0, flow, 0);
    if (!door.link.Port) RefuseCall(door, "Serial port could not be opened!");
  }
}

namespace {

void StartCall(Door& door) {
  CheckDosVersion(door);
  SetFrameworkState(door);
  ReadCommandTail(door);
  if (StartedLocal(door)) {
    SetLocalCallValues(door);
  } else {
    if (door.state.ConfigPath.empty()) RefuseWithoutConfigPath(door);
    ReadDoorConfiguration(door);
    ReadChosenDropFile(door);
    UseDropFileEndpoint(door);
  }
  SettleCall(door);
  ShowStatusAndTakeCursor(door);
  if (door.caller.LocalMode != 1) {
    OpenCallerPort(door);
    ArmCarrierLossEvent(door);
  }
}

}  // namespace

void DoorStartup(Door& door) {
  try {
    StartCall(door);
  } catch (const RunTimeFailure& failure) {
    door.platform.screen.ClearWindow();
    ErrorTrap(door, failure);
  }
}

void SetLocalCallValues(Door& door) {
  CallerRecord& c = door.caller;
  Clock& clock = door.platform.clock;
  c.UserName = c.FirstName = "SysOp";
  c.TimeLeftAtStart = 999;
  c.TimesOn = 1;
  c.BbsName = "Local";
  c.ComPort = 1;
  c.LocalMode = 1;
  c.NodeNumber = 1;
  c.LocalDisplay = kOn;
  c.LogonTime = HoursAndMinutesText(clock);
  c.LogonMinute = MinutesOf(c.LogonTime, kDoorConfigLocation);
  std::string date = DateText(clock);  // mm-dd-yyyy
  c.LastCallDate = date.substr(0, 2) + date.substr(3, 2) + date.substr(8, 2);
  c.BaudRate = c.LockedBaudRate = "LOCAL";
  c.AnsiMode = c.ColorEnabled = kOn;
}

void DetectAnsi(Door& door) {
  if (door.caller.LocalMode == 1) {
    door.caller.AnsiMode = kOn;
    return;
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    ComPurgeInput(door.link);
    ComSendString(door.link, door.screen.EscChar + "[6n");
    DelaySeconds(door, 2);
    while (ComCharReady(door.link)) {
      if (ComReadChar(door.link) != '[') continue;
      door.caller.AnsiMode = kOn;
      ComPurgeInput(door.link);
      return;
    }
  }
}

}  // namespace knowloft
