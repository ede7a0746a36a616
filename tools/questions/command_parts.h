// What the commands share: a question file's questions, a source checked as
// the file it builds to, source lines as record names, and report lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/question_record.h"
#include "question_check.h"
#include "question_text.h"

namespace knowloft {

// The questions of a file in file order: whole records that are not end
// markers, as the game would read them.
std::vector<QuestionRecord> QuestionsOf(std::string_view bytes);

// The question file a source makes: its questions in source order, then one
// end marker.
std::string BuiltFileBytes(const std::vector<SourceQuestion>& questions);

// A text source read and checked as the file it builds to: the source's
// errors, and (only when it has none, as a dropped question would show as a
// gap) the findings of the built file.
struct CheckedSource {
  QuestionSource source;
  std::string bytes{};  // the built file; empty when the source has errors
  std::vector<QuestionFinding> findings{};
};
CheckedSource CheckSource(std::string_view text, std::string_view source_name);

// Names the built file's records by the source lines they came from: the
// questions in source order, then the end marker.
RecordNamer SourceLines(const QuestionSource& source);

// One line for each finding.
std::string DescribeAll(const std::vector<QuestionFinding>& findings, std::string_view file_name,
                        const RecordNamer& name);

// "1 error", "3 errors".
std::string Counted(size_t count, const std::string& what);

size_t CountOf(const std::vector<QuestionFinding>& findings, Severity severity);

}  // namespace knowloft
