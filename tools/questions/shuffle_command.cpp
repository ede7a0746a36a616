/*
 * Shuffles the questions of a whole file image and returns the new bytes with a message, or
 * refuses with the reasons. Player records are looked at first, then the file's errors; a file
 * without errors is cut into records, shuffled and put back in front of its unchanged tail.
 */
#include "command_parts.h"
#include "question_commands.h"
#include "question_shuffle.h"

namespace knowloft {

namespace {

ToolResult Refused(std::string messages) { return {kToolRefused, {}, std::move(messages)}; }

}  // namespace

ToolResult ShuffleQuestionFile(std::string_view bytes, std::string_view file_name,
                               const ShuffleRequest& request) {
  const std::string name(file_name);
  if (request.player_records > 0 && !request.force)
    return Refused(name + ": not shuffled: PLAYERS.DAT holds " +
                   Counted(static_cast<size_t>(request.player_records), "player record") +
                   ", whose places a new order would move to other questions; shuffle right "
                   "after the monthly clear, or add --force\n");
  // --force does not lift this second refusal: ShuffleQuestions needs right letters A to D.
  std::vector<QuestionFinding> findings = CheckQuestionFile(bytes);
  if (HasErrors(findings))
    return Refused(DescribeAll(findings, file_name, RecordName) + name + ": not shuffled: " +
                   Counted(CountOf(findings, Severity::kError), "error") + "\n");
  // A file without errors holds its questions first and only end markers
  // after them.
  std::vector<QuestionRecord> questions = QuestionsOf(bytes);
  // Taken now, because the vector is moved into the shuffle below.
  const size_t count = questions.size();
  ToolResult result;
  for (const auto& question : ShuffleQuestions(std::move(questions), request.seed))
    result.output += FormatQuestionRecord(question);
  result.output += bytes.substr(count * kQuestionRecordLength);
  result.messages = name + ": " + Counted(count, "question") + " shuffled with seed " +
                    std::to_string(request.seed) + "\n";
  return result;
}

}  // namespace knowloft
