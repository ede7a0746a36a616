/*
 * Brings a call from a bare process to a door ready to play, either at the console or over the
 * caller's port. DoorStartup runs StartCall, whose steps fill the shared Door in a fixed order:
 * screen and clock state, the command tail, the call's data, then the port. Later steps read what
 * earlier ones stored, such as ConfigPath, DropFilePath and ComPort, so they cannot be swapped
 * freely. A step that cannot go on throws StartRefusal, which DoorStartup hands to RefuseStart,
 * while a RunTimeFailure goes to the error trap.
 */
#include "door/startup.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "display/clearing.h"
#include "display/display_text.h"
#include "display/error_banner.h"
#include "display/error_trap.h"
#include "display/pause.h"
#include "display/status_line.h"
#include "display/sysop_log.h"
#include "door/caller_endpoint.h"
#include "door/command_tail.h"
#include "door/door_config.h"
#include "door/drop_file_choice.h"
#include "door/exit.h"
#include "door/refusal.h"
#include "door/watch_offer.h"
#include "dropfiles/drop_lines.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/system_version.h"
#include "platform/text.h"
#include "serial/com.h"
#include "serial/endpoint_name.h"

namespace knowloft {

namespace {

void WriteLocalLines(Door& door, std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) {
    door.platform.screen.Write(line);
    door.platform.screen.Write("\r\n");
  }
}

// Runs before SetFrameworkState, so it writes straight to the local screen with literal line ends
// instead of relying on CrLf or the cursor fields.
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
  // Start-up counts as the first key: GetInput hands this value to CheckTime, so idle time has a
  // starting point before anybody types.
  door.state.LastKeyTime = SecondsOfDay(clock);
  door.caller.TimeAdjustment = 0;
  door.screen.CursorRow = 1;
  door.screen.CursorCol = 1;
}

[[noreturn]] void RefuseWithoutConfigPath() {
  throw StartRefusal{
      .message = "No Configuration file has been specified!",
      .reason = "no door configuration file was named on the command line",
      .file = {},
      .code = 0,
      .location = 0,
      .caller_reachable = true,
  };
}

// A game at the console with nobody able to see it would wait for keys for
// ever (output into a pipe or a file).
[[noreturn]] void RefuseLocalWithoutTerminal() {
  // With caller_reachable false, RefuseStart skips the caller's notice: a console game has no
  // remote end to tell.
  throw StartRefusal{
      .message = "A game at the console needs a terminal!",
      .reason =
          "LOCAL was given, but standard input and output are not a terminal: a game at "
          "the console is played on one (not through a pipe or into a file)",
      .file = {},
      .code = 0,
      .location = 0,
      .caller_reachable = false,
  };
}

// "A, B, C or D", in lines of at most `width` characters.
std::vector<std::string> ListedInLines(const std::vector<std::string_view>& names, size_t width) {
  // Starting with one empty line keeps back() valid; an empty list of names therefore yields one
  // empty line.
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < names.size(); ++i) {
    std::string item(names[i]);
    // With four names, items 0 and 1 get a comma, item 2 gets " or" and item 3 stays bare.
    if (i + 2 < names.size()) item += ",";
    if (i + 2 == names.size()) item += " or";
    // The 1 is the joining blank: at width 66, a line of 60 characters cannot take a 6-character
    // item (67). An item longer than the width still goes whole onto a line of its own.
    if (!lines.back().empty() && lines.back().size() + 1 + item.size() > width)
      lines.emplace_back();
    lines.back() += (lines.back().empty() ? "" : " ") + item;
  }
  return lines;
}

[[noreturn]] void RefuseUnknownDropFile(Door& door) {
  const std::vector<std::string_view> kinds = ReadableKindNames();
  // The list is built twice: at width 1000 for the log's reason, and at 66 for the screen message,
  // where each line follows a line break.
  std::string listed;
  for (const std::string& line : ListedInLines(kinds, 1000)) listed += line;
  std::string message = "Configuration error!  You must specify the path to one of the following:";
  for (const std::string& line : ListedInLines(kinds, 66)) message += "\r\n" + line;
  throw StartRefusal{
      .message = message,
      .reason = "the drop file " + FullPath(door.caller.DropFilePath) + " (from " +
                FullPath(door.state.ConfigPath) + ") is of no kind the door reads: " + listed,
      .file = door.caller.DropFilePath,
      .code = 0,
      .location = 0,
      .caller_reachable = true,
  };
}

void ReadChosenDropFile(Door& door) {
  DropFileReader read = DropFileReaderFor(door.caller.DropFilePath);
  // RefuseUnknownDropFile never returns, so the reader called below is not null.
  if (!read) RefuseUnknownDropFile(door);
  read(door);  // a refusal is DoorStartup's, as every other of start-up
}

