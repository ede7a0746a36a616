/*
 * Reads a drop file whose layout is laid down in a ".drop" text file in the current directory.
 * DescriptionFor finds the description that fits the path, ParseDescription turns it into a list
 * with one field per drop-file line, and ReadField stores each line in the caller record. The two
 * Settle functions must run after the last line, because names, port and speed may stand in any
 * order. A chosen description that cannot be used ends the start with a StartRefusal that gives
 * its path and the reason.
 */
#include "dropfiles/described_drop_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "dropfiles/caller_fields.h"
#include "dropfiles/drop_lines.h"
#include "dropfiles/line_table.h"
#include "dropfiles/number_lines.h"
#include "platform/error_locations.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"

namespace knowloft {

namespace {

// A description is a few dozen lines; anything much larger is no description.
constexpr uint64_t kMaxDescriptionBytes = 16 * 1024;

// What one drop-file line holds. kIgnore takes up a place like the others, so the fields after it
// keep their line numbers.
enum class Field {
  kName,
  kFirstName,
  kLastName,
  kAlias,
  kMinutes,
  kSeconds,
  kHoursMinutes,
  kAnsi,
  kNode,
  kPort,
  kSpeed,
  kIgnore
};

struct FieldName {
  std::string_view word;
  Field field;
};
constexpr FieldName kFieldNames[] = {
    {"name", Field::kName},          {"first-name", Field::kFirstName},
    {"last-name", Field::kLastName}, {"alias", Field::kAlias},
    {"minutes", Field::kMinutes},    {"seconds", Field::kSeconds},
    {"hh:mm", Field::kHoursMinutes}, {"ansi", Field::kAnsi},
    {"node", Field::kNode},          {"port", Field::kPort},
    {"speed", Field::kSpeed},        {"ignore", Field::kIgnore},
};

struct Description {
  std::string file;           // the drop file's name it is for
  std::vector<Field> fields;  // one per drop-file line
};

// Blank lines and # comments do not count as drop-file lines; a line to be skipped in the drop
// file has to be described as "ignore".
bool Meaningful(const std::string& line) {
  const std::string text = Trim(line);
  return !text.empty() && text.front() != '#';
}

// The name after "file", when `line` is the description's first line.
std::optional<std::string> FileLine(const std::string& line) {
  const std::string text = Trim(line);
  if (ToLower(text.substr(0, 5)) != "file ") return std::nullopt;
  std::string name = Trim(text.substr(5));
  if (name.empty()) return std::nullopt;
  return name;
}

// Turns a failed read into an empty result, because the callers differ: DescriptionFor passes over
// such a file, while ParseDescription refuses the start.
std::optional<std::vector<std::string>> DescriptionLines(const std::string& path) {
  try {
    return ReadTextLines(path, kDescribedLocation, kMaxDescriptionBytes);
  } catch (const RunTimeFailure&) {
    return std::nullopt;  // not a description the door can use
  }
}

[[noreturn]] void RefuseDescription(const std::string& path, const std::string& why) {
  throw StartRefusal{
      .message = std::string(kDropFileUnusable),
      .reason = "the drop-file description " + FullPath(path) + " " + why,
      .file = path,
      .code = 0,
      .location = kDescribedLocation,
  };
}

Description ParseDescription(const std::string& path) {
  std::optional<std::vector<std::string>> lines = DescriptionLines(path);
  if (!lines) RefuseDescription(path, "cannot be read");
  Description d;
  for (size_t i = 0; i < lines->size(); ++i) {
    const std::string& line = (*lines)[i];
    if (!Meaningful(line)) continue;
    // An empty name means that the "file" line is still to come; FileLine gives no empty name, so
    // this branch is taken for the first meaningful line only.
    if (d.file.empty()) {
      std::optional<std::string> file = FileLine(line);
      if (!file) RefuseDescription(path, "does not begin with \"file NAME\"");
      d.file = *file;
      continue;
    }
    const std::string word = ToLower(Trim(line));
    auto known = std::find_if(std::begin(kFieldNames), std::end(kFieldNames),
                              [&](const FieldName& f) { return f.word == word; });
    // The number reported counts blank and comment lines too, so it is the line an editor shows.
    if (known == std::end(kFieldNames))
      RefuseDescription(path, "line " + std::to_string(i + 1) + ": \"" + Trim(line) +
                                  "\" is none of the fields (name, first-name, last-name, "
                                  "alias, minutes, seconds, hh:mm, ansi, node, port, speed, "
                                  "ignore)");
    d.fields.push_back(known->field);
  }
  return d;
}

// The 1-based drop-file line of the first of `wanted`; 0 for none.
int LineOf(const Description& d, std::initializer_list<Field> wanted) {
  for (size_t i = 0; i < d.fields.size(); ++i)
    if (std::find(wanted.begin(), wanted.end(), d.fields[i]) != wanted.end())
      return static_cast<int>(i) + 1;
  return 0;
}

int LastUsedLine(const Description& d) {
  // For name, minutes, ignore this gives 2. The caller uses it as the least number of lines, so
  // ignored lines at the end are not required.
  for (size_t i = d.fields.size(); i > 0; --i)
    if (d.fields[i - 1] != Field::kIgnore) return static_cast<int>(i);
  return 0;
}

// Every word outside the list, an empty line included, means off.
bool AnsiOn(const std::string& line) {
  static constexpr std::string_view kOnWords[] = {"1",    "-1", "y",    "yes",
                                                  "true", "on", "ansi", "gr"};
  const std::string word = ToLower(Trim(line));
  return std::find(std::begin(kOnWords), std::end(kOnWords), word) != std::end(kOnWords);
}

// "1:30" is 90 minutes; a line that is no such time gives none. Worked out
// in 64 bits: the hours of an "unlimited" call would overflow 32.
int16_t HoursAndMinutes(const std::string& line) {
  const std::string text = Trim(line);
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return 0;
  // "99999:00" comes to 5999940 minutes and is cut to 32767, the most an int16_t holds; "-1:30"
  // comes to -30 and gives 0.
  const int64_t minutes =
      int64_t{SaturatedInt32(text.substr(0, colon))} * 60 + SaturatedInt32(text.substr(colon + 1));
  return static_cast<int16_t>(std::clamp<int64_t>(minutes, 0, 32767));
}

// "COM2:" or "2".
int16_t PortIn(const std::string& line) {
  const std::string text = Trim(line);
  return ToUpper(text.substr(0, 3)) == "COM" ? PortNumberIn(text) : SaturatedInt16(text);
}

// Called in line order, and each case overwrites its field: if the description has both minutes
// and seconds, the later line sets the time.
void ReadField(Door& door, const DropLines& lines, int n, Field field) {
  CallerRecord& c = door.caller;
  const std::string& line = lines.Text(n);
  switch (field) {
    case Field::kName:
      c.UserName = line;
      break;
    case Field::kFirstName:
      c.FirstName = line;
      break;
    case Field::kLastName:
      c.LastName = line;
      break;
    case Field::kAlias:
      c.Alias = line;
      break;
    case Field::kMinutes:
      c.TimeLeftAtStart = UsedInt16(c, lines, n);
      break;
    case Field::kSeconds:
      c.TimeLeftAtStart = MinutesOfSeconds(line);
      break;
    case Field::kHoursMinutes:
      c.TimeLeftAtStart = HoursAndMinutes(line);
      break;
    case Field::kAnsi:
      c.AnsiMode = c.ColorEnabled = AnsiOn(line) ? kOn : kOff;
      break;
    case Field::kNode:
      c.NodeNumber = std::max<int16_t>(1, SaturatedInt16(line));
      break;
    case Field::kPort:
      // Stored without a range check; SettleConnection later turns a port outside 1..15 into a
      // local call.
      c.ComPort = PortIn(line);
      break;
    case Field::kSpeed:
      c.BaudRate = line;
      break;
    case Field::kIgnore:
      break;
  }
}

// A speed of 0, "KB" or "LOCAL" is a call at the keyboard; so is port 0.
void SettleConnection(CallerRecord& c) {
  const std::string speed = ToUpper(Trim(c.BaudRate));
  // Tested before the default below, so a description with no speed line does not make the call
  // local by itself. With speed "KB" and port 2, the port becomes 0 and the name "COM0:".
  if (speed == "0" || speed == "KB" || speed == "LOCAL") c.ComPort = 0;
  if (c.BaudRate.empty()) c.BaudRate = "38400";
  c.ComPortName = "COM" + std::to_string(c.ComPort) + ":";
  MakeLocalWithoutPort(c);
  // Copied last, because MakeLocalWithoutPort may just have changed the speed to "LOCAL", and both
  // fields should then say so.
  c.LockedBaudRate = c.BaudRate;
}

// The player: the whole name, else first and last name joined, else the
// alias (KNOWLOFT_NAME may choose the alias over a real name).
void SettleName(CallerRecord& c) {
  if (c.UserName.empty()) c.UserName = JoinedName(c.FirstName, c.LastName);
  // Splits the whole name only if neither part was given. It comes before the alias is used as a
  // name, so an alias is not split into first and last name.
  if (c.FirstName.empty() && c.LastName.empty()) {
    c.FirstName = FirstWord(c.UserName);
    c.LastName = AfterFirstWord(c.UserName);
  }
  if (c.UserName.empty()) c.UserName = c.Alias;
}

}  // namespace

std::optional<std::string> DescriptionFor(std::string_view path) {
  std::error_code error;
  std::vector<std::string> candidates;
  // With the error code, a directory that cannot be opened gives no entries instead of an
  // exception, and so no description.
  for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
    const std::string name = entry.path().filename().string();
    if (ToLower(name).ends_with(".drop") && entry.is_regular_file(error))
      candidates.push_back(name);
  }
  std::sort(candidates.begin(), candidates.end());  // the same choice on every call
  const std::string upper = ToUpper(std::string(path));
  for (const std::string& candidate : candidates) {
    std::optional<std::vector<std::string>> lines = DescriptionLines(candidate);
    if (!lines) continue;
    // Only the first meaningful line is judged here. A wrong field further down does not pass the
    // choice on to another description; ParseDescription refuses it later.
    auto first = std::find_if(lines->begin(), lines->end(), Meaningful);
    if (first == lines->end()) continue;
    std::optional<std::string> file = FileLine(*first);
    // The name is compared with the end of the path, ignoring case, so any directories before it
    // do not matter. The first match in sorted order wins.
    if (file && upper.ends_with(ToUpper(*file))) return candidate;
  }
  return std::nullopt;
}

