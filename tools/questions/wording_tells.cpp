#include "wording_tells.h"

#include "platform/text.h"
#include "question_words.h"

namespace knowloft {

namespace {

constexpr size_t kEchoStem = 5;

// Two words echo when they are one word ("key", "keys") or share their first
// kEchoStem letters ("double", "doubling"; "water", "waterspout").
bool Echoes(const std::string& a, const std::string& b) {
  if (Singular(a) == Singular(b)) return true;
  return a.size() >= kEchoStem && b.size() >= kEchoStem &&
         a.compare(0, kEchoStem, b, 0, kEchoStem) == 0;
}

// The words of `answer` that echo a word of the question, numbers left out:
// years and counts recur between a question and its choices by nature.
std::set<std::string> Echoed(const std::vector<std::string>& question, std::string_view answer) {
  std::set<std::string> shared;
  for (const auto& word : WordsOf(answer)) {
    if (word.size() < 2 || IsFrameWord(word) ||
        word.find_first_not_of("0123456789") == std::string::npos)
      continue;
    for (const auto& asked : question)
      if (Echoes(word, asked)) shared.insert(word);
  }
  return shared;
}

std::string Listed(const std::set<std::string>& words) {
  std::string out;
  for (const auto& word : words) out += (out.empty() ? "\"" : ", \"") + word + "\"";
  return out;
}

}  // namespace

std::vector<QuestionFinding> CheckEchoTells(const PoolFile& file) {
  std::vector<QuestionFinding> findings;
  for (const auto& q : file.questions) {
    const std::optional<int> choice = RightChoice(q.question.right);
    if (!choice) continue;
    const int right = *choice;
    std::vector<std::string> question;
    for (auto& word : WordsOf(q.question.text))
      if (!IsFrameWord(word)) question.push_back(std::move(word));
    const std::set<std::string> echo = Echoed(question, q.question.answers[right]);
    bool alone = !echo.empty();
    for (int i = 0; i < 4 && alone; ++i)
      if (i != right)
        alone =
            !Trim(q.question.answers[i]).empty() && Echoed(question, q.question.answers[i]).empty();
    if (alone)
      findings.push_back({.severity = Severity::kWarning,
                          .record = q.record,
                          .problem = std::string("only the right answer, ") +
                                     static_cast<char>('A' + right) +
                                     ", repeats a word of the question (" + Listed(echo) + ")"});
  }
  return findings;
}

}  // namespace knowloft
