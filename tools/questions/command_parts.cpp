/*
 * Turns question files and text sources into the pieces the commands put together: parsed
 * questions, built bytes, findings and report lines. A source is parsed, built into file bytes,
 * and those bytes go through the same check as a finished file. Its findings can then be reported
 * by source line, because building keeps the source order.
 */
#include "command_parts.h"

#include <algorithm>

namespace knowloft {

std::vector<QuestionRecord> QuestionsOf(std::string_view bytes) {
  std::vector<QuestionRecord> questions;
  // A trailing partial record fails this bound and is left out, so each slice is a whole record.
  for (size_t at = 0; at + kQuestionRecordLength <= bytes.size(); at += kQuestionRecordLength) {
    QuestionRecord record = ParseQuestionRecord(bytes.substr(at, kQuestionRecordLength));
    if (!IsEndMarker(record)) questions.push_back(std::move(record));
  }
  return questions;
}

std::string BuiltFileBytes(const std::vector<SourceQuestion>& questions) {
  std::string bytes;
  for (const auto& question : questions) bytes += FormatQuestionRecord(question.record);
  return bytes + FormatQuestionRecord(QuestionRecord{});
}

CheckedSource CheckSource(std::string_view text, std::string_view source_name) {
  CheckedSource checked{.source = ParseQuestionText(text, source_name)};
  if (checked.source.errors.empty()) {
    checked.bytes = BuiltFileBytes(checked.source.questions);
    checked.findings = CheckQuestionFile(checked.bytes);
  }
  return checked;
}

RecordNamer SourceLines(const QuestionSource& source) {
  std::vector<int> lines;
  for (const auto& question : source.questions) lines.push_back(question.line);
  // The closure owns its copy of the lines, so it stays usable after the source is gone. Records
  // count from 1: with three questions, record 3 is lines[2] and record 4 the end marker.
  return [lines = std::move(lines)](int64_t record) {
    return record <= static_cast<int64_t>(lines.size())
               ? "line " + std::to_string(lines[record - 1])
               : std::string("(end marker)");
  };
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

}  // namespace knowloft
