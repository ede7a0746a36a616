#include "question_shuffle.h"

#include <cctype>
#include <random>
#include <utility>

#include "platform/text.h"

namespace knowloft {

namespace {

// The 64-bit Mersenne Twister's output is fixed by the C++ standard; the
// library's distributions and std::shuffle are not, so the draws are made
// here.
class SeededDraws {
 public:
  explicit SeededDraws(uint64_t seed) : engine_(seed) {}

  // Uniform in 0..n-1 (n > 0), without the bias of a plain remainder.
  size_t Below(size_t n) {
    const uint64_t range = static_cast<uint64_t>(n);
    const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    uint64_t draw = engine_();
    while (draw >= limit) draw = engine_();
    return static_cast<size_t>(draw % range);
  }

  // Fisher-Yates over the positions given.
  template <typename Swap>
  void Shuffle(size_t count, Swap swap) {
    for (size_t i = count; i > 1; --i) swap(i - 1, Below(i));
  }

 private:
  std::mt19937_64 engine_;
};

bool StaysInPlace(const std::string& answer) {
  std::string words = " " + ToUpper(answer) + " ";
  for (char& c : words)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = ' ';
  return Trim(answer).empty() || words.find(" ABOVE ") != std::string::npos ||
         words.find(" OF THESE ") != std::string::npos;
}

void ShuffleChoices(QuestionRecord& question, SeededDraws& draws) {
  std::vector<int> movable;
  for (int i = 0; i < 4; ++i)
    if (!StaysInPlace(question.answers[i])) movable.push_back(i);
  int right = ToUpper(question.right)[0] - 'A';
  draws.Shuffle(movable.size(), [&](size_t a, size_t b) {
    const int from = movable[a], to = movable[b];
    std::swap(question.answers[from], question.answers[to]);
    if (right == from || right == to) right = right == from ? to : from;
  });
  question.right = std::string(1, static_cast<char>('A' + right));
}

}  // namespace

std::vector<QuestionRecord> ShuffleQuestions(std::vector<QuestionRecord> questions, uint64_t seed) {
  SeededDraws draws(seed);
  draws.Shuffle(questions.size(),
                [&](size_t a, size_t b) { std::swap(questions[a], questions[b]); });
  for (size_t i = 0; i < questions.size(); ++i) {
    questions[i].number = std::to_string(i + 1);
    ShuffleChoices(questions[i], draws);
  }
  return questions;
}

}  // namespace knowloft
