#include "dropfile/dropfile_check.h"

#include <optional>
#include <vector>

#include "display/error_trap.h"
#include "display/status_line.h"
#include "door/door_config.h"
#include "door/drop_file_choice.h"
#include "dropfile/caller_listing.h"
#include "dropfile/quiet_platform.h"
#include "dropfile/write_preview.h"
#include "dropfiles/door_sys.h"
#include "dropfiles/user_info.h"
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
  std::string reason;
};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string ErrorEnd(int code, int location, const std::string& detail) {
  std::string end = "the door would end with error " + std::to_string(code) + " (" +
                    ErrorMessage(code) + ") in Line " + std::to_string(location);
  return detail.empty() ? end : end + ": " + detail;
}

// The files the door makes sure of before reading (a missing one ends the
// call through the error trap).
void CheckFilesThere(const CallerRecord& c, const DropFileKindInfo& kind) {
  std::vector<std::pair<std::string, int>> needed;
  if (kind.kind == kUserInfoDat)
    needed.push_back({DoorSysBesideUserInfo(c.DropFilePath), kDoorSysLocation});
  if (kind.kind != kUsersSys) needed.push_back({c.DropFilePath, kind.location});
  for (const auto& [path, location] : needed)
    if (!FileExists(path))
      throw DoorWouldEnd{path +
                         " is missing or unreadable: \"Error reading System File!!\", then " +
                         ErrorEnd(kFileNotFound, location, "")};
}

// The text the door left on the sysop's screen, row by row.
std::string ScreenText(const LocalScreen& screen) {
  std::string text;
  for (int row = 1; row <= LocalScreen::kRows; ++row) {
    std::string line = Trim(screen.RowText(row));
    if (!line.empty()) text += (text.empty() ? "" : " / ") + line;
  }
  return text;
}

void ReadAsTheDoorDoes(Door& door, const DropFileKindInfo& kind) {
  try {
    kind.read(door);
  } catch (const RunTimeFailure& failure) {
    throw DoorWouldEnd{ErrorEnd(failure.code(), failure.location(), failure.what())};
  } catch (const ProgramEnd&) {
    std::string shown = ScreenText(door.platform.screen);
    throw DoorWouldEnd{shown.empty() ? "the door would end at once without a word: the "
                                       "connect-rate field of PCBOARD.SYS is blank, so "
                                       "PCBoard left no caller on the line"
                                     : "the door would end showing " + Quoted(shown)};
  }
}

std::string LineNotes(const CallerRecord& c, const DropFileKindInfo& kind) {
  std::string notes;
  if (kind.lines > 0) {
    size_t lines = ReadTextLines(c.DropFilePath).size();
    if (lines < static_cast<size_t>(kind.lines))
      notes += "- the file has " + std::to_string(lines) + " of the " + std::to_string(kind.lines) +
               " lines of its layout: the others read as empty\n";
  }
  for (const auto& [line, held] : c.SaturatedLines)
    notes += "- line " + std::to_string(line) + " " + Quoted(held.text) +
             " is more than its field holds: the door takes " + std::to_string(held.value) +
             " and writes the line back as read while it still holds that\n";
  return notes;
}

std::string PcboardNotes(const CallerRecord& c) {
  std::string notes;
  std::string sys =
      c.DropFileType == kUsersSys ? PcboardSysBesideUsersSys(c.DropFilePath) : c.DropFilePath;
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
    notes += "- there is no " + c.DropFilePath +
             ": its fields are empty, the caller is the one PCBOARD.SYS names, and none is "
             "made at exit\n";
  return notes;
}

std::string WhereTheCallerIs(Door& door) {
  const CallerRecord& c = door.caller;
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
  if (!name || (name->kind != EndpointKind::kDescriptor && name->kind != EndpointKind::kTelnet))
    return "";
  std::optional<std::string> fault = InheritedHandles::AtStart().FaultOf(name->fd);
  if (!fault) return "";
  return "- warning: the caller's line " + text + ": " + *fault +
         "; the door refuses a handle it is not handed open as a socket or a terminal\n";
}

std::string Report(Door& door, const DropFileKindInfo& kind, bool with_config) {
  CallerRecord& c = door.caller;
  std::string report = c.DropFilePath + ": " + std::string(kind.shown) + " (drop-file kind " +
                       std::to_string(kind.kind) + ")\n";
  CheckFilesThere(c, kind);
  ReadAsTheDoorDoes(door, kind);
  SettleCall(door);
  c.DoorStartMinute = MinuteOfDay(door.platform.clock);
  RecomputeTimeFigures(door);
  report += WhereTheCallerIs(door) + "\n";
  std::string notes = LineNotes(c, kind);
  if (kind.kind == kPcboardSys || kind.kind == kUsersSys) notes += PcboardNotes(c);
  notes += HandleNote(door);
  if (c.TimeLeftAtStart <= 0)
    notes += "- the caller has no time left: the door would end the call as soon as it starts\n";
  if (c.TimeLeftAtStart <= 0)
    notes += "- the caller has no time left: the door would end the call as soon as it starts\n";
  if (kind.kind == kGtUserBbs && !with_config)
    notes +=
        "- GTUSER.BBS takes the port and the node from lines 5 and 6 of the door "
        "configuration file: check with --config to see them\n";
  if (!notes.empty()) report += "\nWorth knowing:\n" + notes;
  report += "\nRead at start-up:\n" + ListCallerFields(c);
  try {
    report += "\nWritten back at exit, for a call that ends at once:\n" + PreviewWriteBack(door);
  } catch (const RunTimeFailure& failure) {
    throw DoorWouldEnd{"at exit, " + ErrorEnd(failure.code(), failure.location(), failure.what())};
  }
  return report;
}

DropFileCheck Check(Door& door, bool with_config) {
  const DropFileKindInfo* kind = ChooseDropFile(door.caller.DropFilePath);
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

}  // namespace

DropFileCheck CheckDropFilePath(const std::string& path, Environment& env) {
  QuietPlatform quiet(env);
  Door door(quiet.platform);
  door.caller.DropFilePath = ExpandDropPathTokens(ToUpper(Trim(path)), env);
  return Check(door, false);
}

DropFileCheck CheckDoorConfiguration(const std::string& config_path, Environment& env) {
  QuietPlatform quiet(env);
  Door door(quiet.platform);
  door.state.ConfigPath = config_path;
  try {
    ReadDoorConfiguration(door);
  } catch (const RunTimeFailure& failure) {
    return {
        config_path + ": " + ErrorEnd(failure.code(), failure.location(), failure.what()) + "\n",
        kCheckEnds};
  }
  return Check(door, true);
}

}  // namespace knowloft