void ReadDescribedDropFile(Door& door) {
  CallerRecord& c = door.caller;
  c.DropFileType = kDescribedDropFile;
  std::optional<std::string> path = DescriptionFor(c.DropFilePath);
  if (!path) RefuseDropFile(c.DropFilePath, kDescribedLocation, 0, "has no description");
  const Description d = ParseDescription(*path);
  // A last name alone is not enough to name the caller, so kLastName is not among the fields
  // accepted here.
  const int name_line = LineOf(d, {Field::kName, Field::kFirstName, Field::kAlias});
  if (name_line == 0) RefuseDescription(*path, "names no line with the caller's name");
  if (LineOf(d, {Field::kMinutes, Field::kSeconds, Field::kHoursMinutes}) == 0)
    RefuseDescription(*path, "names no line with the time left");
  const int count = static_cast<int>(d.fields.size());
  DropLines lines(c.DropFilePath, count, kDescribedLocation);
  RequireKindLines(lines, c.DropFilePath, "drop file as " + *path + " describes it",
                   LastUsedLine(d), name_line, kDescribedLocation);
  c.DropFileLinesRead = lines.size();
  c.ComPort = 1;  // the line KNOWLOFT_COM1 names, unless a port line says otherwise
  // A default like the port above; it has to be set before the loop so that a node line can
  // replace it.
  c.NodeNumber = 1;
  for (int n = 1; n <= count; ++n) ReadField(door, lines, n, d.fields[n - 1]);
  SettleName(c);
  SettleConnection(c);
  // No description word stands for the call history or the logon time, so these are filled in as
  // for a first call today.
  NoCallHistory(door);
}

}  // namespace knowloft
