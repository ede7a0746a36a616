#include "repeated_facts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string_view>

#include "platform/text.h"
#include "question_words.h"

namespace knowloft {

namespace {

std::string Joined(const std::vector<std::string>& words, size_t from, size_t count) {
  std::string out;
  for (size_t i = from; i < from + count; ++i) out += (i == from ? "" : " ") + words[i];
  return out;
}

// What a question is compared by, all in lower-case words.
struct Fact {
  size_t file = 0;
  const PoolQuestion* question = nullptr;
  std::vector<std::string> words;   // of the question text
  std::string text{};               // those words joined by blanks
  std::string answer{};             // the right answer's words, without a leading article
  std::set<std::string> meaning{};  // the question's words less the frame words, singular
  std::vector<bool> capital{};      // for each of `words`: written with a capital letter
};

// Which words of `text` (as WordsOf splits it) begin with a capital letter.
std::vector<bool> CapitalWords(std::string_view text) {
  std::vector<bool> capital;
  bool in_word = false;
  for (char c : text) {
    const bool part = IsWordCharacter(c);
    if (part && !in_word) capital.push_back(std::isupper(static_cast<unsigned char>(c)) != 0);
    in_word = part;
  }
  return capital;
}

Fact FactOf(size_t file, const PoolQuestion& question) {
  Fact fact{.file = file, .question = &question, .words = WordsOf(question.question.text)};
  fact.text = Joined(fact.words, 0, fact.words.size());
  std::vector<std::string> answer = WordsOf(RightAnswer(question.question));
  size_t article =
      answer.size() > 1 && (answer[0] == "the" || answer[0] == "a" || answer[0] == "an");
  fact.answer = Joined(answer, article, answer.size() - article);
  fact.meaning = MeaningWords(question.question.text);
  fact.capital = CapitalWords(question.question.text);
  return fact;
}

// Numbers in two questions' texts are mostly what they count or reckon with
// ("the lowest common multiple of 4 and 6", "the greatest common divisor of
// 12 and 18"), so two number answers do not give each other away.
bool IsNumber(const Fact& fact) {
  return fact.answer.find_first_not_of("0123456789 ") == std::string::npos;
}

// An answer worth looking for in other texts: words, not a number, a yes or
// a no, and not made of frame words alone.
bool IsDistinctive(const std::string& answer) {
  static const std::set<std::string, std::less<>> kPlainAnswers = {
      "yes", "no", "true", "false", "none", "all", "both", "neither", "above"};
  for (const auto& word : WordsOf(answer))
    if (word.size() >= 3 && !IsFrameWord(word) && !kPlainAnswers.count(word) &&
        word.find_first_not_of("0123456789") != std::string::npos)
      return true;
  return false;
}

bool Mentions(const Fact& fact, const std::string& words) {
  // The blanks on both ends make it match whole words: "art" is found in "modern art" but not in
  // "party".
  return (" " + fact.text + " ").find(" " + words + " ") != std::string::npos;
}

class RepeatFinder {
 public:
  explicit RepeatFinder(const std::vector<PoolFile>& files);
  std::vector<PoolFinding> Findings();

 private:
  void SameTexts();
  void SameAnswers();
  void AnswersEachOther();
  void AnswersNamedIn(size_t later);
  void AnswersStated();
  bool GivesAway(size_t giver, size_t taker) const;
  double Weight(const std::set<std::string>& words) const;
  bool NearlySame(const Fact& a, const Fact& b) const;
  // A finding at `at` that points to `other`; a pair is reported once.
  void Report(size_t other, size_t at, std::string problem, std::string role);

