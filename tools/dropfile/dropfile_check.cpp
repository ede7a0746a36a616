/*
 * Takes a drop file through the door's own reading at start-up and a preview of its writing at
 * exit, and reports the outcome as text with a result code. Both entry points set up a Door on a
 * QuietPlatform, one from a path and one from a door configuration, and hand it to Check. Report
 * does the work in order: read, settle the times, gather notes, list the fields, preview the
 * write-back. Whatever would end the door is turned into a DoorWouldEnd, which Checked catches and
 * reports in place of the full text.
 */
#include "dropfile/dropfile_check.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "display/error_trap.h"
#include "display/status_line.h"
#include "door/door_config.h"
#include "door/drop_file_choice.h"
#include "dropfile/caller_listing.h"
#include "dropfile/quiet_platform.h"
#include "dropfile/write_preview.h"
#include "dropfiles/described_drop_file.h"
#include "dropfiles/users_sys.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/inherited_handles.h"
#include "platform/text.h"
#include "serial/endpoint_name.h"

namespace knowloft {

namespace {

// A check that has found how the door would end.
struct DoorWouldEnd {
  // A whole sentence for the report; Checked adds only the heading and the line end.
  std::string reason;
};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Gives "the door would end with error N (text) in Line L", followed by a colon and the detail if
// there is one.
std::string ErrorEnd(int code, int location, const std::string& detail) {
  std::string end = "the door would end with error " + std::to_string(code) + " (" +
                    ErrorMessage(code) + ") in Line " + std::to_string(location);
  return detail.empty() ? end : end + ": " + detail;
}

// How the door ends on a start it refuses: what the sysop's screen shows,
// the error and the reason it logs.
std::string RefusalEnd(const StartRefusal& refusal) {
  std::string end = "the door would refuse the start with " + Quoted(refusal.message);
  // A code of 0 means that the refusal has no error number, so the bracket with code and line is
  // left out.
  if (refusal.code != 0)
    end += " (error " + std::to_string(refusal.code) + ", " + ErrorMessage(refusal.code) +
           ", in Line " + std::to_string(refusal.location) + ")";
  return end + ": " + refusal.reason;
}

// Both steps stand in one try because either may stop the start. A refusal has a message for the
// screen and a run-time failure has just a code and a place, so each gets its own wording. Other
// exceptions pass through.
void ReadAsTheDoorDoes(Door& door, const DropFileKindInfo& kind) {
  try {
    kind.read(door);
    SettleCall(door);
  } catch (const StartRefusal& refusal) {
    throw DoorWouldEnd{RefusalEnd(refusal)};
  } catch (const RunTimeFailure& failure) {
    throw DoorWouldEnd{ErrorEnd(failure.code(), failure.location(), failure.what())};
  }
}

std::string LineNotes(const CallerRecord& c, const DropFileKindInfo& kind) {
  std::string notes;
  // Kinds with 0 lines have no fixed layout to measure against, so the three notes on length and
  // file end are skipped. The notes on values too large for their field, below, are made for any
  // kind.
  if (kind.lines > 0) {
    if (c.DropFileLinesRead < kind.lines)
      notes += "- the file has " + std::to_string(c.DropFileLinesRead) + " of the " +
               std::to_string(kind.lines) + " lines of its layout: the others read as empty\n";
    if (!c.DropFileLinesAfter.empty())
      notes += "- the file goes on after the " + std::to_string(kind.lines) +
               " lines of its layout (" + std::to_string(c.DropFileLinesAfter.size()) +
               " more): the door does not read them, and they go back as they are\n";
    if (c.DropFileEndedByCtrlZ)
      notes +=
          "- a DOS end-of-file byte (Ctrl-Z) ends the file: the door reads up to it, "
          "and it goes back after the lines\n";
  }
  for (const auto& [line, held] : c.SaturatedLines)
    notes += "- line " + std::to_string(line) + " " + Quoted(held.text) +
             " is more than its field holds: the door takes " + std::to_string(held.value) +
             " and writes the line back as read while it still holds that\n";
  return notes;
}

std::string PcboardNotes(const CallerRecord& c) {
  std::string notes;
  // A call through USERS.SYS has its PCBOARD.SYS beside it, and that is the file to measure;
  // otherwise the drop file is PCBOARD.SYS itself.
  std::string sys =
      c.DropFileType == kUsersSys ? PcboardSysBesideUsersSys(c.DropFilePath) : c.DropFilePath;
  // When no size can be had it counts as 0 and gives the note for a short file. The record is 128
  // bytes: 100 bytes give "100 of the 128", 200 give 72 bytes after the record, and exactly 128
  // give neither note.
  uint64_t size = FileSize(sys).value_or(0);
  if (size < 128)
    notes += "- " + sys + " has " + std::to_string(size) +
             " of the 128 bytes of its record: the missing fields read empty, and the record "
             "is written back whole\n";
  if (size > 128)
    notes += "- " + sys + " has " + std::to_string(size - 128) +
             " bytes after its record: they stay as they are\n";
  if (c.UserFileRecord.empty())
    notes += "- the caller's record " + std::to_string(c.UserRecordNumber) +
             " is beyond the end of the user file " + c.UsersFilePath +
             ": its fields are empty, and nothing is written to that file\n";
  if (c.DropFileType == kUsersSys && c.UsersSysRecord.empty())
    notes += "- there is no whole USERS.SYS record in " + c.DropFilePath +
             ": its fields are empty, the caller is the one PCBOARD.SYS names, the user "
             "file's fields it would give stay as they are, and it is not written at exit\n";
  return notes;
}

std::string WhereTheCallerIs(Door& door) {
  const CallerRecord& c = door.caller;
  // Tested before the port is looked at, since a console call opens none.
  if (c.LocalMode == 1) return "a call at the console: no port is opened";
  return "the caller on port " + std::to_string(c.ComPort) + ", endpoint " +
         EndpointTextFor(door.platform.env, c.ComPort, c.CallerEndpoint);
}

// A handle the drop file names that is not open here, where the check runs
// in the BBS's place: the door would refuse the call.
std::string HandleNote(Door& door) {
  const CallerRecord& c = door.caller;
  if (c.LocalMode == 1) return "";
  const std::string text = EndpointTextFor(door.platform.env, c.ComPort, c.CallerEndpoint);
  std::optional<EndpointName> name = ParseEndpointName(text);
  // Only descriptor and telnet endpoints have a handle number to test. A text that does not parse
  // or names another kind gives no note.
  if (!name || (name->kind != EndpointKind::kDescriptor && name->kind != EndpointKind::kTelnet))
    return "";
  std::optional<std::string> fault = InheritedHandles::AtStart().FaultOf(name->fd);
  if (!fault) return "";
  return "- warning: the caller's line " + text + ": " + *fault +
         "; the door refuses a handle it is not handed open as a socket or a terminal\n";
}

std::string Report(Door& door, const DropFileKindInfo& kind, bool with_config) {
  CallerRecord& c = door.caller;
  // This heading is lost if a step below throws, which is why Checked builds the same one again
  // for a call that would end.
  std::string report = c.DropFilePath + ": " + std::string(kind.shown) + " (drop-file kind " +
                       std::to_string(kind.kind) + ")\n";
  // Fills the caller record that everything below reads, so it has to come first. The start minute
  // is then set before the time figures are worked out, and both before the notes and the listing
  // use the record.
  ReadAsTheDoorDoes(door, kind);
  c.DoorStartMinute = MinuteOfDay(door.platform.clock);
  RecomputeTimeFigures(door);
  report += WhereTheCallerIs(door) + "\n";
  std::string notes = LineNotes(c, kind);
  if (kind.kind == kPcboardSys || kind.kind == kUsersSys) notes += PcboardNotes(c);
  notes += HandleNote(door);
  if (kind.kind == kDescribedDropFile)
    notes += "- read line by line as " + DescriptionFor(c.DropFilePath).value_or("") +
             " in the game directory describes it\n";
  if (c.TimeLeftAtStart <= 0)
    notes += "- the caller has no time left: the door would end the call as soon as it starts\n";
  // Without the configuration file the port and the node for this kind are not known, so the
  // report says how to see them. With it they have been read already and the note would mislead.
  if (kind.kind == kGtUserBbs && !with_config)
    notes +=
        "- GTUSER.BBS takes the port and the node from lines 5 and 6 of the door "
        "configuration file: check with --config to see them\n";
  if (!notes.empty()) report += "\nWorth knowing:\n" + notes;
  // Listed before the preview, which works on the same door, so the fields show as they stood
  // after start-up.
  report += "\nRead at start-up:\n" + ListCallerFields(c);
  try {
    report += "\nWritten back at exit, for a call that ends at once:\n" + PreviewWriteBack(door);
  } catch (const RunTimeFailure& failure) {
    // A failure at exit drops the report gathered so far: the sysop gets the heading and the
    // reason, and the result is kCheckEnds.
    throw DoorWouldEnd{"at exit, " + ErrorEnd(failure.code(), failure.location(), failure.what())};
  }
  return report;
}

// The report as the sysop's terminal may show it: a drop file's control
// bytes (a name's escape sequences, Synchronet's NUL-filled fields) as
// <XX> and never acted on.
std::string SafeForTerminal(const std::string& report) {
  std::string safe;
  safe.reserve(report.size());
  // Read as unsigned char so that bytes from 0x80 up do not turn negative and pass for control
  // bytes; they go through unchanged. The newline is kept because it parts the report's own lines,
  // while CR and tab are spelled out.
  for (unsigned char ch : report) {
    if ((ch < 0x20 && ch != '\n') || ch == 0x7f) {
      // Room for "<", two hex digits, ">" and the closing NUL: ESC, 0x1B, becomes "<1B>".
      char hex[5];
      std::snprintf(hex, sizeof hex, "<%02X>", ch);
      safe += hex;
    } else {
      safe += static_cast<char>(ch);
    }
  }
  return safe;
}

DropFileCheck Checked(Door& door, bool with_config) {
  const DropFileKindInfo* kind = ChooseDropFile(door.caller.DropFilePath);
  // The kind is chosen by the end of the file's name; a name that fits none gives null, and
  // nothing is read.
  if (!kind)
    return {door.caller.DropFilePath +
                ": no drop file the door reads (its name must end in one of the kinds'); the door "
                "would refuse it with \"Configuration error!\"\n",
            kCheckEnds};
  try {
    return {Report(door, *kind, with_config), kCheckPlays};
  } catch (const DoorWouldEnd& end) {
    return {door.caller.DropFilePath + ": " + std::string(kind->shown) + " (drop-file kind " +
                std::to_string(kind->kind) + ")\n" + end.reason + "\n",
            kCheckEnds};
  }
}

DropFileCheck Check(Door& door, bool with_config) {
  DropFileCheck check = Checked(door, with_config);
  // Done once on the finished text, so a path, a field or an error detail is covered alike,
  // whether the call plays or ends.
  check.report = SafeForTerminal(check.report);
  return check;
}

}  // namespace

DropFileCheck CheckDropFilePath(const std::string& path, Environment& env) {
  // Declared before the door, which works on its platform: locals are destroyed in reverse order,
  // so the platform outlives the door.
  QuietPlatform quiet(env);
  Door door(quiet.platform);
  // Blanks are trimmed before the tokens in the path are expanded, so blanks that an expansion
  // brings in would stay.
  door.caller.DropFilePath = ExpandDropPathTokens(Trim(path), env);
  return Check(door, false);
}

DropFileCheck CheckDoorConfiguration(const std::string& config_path, Environment& env) {
  QuietPlatform quiet(env);
  Door door(quiet.platform);
  // Has to be set before ReadDoorConfiguration, which takes no path of its own. The drop file's
  // path that Check goes on with is then the one in the door's record.
  door.state.ConfigPath = config_path;
  try {
    ReadDoorConfiguration(door);
  } catch (const RunTimeFailure& failure) {
    // Returns before Check is reached, so this text needs its own pass through SafeForTerminal.
    return {SafeForTerminal(config_path + ": " +
                            ErrorEnd(failure.code(), failure.location(), failure.what()) + "\n"),
            kCheckEnds};
  }
  return Check(door, true);
}

}  // namespace knowloft
