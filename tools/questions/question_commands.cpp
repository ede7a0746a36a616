#include "question_commands.h"

#include <algorithm>
#include <vector>

#include "game/question_record.h"
#include "question_check.h"
#include "question_text.h"

namespace knowloft {

namespace {

// The questions of a file in file order: whole records that are not end
// markers, as the game would read them.
std::vector<QuestionRecord> QuestionsOf(std::string_view bytes) {
  std::vector<QuestionRecord> questions;
  for (size_t at = 0; at + kQuestionRecordLength <= bytes.size(); at += kQuestionRecordLength) {
    QuestionRecord record = ParseQuestionRecord(bytes.substr(at, kQuestionRecordLength));
    if (!IsEndMarker(record)) questions.push_back(std::move(record));
  }
  return questions;
}

std::string DescribeAll(const std::vector<QuestionFinding>& findings, std::string_view file_name,
                        const RecordNamer& name) {
  std::string out;
  for (const auto& finding : findings) out += DescribeFinding(finding, file_name, name) + "\n";
  return out;
}

std::string Counted(size_t count, const std::string& what) {
  return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

size_t CountOf(const std::vector<QuestionFinding>& findings, Severity severity) {
  return static_cast<size_t>(std::count_if(findings.begin(), findings.end(),
                                           [&](const auto& f) { return f.severity == severity; }));
}

std::string FileBytes(const std::vector<SourceQuestion>& questions) {
  std::string bytes;
  for (const auto& question : questions) bytes += FormatQuestionRecord(question.record);
  return bytes + FormatQuestionRecord(QuestionRecord{});
}

// Names the built file's records by the source lines they came from: the
// questions in source order, then the end marker.
RecordNamer SourceLines(const QuestionSource& source) {
  return [&source](int64_t record) {
    return record <= static_cast<int64_t>(source.questions.size())
               ? "line " + std::to_string(source.questions[record - 1].line)
               : std::string("(end marker)");
  };
}

}  // namespace

ToolResult ExportQuestionFile(std::string_view bytes, std::string_view file_name) {
  ToolResult result;
  result.output = FormatQuestionText(QuestionsOf(bytes));
  result.messages = DescribeAll(CheckQuestionFile(bytes), file_name, RecordName);
  return result;
}

ToolResult BuildQuestionFile(std::string_view text, std::string_view source_name) {
  ToolResult result;
  QuestionSource source = ParseQuestionText(text, source_name);
  for (const auto& error : source.errors) result.messages += error + "\n";
  size_t errors = source.errors.size();
  std::string bytes;
  if (errors == 0) {
    bytes = FileBytes(source.questions);
    std::vector<QuestionFinding> findings = CheckQuestionFile(bytes);
    result.messages += DescribeAll(findings, source_name, SourceLines(source));
    errors = CountOf(findings, Severity::kError);
  }
  if (errors == 0) {
    result.output = std::move(bytes);
    return result;
  }
  result.messages += std::string(source_name) + ": not built: " + Counted(errors, "error") + "\n";
  result.exit_code = kToolRefused;
  return result;
}

ToolResult CheckQuestionFileReport(std::string_view bytes, std::string_view file_name) {
  ToolResult result;
  std::vector<QuestionFinding> findings = CheckQuestionFile(bytes);
  result.output = DescribeAll(findings, file_name, RecordName);
  result.output += std::string(file_name) + ": " + Counted(QuestionsOf(bytes).size(), "question") +
                   ", " + Counted(CountOf(findings, Severity::kError), "error") + ", " +
                   Counted(CountOf(findings, Severity::kWarning), "warning") + "\n";
  if (HasErrors(findings)) result.exit_code = kToolRefused;
  return result;
}

}  // namespace knowloft
