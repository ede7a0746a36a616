/*
 * Walks one file's questions with two positions, start at the head of the current run and end just
 * behind it, and warns when a run is too long.
 */
#include "topic_runs.h"

#include "platform/text.h"

namespace knowloft {

namespace {

std::string TopicKey(const PoolQuestion& question) { return ToUpper(Trim(question.topic)); }

}  // namespace

std::vector<QuestionFinding> CheckTopicRuns(const PoolFile& file) {
  std::vector<QuestionFinding> findings;
  const std::vector<PoolQuestion>& questions = file.questions;
  size_t start = 0;
  // Goes one past the last question so that a run at the end of the file is closed too; for six
  // questions on one topic it warns at end = 6, as 6 - 0 is above 5.
  for (size_t end = 1; end <= questions.size(); ++end) {
    const std::string topic = TopicKey(questions[start]);
    if (end < questions.size() && !topic.empty() && TopicKey(questions[end]) == topic) continue;
    if (!topic.empty() && end - start > kLongestTopicRun)
      findings.push_back({.severity = Severity::kWarning,
                          .record = questions[start].record,
                          .problem = "a run of " + std::to_string(end - start) +
                                     " questions on the topic \"" + Trim(questions[start].topic) +
                                     "\"; keep runs to " + std::to_string(kLongestTopicRun) +
                                     " at most",
                          .other_record = questions[end - 1].record,
                          .other_role = "the run ends at"});
    start = end;
  }
  return findings;
}

}  // namespace knowloft
