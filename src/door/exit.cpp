#include "door/exit.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "display/clearing.h"
#include "display/display_text.h"
#include "display/error_banner.h"
#include "display/error_trap.h"
#include "display/pause.h"
#include "display/sysop_log.h"
#include "door/command_tail.h"
#include "door/send_stall.h"
#include "dropfiles/drop_file_writer.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "serial/com.h"

namespace knowloft {

namespace {

// Leading blanks that centre `plain` for a caller without ANSI: half of
// what is left of 80 columns, a half going to the even neighbour.
std::string CentringPad(std::string plain) {
  if (plain.size() > 78) plain.resize(78);
  long pad = std::lrint((80.0 - static_cast<double>(plain.size())) / 2.0);
  return std::string(static_cast<size_t>(pad), ' ');
}

// One goodbye line: centred by the output routine for an ANSI caller, by
// leading blanks worked out from `plain` otherwise.
void GoodbyeLine(Door& door, const std::string& text, const std::string& plain, int fg,
                 int newline) {
  if (door.caller.AnsiMode == kOn)
    DisplayText(door, text, {.fg = fg, .newline = newline, .centre = 1, .markup = 1});
  else
    DisplayText(door, CentringPad(plain) + text, {.fg = fg, .newline = newline, .markup = 1});
}

void SayGoodbye(Door& door) {
  const std::string& name = door.program.ProgramName;
  const std::string bbs = Trim(door.caller.BbsName);
  NewLines(door, 1);
  GoodbyeLine(door, "Thank you for using ^" + name + "^", "Thank YOU FOR USING " + name, 14, 1);
  NewLines(door, 1);
  GoodbyeLine(door, "Please wait while |" + bbs + "| reloads.",
              "PLEASE WAIT WHILE " + bbs + " RELOADS.", 11, 0);
  DisplayText(door, " ", {.fg = 15, .newline = 1});
}

void WriteBack(Door& door) {
  if (WriteDropFile(door)) return;
  LogForSysop(door, SystemLog::Level::kError,
              "the drop file " + FullPath(door.caller.DropFilePath) + " could not be written back");
  ShowErrorBanner(door, "Error writing System File!!");
  DelaySeconds(door, 4);
}

void LogPendingError(Door& door) {
  const DoorState& s = door.state;
  if (s.LastErrorCode == 0) return;
  AppendToFile(kErrorLogName,
               ErrorLogLine(door.platform.clock, s.LastErrorCode, " AT LINE ", s.LastErrorLine));
}

// First of all, before anything is sent that could stall or drop: what the
// caller earned is not lost however the call ends. Taken off the door before
// it runs, so that an exit inside it (a second carrier loss) cannot run it
// again. A player file that cannot be written must not keep the BBS's drop
// file from going back: the failure is logged and the exit goes on.
void SaveCallersProgress(Door& door) {
  std::function<void()> save = std::move(door.state.SaveCallersProgress);
  door.state.SaveCallersProgress = nullptr;
  if (!save) return;
  try {
    save();
  } catch (const RunTimeFailure& failure) {
    LogForSysop(door, SystemLog::Level::kError,
                "the caller's progress could not be saved (error " +
                    std::to_string(failure.code()) + " " + ErrorMessage(failure.code()) +
                    "): " + failure.what());
  }
}

void LeaveCall(Door& door, bool goodbye) {
  SaveCallersProgress(door);
  if (StartedLocal(door)) {
    // Nothing goes back to a BBS that did not start this call.
    door.platform.screen.Write("\r\nReturning you to DOS\r\n");
  } else {
    if (goodbye) SayGoodbye(door);
    WriteBack(door);
  }
  LogPendingError(door);
  if (door.caller.LocalMode == 0 && door.link.PortOpened) ComClose(door.link);
}

}  // namespace

void ExitDoor(Door& door, Goodbye goodbye) {
  // A carrier loss while the goodbye texts go out runs CarrierLost, whose
  // own ExitDoor writes the drop file and ends the program; the unwinding
  // ProgramEnd then skips the rest of this one, so nothing is written twice.
  try {
    LeaveCall(door, goodbye == Goodbye::kSay);
  } catch (const RunTimeFailure& failure) {
    door.platform.screen.ClearWindow();
    ErrorTrap(door, failure);
  }
  door.platform.console.Present(door.platform.screen);
  EndProgram(kExitCallRan);
}

void ArmCarrierLossEvent(Door& door) {
  EnableCarrierLossEvent(door.link, [&door] { CarrierLost(door); });
  door.link.SendStallEvent = [&door](bool stall_begins) { WatchStalledSend(door, stall_begins); };
}

void CarrierLost(Door& door) {
  // From here on the link is known dead: a send that fails again must not
  // raise the event a second time.
  door.link.InCarrierLoss = true;
  DisableCarrierLossEvent(door.link);
  SaveCallersProgress(door);
  if (door.caller.LocalDisplay == kOn) {
    ClearScreen(door);
    LocalScreen& screen = door.platform.screen;
    screen.MoveCursor(10, 20);
    screen.SetColor(12, 0);
    screen.Write("Carrier lost ...");
    screen.SetColor(11, 0);
    screen.Write(" Loading " + door.caller.BbsName + "\r\n");
  }
  ExitDoor(door, Goodbye::kSkip);
}

}  // namespace knowloft
