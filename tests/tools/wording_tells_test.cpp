#include "questions/wording_tells.h"

#include <gtest/gtest.h>

namespace knowloft {
namespace {

std::vector<std::string> Echoes(const std::string& text, std::array<std::string, 4> choices,
                                char right) {
  PoolFile file;
  PoolQuestion q;
  q.record = 7;
  q.question.text = text;
  for (int i = 0; i < 4; ++i) q.question.answers[i] = choices[i];
  q.question.right = std::string(1, right);
  file.questions.push_back(q);
  std::vector<std::string> out;
  for (const auto& finding : CheckEchoTells(file)) {
    EXPECT_EQ(finding.severity, Severity::kWarning);
    out.push_back(std::to_string(finding.record) + " " + finding.problem);
  }
  return out;
}

TEST(WordingTellsTest, TheRightChoiceAloneEchoingTheQuestionIsReported) {
  const struct {
    std::string text;
    std::array<std::string, 4> choices;
    char right;
    std::vector<std::string> expected;
  } cases[] = {
      {"Which channel separates Madagascar from mainland Africa?",
       {"Strait of Hormuz", "Mozambique Channel", "Gulf of Aden", "Bab-el-Mandeb"},
       'B',
       {"7 only the right answer, B, repeats a word of the question (\"channel\")"}},
      {"Which device is used to double the stakes in backgammon?",
       {"Doubling cube", "Bar", "Pip counter", "Shaker"},
       'a',
       {"7 only the right answer, A, repeats a word of the question (\"doubling\")"}},
      {"Who became Kenya's first president in 1964?",
       {"Tom Mboya", "Daniel arap Moi", "Oginga Odinga", "Jomo Kenyatta"},
       'D',
       {"7 only the right answer, D, repeats a word of the question (\"kenyatta\")"}},
      // A distractor echoes too: the wording tells nothing.
      {"Which strait separates Anglesey from Wales?",
       {"Menai Strait", "Strait of Dover", "Bristol Channel", "The Solent"},
       'A',
       {}},
      // Only a wrong choice echoes: no gift to the guesser.
      {"Which channel lies between England and France?",
       {"Irish Sea", "Bristol Channel", "English Channel", "North Sea"},
       'A',
       {}},
      // Frame words and numbers are no echo; no choice echoes at all.
      {"In which year of the 1960s did the Beatles split?",
       {"1970", "In 1969", "1968", "1971"},
       'B',
       {}},
      // A wrong choice left empty (true or false) cannot echo, so nothing tells.
      {"Is the Nile longer than the Amazon river?", {"Yes, the Nile", "No", "", ""}, 'A', {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Echoes(c.text, c.choices, c.right), c.expected) << c.text;
}

}  // namespace
}  // namespace knowloft
