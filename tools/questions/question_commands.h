// The three things a sysop does with a question file, as functions of the
// file contents: export it as text, build it from text, check it. main
// reads and writes the files; these decide what goes where.
#pragma once

#include <string>
#include <string_view>

namespace knowloft {

inline constexpr int kToolSucceeded = 0;
inline constexpr int kToolRefused = 1;  // errors found, or a file could not be used
inline constexpr int kToolUsage = 2;

struct ToolResult {
  int exit_code = kToolSucceeded;
  std::string output;    // the text, the file's bytes or the report
  std::string messages;  // for the sysop's error stream, one per line
};

// The text form of every question in the file, in file order; end markers
// are left out (the build adds one at the end). What the check finds is
// passed on as messages, so the sysop knows what to mend while editing.
ToolResult ExportQuestionFile(std::string_view bytes, std::string_view file_name);

// The question file's bytes: the questions in source order, then one end
// marker. Refused, with nothing in output, when the source or the file it
// would make has any error; warnings are passed on as messages.
ToolResult BuildQuestionFile(std::string_view text, std::string_view source_name);

// One report line per finding and a summary line; refused when any
// finding is an error.
ToolResult CheckQuestionFileReport(std::string_view bytes, std::string_view file_name);

}  // namespace knowloft
