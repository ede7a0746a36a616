/*
 * Export and build as functions from contents to output, messages and an exit code. Both pass on
 * what the check finds, but only build refuses on errors; export still succeeds, so a faulty file
 * can be mended as text.
 */
#include "question_commands.h"

#include "command_parts.h"

namespace knowloft {

ToolResult ExportQuestionFile(std::string_view bytes, std::string_view file_name) {
  ToolResult result;
  result.output = FormatQuestionText(QuestionsOf(bytes));
  result.messages = DescribeAll(CheckQuestionFile(bytes), file_name, RecordName);
  return result;
}

ToolResult BuildQuestionFile(std::string_view text, std::string_view source_name) {
  ToolResult result;
  CheckedSource checked = CheckSource(text, source_name);
  for (const auto& error : checked.source.errors) result.messages += error + "\n";
  result.messages += DescribeAll(checked.findings, source_name, SourceLines(checked.source));
  // Nothing is counted twice: findings exist only when the source itself had no errors.
  const size_t errors = checked.source.errors.size() + CountOf(checked.findings, Severity::kError);
  if (errors == 0) {
    result.output = std::move(checked.bytes);
    return result;
  }
  result.messages += std::string(source_name) + ": not built: " + Counted(errors, "error") + "\n";
  result.exit_code = kToolRefused;
  return result;
}

}  // namespace knowloft
