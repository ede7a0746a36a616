// What a sysop does with question files, as functions of their contents:
// export one as text, build one from text, check them, shuffle one. main
// reads and writes the files; these decide what goes where.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

struct QuestionInput {
  std::string name;   // as the sysop gave it; one ending in ".txt" (any case) is a text source
  std::string bytes;  // the file's contents
};

// Each input checked as CheckQuestionFile does (a text source as the file it
// builds to, its problems named by line), then all of them together: the same
// fact asked twice within or across files, skewed right letters or number
// choices, and long runs of one topic in text sources. Per file its findings
// in record order and a summary line; with several files a total line.
// Refused when any finding is an error. Each of `missing` (a game
// directory's category files that are not there) is an error of its own.
ToolResult CheckQuestionFilesReport(const std::vector<QuestionInput>& inputs,
                                    const std::vector<std::string>& missing = {});

struct QuestionFinding;
// Which findings matter: the input a finding is reported in, the finding, and
// the input of the record it points to (its own input when none).
using FindingFilter =
    std::function<bool(size_t input, const QuestionFinding& finding, size_t other_input)>;
// The findings `keep` accepts, one line each, without summary lines; refused
// when any of them is an error.
ToolResult CheckedFindingsOf(const std::vector<QuestionInput>& inputs, const FindingFilter& keep);
// The report for one file alone.
ToolResult CheckQuestionFileReport(std::string_view bytes, std::string_view file_name);

struct ShuffleRequest {
  uint64_t seed = 0;
  int64_t player_records = 0;  // whole records in PLAYERS.DAT beside the file; 0 when absent
  bool force = false;          // shuffle even while callers hold places
};

// The question file's bytes with its questions in a new order, numbered from
// 1, each one's choices shuffled (ShuffleQuestions), and the end markers kept
// last as they were. Refused, with nothing in output, while PLAYERS.DAT holds
// callers' places (their next question would become another one) unless
// forced, and when the file has errors.
ToolResult ShuffleQuestionFile(std::string_view bytes, std::string_view file_name,
                               const ShuffleRequest& request);

}  // namespace knowloft
