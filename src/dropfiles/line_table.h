// The line-oriented drop files as tables: one rule per line says what the
// line fills in the caller record at start-up and what goes back on it at
// exit. Lines that need more than a field are the format's own rules, read
// and written by the two functions the format gives.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/door.h"
#include "dropfiles/drop_lines.h"

namespace knowloft {

enum class LineKind {
  kText,      // a text field, written back as held
  kKeptText,  // a text field, the line written back as read whatever the door made of it
  kInt16,     // a number field the door uses (dropfiles/number_lines.h)
  kInt32,
  kYesNo,       // "Y" gives -1, anything else 0; written "Y" or "N"
  kKept,        // kept for the writer as read
  kKeptNumber,  // kept as read; an empty line goes back as "0"
  kOwnRule,     // the format's own
};

struct LineRule {
  int line;
  LineKind kind;
  std::string CallerRecord::*text = nullptr;
  int16_t CallerRecord::*int16 = nullptr;
  int32_t CallerRecord::*int32 = nullptr;
};

constexpr LineRule TextRule(int line, std::string CallerRecord::*field) {
  return {line, LineKind::kText, field};
}
constexpr LineRule KeptTextRule(int line, std::string CallerRecord::*field) {
  return {line, LineKind::kKeptText, field};
}
constexpr LineRule Int16Rule(int line, int16_t CallerRecord::*field) {
  return {line, LineKind::kInt16, nullptr, field};
}
constexpr LineRule Int32Rule(int line, int32_t CallerRecord::*field) {
  return {line, LineKind::kInt32, nullptr, nullptr, field};
}
constexpr LineRule YesNoRule(int line, int16_t CallerRecord::*field) {
  return {line, LineKind::kYesNo, nullptr, field};
}
constexpr LineRule KeptRule(int line) { return {line, LineKind::kKept}; }
constexpr LineRule KeptNumberRule(int line) { return {line, LineKind::kKeptNumber}; }
constexpr LineRule OwnRule(int line) { return {line, LineKind::kOwnRule}; }

// True when `rules` hold one rule per line, lines 1, 2, ... in order.
template <size_t N>
constexpr bool RulesInLineOrder(const LineRule (&rules)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (rules[i].line != static_cast<int>(i) + 1) return false;
  return true;
}

struct LineFormat {
  std::span<const LineRule> rules;
  // Applies an own rule of line n.
  void (*read_own)(Door& door, const DropLines& lines, int n);
  // The text an own rule of line n writes back.
  std::string (*write_own)(const CallerRecord& c, int n);
  int location;  // where the format's failures are reported
  LineBlanks blanks = LineBlanks::kTrimmed;
  // What a file must hold to be of the kind at all: this many lines, and a
  // caller's name on line `name_line` (0: the format checks its own). An empty file, /dev/null or a
  // file of something else would otherwise be a nameless call with no time.
  int least_lines = 1;
  int name_line = 1;
  std::string_view shown = "";  // the kind as sysops know it, for the refusal
};

// Reads DropFilePath as a drop file of `kind` (DropFileType), one line for
// each rule into the table and the rest kept for the writer, and applies
// the rules in line order. A file that cannot be read or does not hold the
// kind's lines throws StartRefusal.
void ReadLineFile(Door& door, int16_t kind, const LineFormat& format);
// Refuses `lines` of a drop file of `shown` that has fewer than `least`
// lines or nothing on line `name_line` (none when it is 0).
void RequireKindLines(const DropLines& lines, std::string_view path, std::string_view shown,
                      int least, int name_line, int location);
// The lines to write back, one for each rule.
std::vector<std::string> WriteLineTable(const CallerRecord& c, const LineFormat& format);

// "Y" or "N".
std::string YesOrNo(bool yes);
// A written number with sign blank: a blank in front unless it is negative.
std::string WithSignBlank(const std::string& number);

}  // namespace knowloft