void ShowStatusAndTakeCursor(Door& door) {
  ShowStatusLine(door);
  const LocalScreen& screen = door.platform.screen;
  // Replaces the provisional 1,1 with the real cursor, held to rows 1 to 23 and columns 1 to 80; a
  // cursor on row 25 is taken as 23.
  door.screen.CursorRow = static_cast<int16_t>(std::clamp(screen.cursor_row(), 1, 23));
  door.screen.CursorCol = static_cast<int16_t>(std::clamp(screen.cursor_col(), 1, 80));
}

// A port that does not answer means there is no caller to play with.
[[noreturn]] void RefuseCall(Door& door, std::string_view message) {
  // The screen gets the short message alone; the reason adds the port, its endpoint and the drop
  // file that named it, so the sysop can trace the setting.
  throw StartRefusal{
      .message = std::string(message),
      .reason =
          std::string(message) + " (port " + std::to_string(door.caller.ComPort) + ", " +
          EndpointTextFor(door.platform.env, door.caller.ComPort, door.caller.CallerEndpoint) +
          ", named by " + FullPath(door.caller.DropFilePath) + ")",
      .file = door.caller.DropFilePath,
      .code = 0,
      .location = 0,
      .caller_reachable = true,
  };
}

// Opens the caller's port; ends the call when the driver or the port does
// not answer. The caller arms the carrier-loss event once it knows the
// carrier is there.
void OpenCallerPort(Door& door) {
  CheckCallerEndpoint(door);
  DoorState& s = door.state;
  const int flow = kFlowXonXoff | kFlowRtsCts;
  // The two ways of opening report failure differently: the FOSSIL one by a status other than the
  // signature, the other by a link left without a Port.
  if (s.UseFossil == 1) {
    ComOpen(door.link, door.platform.ports, door.caller.ComPort, s.FossilStatus, 0, 0, 0, flow, 1);
    if (s.FossilStatus != kFossilSignature) RefuseCall(door, "Fossil driver not initialized!");
  } else {
    ComOpen(door.link, door.platform.ports, door.caller.ComPort, s.IrqNumber, 0, 0, 0, flow, 0);
    if (!door.link.Port) RefuseCall(door, "Serial port could not be opened!");
  }
}

}  // namespace

// Returns null when no known kind matches the path, so the result must be tested before it is
// called.
DropFileReader DropFileReaderFor(std::string_view path) {
  const DropFileKindInfo* kind = ChooseDropFile(path);
  return kind ? kind->read : nullptr;
}

namespace {

void StartCall(Door& door) {
  CheckDosVersion(door);
  SetFrameworkState(door);
  ReadCommandTail(door);
  if (StartedLocal(door)) {
    // Tested before the local values are set, because SetLocalCallValues turns the local display
    // on without asking whether a terminal exists.
    if (door.platform.console.headless()) RefuseLocalWithoutTerminal();
    SetLocalCallValues(door);
  } else {
    if (door.state.ConfigPath.empty()) RefuseWithoutConfigPath();
    // Must come before the drop file is read: DropFilePath comes from the configuration.
    ReadDoorConfiguration(door);
    ReadChosenDropFile(door);
    UseDropFileEndpoint(door);
  }
  SettleCall(door);
  ShowStatusAndTakeCursor(door);
  if (door.caller.LocalMode != 1) {
    OpenCallerPort(door);
    // Armed only once the port has opened, so a port that fails to answer ends as a refusal with
    // its reason and not as a lost carrier.
    ArmCarrierLossEvent(door);
    OfferToWatchers(door);
  }
}

}  // namespace

void DoorStartup(Door& door) {
  try {
    StartCall(door);
  } catch (const StartRefusal& refusal) {
    // Does not return, so after a refusal control never gets back to DoorStartup's caller.
    RefuseStart(door, refusal);
  } catch (const RunTimeFailure& failure) {
    door.platform.screen.ClearWindow();
    ErrorTrap(door, failure);
  }
}

// Stands in for the configuration and drop file that a console game does not read. LocalMode 1 is
// what makes StartCall leave the port alone and ReceiveFromCaller report no byte, so the ComPort
// set here is not opened.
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
  // Derived from the stored text rather than a second clock reading, so the two logon fields agree
  // even if the minute turns in between.
  c.LogonMinute = MinutesOf(c.LogonTime, kDoorConfigLocation);
  std::string date = DateText(clock);  // mm-dd-yyyy
  // Keeps month, day and the last two digits of the year: 03-07-1995 becomes 030795.
  c.LastCallDate = date.substr(0, 2) + date.substr(3, 2) + date.substr(8, 2);
  c.BaudRate = c.LockedBaudRate = "LOCAL";
  c.AnsiMode = c.ColorEnabled = kOn;
}

}  // namespace knowloft