  std::vector<Fact> facts_;                               // all files, in order
  std::map<std::string, std::vector<size_t>> by_answer_;  // facts with each answer
  std::map<std::string, int> questions_with_;             // how many questions hold each word
  std::set<std::pair<size_t, size_t>> paired_;
  // For each answer: the facts whose texts name it as a proper name.
  std::map<std::string, std::set<size_t>> named_in_;
  std::vector<PoolFinding> findings_;
};

RepeatFinder::RepeatFinder(const std::vector<PoolFile>& files) {
  for (size_t f = 0; f < files.size(); ++f)
    for (const auto& question : files[f].questions) facts_.push_back(FactOf(f, question));
  for (size_t i = 0; i < facts_.size(); ++i) {
    // Facts without an answer are left out, or they would all count as giving the same one.
    if (!facts_[i].answer.empty()) by_answer_[facts_[i].answer].push_back(i);
    for (const auto& word : facts_[i].meaning) ++questions_with_[word];
  }
}

std::vector<PoolFinding> RepeatFinder::Findings() {
  SameTexts();
  SameAnswers();
  AnswersEachOther();
  AnswersStated();
  return std::move(findings_);
}

void RepeatFinder::Report(size_t other, size_t at, std::string problem, std::string role) {
  if (!paired_.emplace(std::min(other, at), std::max(other, at)).second) return;
  const Fact& first = facts_[other];
  const Fact& second = facts_[at];
  findings_.push_back({second.file,
                       {.severity = Severity::kWarning,
                        .record = second.question->record,
                        .problem = std::move(problem),
                        .other_record = first.question->record,
                        .other_role = std::move(role)},
                       first.file});
}

void RepeatFinder::SameTexts() {
  std::map<std::string, size_t> first_with;
  for (size_t i = 0; i < facts_.size(); ++i) {
    if (facts_[i].text.empty()) continue;
    // The first question with a text stays in the map, so a third copy is reported against the
    // first, not the second.
    auto [at, inserted] = first_with.emplace(facts_[i].text, i);
    if (inserted) continue;
    const Fact& first = facts_[at->second];
    // Such a pair gets no finding here but goes into paired_, so that the later searches pass over
    // it too. "Who won?" and "Who won" differ in this comparison, although their words are equal,
    // so they are reported here.
    const bool reported_by_file_check =
        first.file == facts_[i].file && ToUpper(Trim(first.question->question.text)) ==
                                            ToUpper(Trim(facts_[i].question->question.text));
    if (reported_by_file_check)
      paired_.emplace(at->second, i);
    else
      Report(at->second, i, "asks the same question", "as");
  }
}

// A rare word shared counts for more than a common one.
double RepeatFinder::Weight(const std::set<std::string>& words) const {
  const double questions = static_cast<double>(facts_.size());
  double weight = 0;
  // In a pool of 100 questions a word found in one of them weighs log(101), about 4.6, and a word
  // found in 50 weighs log(3), about 1.1. at() finds each word because the constructor counted
  // those of every meaning.
  for (const auto& word : words) weight += std::log(1 + questions / questions_with_.at(word));
  return weight;
}

bool RepeatFinder::NearlySame(const Fact& a, const Fact& b) const {
  // An empty set stands within every other, so a question of frame words alone would match
  // whatever has the same answer.
  if (a.meaning.empty() || b.meaning.empty()) return false;
  auto within = [](const auto& part, const auto& whole) {
    return std::includes(whole.begin(), whole.end(), part.begin(), part.end());
  };
  if (within(a.meaning, b.meaning) || within(b.meaning, a.meaning)) return true;
  std::set<std::string> shared;
  std::set_intersection(a.meaning.begin(), a.meaning.end(), b.meaning.begin(), b.meaning.end(),
                        std::inserter(shared, shared.end()));
  // With five words of equal weight on both sides, four shared give 0.8, which is enough, and
  // three give 0.6, which is not.
  return Weight(shared) >= kNearSameQuestion * std::max(Weight(a.meaning), Weight(b.meaning));
}

void RepeatFinder::SameAnswers() {
  for (const auto& [answer, group] : by_answer_)
    for (size_t i = 0; i < group.size(); ++i)
      for (size_t j = i + 1; j < group.size(); ++j) {
        // Each group holds its indexes in rising order, so group[i] is the earlier question, as
        // Report needs.
        const Fact& a = facts_[group[i]];
        const Fact& b = facts_[group[j]];
        if (a.text != b.text && NearlySame(a, b))
          Report(group[i], group[j],
                 "asks for the same answer, \"" + RightAnswer(b.question->question) +
                     "\", in nearly the same words",
                 "as");
      }
}

void RepeatFinder::AnswersEachOther() {
  for (size_t i = 0; i < facts_.size(); ++i) AnswersNamedIn(i);
}

// Every question whose answer stands in the text of question `i` and whose
// own text names the answer of `i`.
void RepeatFinder::AnswersNamedIn(size_t i) {
  const Fact& fact = facts_[i];
  if (fact.answer.empty()) return;
  // Tries each run of neighbouring words as an answer: a text of 10 words gives 55 look-ups. "What
  // is the capital of France?" (Paris) reaches "Paris is the capital of which country?" (France)
  // through its last word, and the other text then names paris.
  for (size_t from = 0; from < fact.words.size(); ++from)
    for (size_t count = 1; from + count <= fact.words.size(); ++count) {
      auto group = by_answer_.find(Joined(fact.words, from, count));
      if (group == by_answer_.end()) continue;
      for (size_t other : group->second) {
        if (other == i || facts_[other].answer == fact.answer ||
            !Mentions(facts_[other], fact.answer) || (IsNumber(fact) && IsNumber(facts_[other])))
          continue;
        // The pair turns up from both sides, once for each question as i; putting the indexes in
        // order lets paired_ drop the second.
        const size_t earlier = std::min(i, other), later = std::max(i, other);
        Report(earlier, later,
               "gives away another question's answer, \"" +
                   RightAnswer(facts_[earlier].question->question) +
                   "\", which gives away its own, \"" +
                   RightAnswer(facts_[later].question->question) + "\"",
               "the other at");
      }
    }
}

// Answers named as names (with a capital) in other questions' texts.
void RepeatFinder::AnswersStated() {
  for (size_t i = 0; i < facts_.size(); ++i) {
    const Fact& fact = facts_[i];
    for (size_t from = 0; from < fact.words.size(); ++from) {
      if (!fact.capital[from]) continue;
      for (size_t count = 1; from + count <= fact.words.size(); ++count)
        if (by_answer_.count(Joined(fact.words, from, count)))
          named_in_[Joined(fact.words, from, count)].insert(i);
    }
  }
  for (const auto& [answer, givers] : named_in_) {
    if (!IsDistinctive(answer)) continue;
    for (size_t taker : by_answer_.at(answer))
      for (size_t giver : givers)
        if (GivesAway(giver, taker))
          Report(taker, giver,
                 "names another question's answer, \"" +
                     RightAnswer(facts_[taker].question->question) + "\"",
                 "asked at");
  }
}

// The giver's text names the answer and speaks of what the other question
// asks about: a word of the other's question, not of its answer, that few
// questions hold.
bool RepeatFinder::GivesAway(size_t giver, size_t taker) const {
  const Fact& named = facts_[taker];
  if (giver == taker || facts_[giver].answer == named.answer) return false;
  const std::set<std::string> answer_words = MeaningWords(named.answer);
  return std::any_of(named.meaning.begin(), named.meaning.end(), [&](const std::string& word) {
    return !answer_words.count(word) && facts_[giver].meaning.count(word) &&
           questions_with_.at(word) <= kRareSubject;
  });
}

}  // namespace

std::vector<PoolFinding> FindRepeatedFacts(const std::vector<PoolFile>& files) {
  return RepeatFinder(files).Findings();
}

}  // namespace knowloft
