/*
 * Runs the separate checks over several files' questions and joins their findings in one list:
 * repeated facts first, since they are sought across files, then choice balance, topic runs and
 * echo tells file by file.
 */
#include "question_pool.h"

#include "choice_balance.h"
#include "platform/text.h"
#include "repeated_facts.h"
#include "topic_runs.h"
#include "wording_tells.h"

namespace knowloft {

std::vector<PoolFinding> CheckQuestionPool(const std::vector<PoolFile>& files) {
  std::vector<PoolFinding> findings = FindRepeatedFacts(files);
  for (size_t f = 0; f < files.size(); ++f) {
    std::vector<QuestionFinding> own = CheckChoiceBalance(files[f]);
    std::vector<QuestionFinding> runs = CheckTopicRuns(files[f]);
    own.insert(own.end(), runs.begin(), runs.end());
    std::vector<QuestionFinding> echoes = CheckEchoTells(files[f]);
    own.insert(own.end(), echoes.begin(), echoes.end());
    // These checks see a single file, so both file indexes are f.
    for (auto& finding : own) findings.push_back({f, std::move(finding), f});
  }
  return findings;
}

std::string RightAnswer(const QuestionRecord& question) {
  const std::optional<int> right = RightChoice(question.right);
  return right ? Trim(question.answers[*right]) : std::string();
}

}  // namespace knowloft
