/*
 * Drives the drop-file formats that are described as one rule per line. ReadLineFile loads the
 * file, checks that it is plausible, saves what the write-back needs and then runs the rules in
 * table order; WriteLineTable runs the same rules the other way to rebuild the lines. Rules with
 * no common pattern go to the format's own read and write functions.
 */
#include "dropfiles/line_table.h"

#include "dropfiles/number_lines.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"

namespace knowloft {

namespace {

// The rule's kind decides which of its member pointers is used, so a rule must carry the pointer
// that matches its kind.
void ReadLine(Door& door, const DropLines& lines, const LineFormat& format, const LineRule& rule) {
  CallerRecord& c = door.caller;
  const int n = rule.line;
  switch (rule.kind) {
    case LineKind::kText:
      c.*rule.text = lines.Text(n);
      break;
    case LineKind::kKeptText:
      KeepLine(c, lines, n);
      c.*rule.text = lines.Text(n);
      break;
    case LineKind::kInt16:
      c.*rule.int16 = UsedInt16(c, lines, n);
      break;
    case LineKind::kInt32:
      c.*rule.int32 = UsedInt32(c, lines, n);
      break;
    case LineKind::kYesNo:
      // An exact capital Y is needed: "y", "Yes" and an empty line all read as off.
      c.*rule.int16 = lines.Text(n) == "Y" ? kOn : kOff;
      break;
    case LineKind::kKept:
    case LineKind::kKeptNumber:
      KeepLine(c, lines, n);
      break;
    case LineKind::kOwnRule:
      format.read_own(door, lines, n);
      break;
  }
}

std::string WriteLine(const CallerRecord& c, const LineFormat& format, const LineRule& rule) {
  const int n = rule.line;
  switch (rule.kind) {
    case LineKind::kText:
      return c.*rule.text;
    case LineKind::kInt16:
      return UsedNumberText(c, n, c.*rule.int16);
    case LineKind::kInt32:
      return UsedNumberText(c, n, c.*rule.int32);
    case LineKind::kYesNo:
      return YesOrNo(c.*rule.int16 == kOn);
    case LineKind::kKept:
    // A kept text goes back as it was read, not from its field, so a change to the field during
    // the game does not reach the BBS.
    case LineKind::kKeptText:
      return KeptLine(c, n);
    case LineKind::kKeptNumber:
      return KeptNumberLine(c, n);
    case LineKind::kOwnRule:
      return format.write_own(c, n);
  }
  return "";
}

void ReadLineTable(Door& door, const DropLines& lines, const LineFormat& format) {
  for (const LineRule& rule : format.rules) ReadLine(door, lines, format, rule);
}

}  // namespace

// The count is checked first, so a cut file is reported as short rather than nameless. The size
// covers table lines alone, so least must not exceed the table's length. A name_line of 0 turns
// the name check off.
void RequireKindLines(const DropLines& lines, std::string_view path, std::string_view shown,
                      int least, int name_line, int location) {
  const std::string kind = "a " + std::string(shown);
  if (lines.size() < least)
    RefuseDropFile(path, location, kInputPastEnd,
                   "holds " + std::to_string(lines.size()) + " lines where " + kind +
                       " holds at least " + std::to_string(least) +
                       ": it is empty, cut short or "
                       "not " +
                       kind);
  // Trimmed here as well, since a format that keeps its blanks could otherwise pass a line of
  // spaces as a name.
  if (name_line > 0 && Trim(lines.Text(name_line)).empty())
    RefuseDropFile(path, location, kInputPastEnd,
                   "has no caller's name on line " + std::to_string(name_line) + ": not " + kind +
                       " written for a caller");
}

void ReadLineFile(Door& door, int16_t kind, const LineFormat& format) {
  CallerRecord& c = door.caller;
  c.DropFileType = kind;
  c.DropFileReadPath = ResolvePath(c.DropFilePath);
  DropLines lines(c.DropFilePath, static_cast<int>(format.rules.size()), format.location,
                  format.blanks);
  // The check stands before the rules run, so a refused file has put none of its lines into the
  // caller record.
  RequireKindLines(lines, c.DropFilePath, format.shown, format.least_lines, format.name_line,
                   format.location);
  // WriteDropLines relies on these three: the least number of lines to write, the lines to append
  // and whether to end with Ctrl-Z.
  c.DropFileLinesRead = lines.size();
  c.DropFileLinesAfter = lines.after();
  c.DropFileEndedByCtrlZ = lines.ended_by_ctrl_z();
  ReadLineTable(door, lines, format);
}

// Element i holds line i + 1 as long as the rules stand in line order; callers that test a line by
// its index depend on that.
std::vector<std::string> WriteLineTable(const CallerRecord& c, const LineFormat& format) {
  std::vector<std::string> written;
  written.reserve(format.rules.size());
  for (const LineRule& rule : format.rules) written.push_back(WriteLine(c, format, rule));
  return written;
}

std::string YesOrNo(bool yes) { return yes ? "Y" : "N"; }

// 20 becomes " 20" and -5 stays "-5": the blank takes the place of the sign.
std::string WithSignBlank(const std::string& number) {
  return number.starts_with('-') ? number : " " + number;
}

}  // namespace knowloft
