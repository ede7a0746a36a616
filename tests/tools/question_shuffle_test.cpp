/*
 * Checks ShuffleQuestions, which takes records and a seed and returns the records in a new order,
 * each with its answers rearranged and its right letter changed to follow them. Number and letter
 * both change on the way, so the tests pair a shuffled record with its source by the question text
 * and compare what RightAnswer gives, not the letters. They check what a shuffle keeps, the exact
 * result for a seed, the spread of the right letters, and the choices that have to stay put.
 */
#include "questions/question_shuffle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "platform/text.h"
#include "questions/question_pool.h"
#include "support/question_fixture.h"

namespace knowloft {
namespace {

using testing::NumberedQuestion;
using testing::QuestionRange;

std::vector<std::string> Texts(const std::vector<QuestionRecord>& questions) {
  std::vector<std::string> out;
  for (const auto& q : questions) out.push_back(Trim(q.text));
  return out;
}

TEST(QuestionShuffleTest, EveryQuestionComesOnceNumberedInItsNewPlaceWithItsRightAnswer) {
  std::vector<QuestionRecord> questions = QuestionRange(1, 40);
  // The right letters go round a, b, c, d, ten of each in the 40 records, in lower case; the
  // shuffled records must carry capitals.
  for (size_t i = 0; i < questions.size(); ++i) questions[i].right = std::string(1, "abcd"[i % 4]);
  const std::vector<QuestionRecord> shuffled = ShuffleQuestions(questions, 7);

  ASSERT_EQ(shuffled.size(), questions.size());
  std::vector<std::string> before = Texts(questions), after = Texts(shuffled);
  EXPECT_NE(after, before);
  std::sort(after.begin(), after.end());
  std::sort(before.begin(), before.end());
  EXPECT_EQ(after, before);
  for (size_t i = 0; i < shuffled.size(); ++i) {
    EXPECT_EQ(shuffled[i].number, std::to_string(i + 1));
    // The digits start after the nine characters of "Question ", and stoi stops at the question
    // mark: "Question 12?" gives 12, found at index 11.
    const int was = std::stoi(Trim(shuffled[i].text).substr(9));  // "Question n?"
    const QuestionRecord& original = questions[was - 1];
    EXPECT_EQ(RightAnswer(shuffled[i]), RightAnswer(original)) << was;
    std::set<std::string> answers(shuffled[i].answers, shuffled[i].answers + 4);
    EXPECT_EQ(answers, std::set<std::string>(original.answers, original.answers + 4)) << was;
    EXPECT_TRUE(shuffled[i].right == "A" || shuffled[i].right == "B" || shuffled[i].right == "C" ||
                shuffled[i].right == "D");
  }
}

TEST(QuestionShuffleTest, TheSameSeedGivesTheSameShuffleOnEveryMachine) {
  const std::vector<QuestionRecord> questions = QuestionRange(1, 6);
  EXPECT_EQ(Texts(ShuffleQuestions(questions, 2024)), Texts(ShuffleQuestions(questions, 2024)));
  EXPECT_NE(Texts(ShuffleQuestions(questions, 2024)), Texts(ShuffleQuestions(questions, 2025)));
  // The draws are the standard 64-bit Mersenne Twister's, taken without a
  // library distribution, so this order is the same with every compiler.
  const std::vector<QuestionRecord> shuffled = ShuffleQuestions(questions, 42);
  std::string order, letters;
  for (const auto& q : shuffled) {
    // One character is the whole number here, because the questions run from 1 to 6.
    order += Trim(q.text).substr(9, 1);
    letters += q.right;
  }
  // The two halves are read in step: 4 and D say that question 4 comes first with its right answer
  // under D.
  EXPECT_EQ(order + " " + letters, "426351 DACBAA");
}

TEST(QuestionShuffleTest, EachRightAnswerLandsOnEveryLetterAlike) {
  std::array<int, 4> landed{};
  const int questions = 4000;
  for (const auto& q :
       ShuffleQuestions(std::vector<QuestionRecord>(questions, NumberedQuestion(1)), 1))
    ++landed[q.right[0] - 'A'];
  // Each letter is expected 1000 times in 4000, and counts from 851 to 1149 pass. The seed is
  // fixed, so the counts do not vary from run to run.
  for (int count : landed) {
    EXPECT_GT(count, questions / 4 - 150);
    EXPECT_LT(count, questions / 4 + 150);
  }
}

TEST(QuestionShuffleTest, EmptyChoicesAndChoicesAboutTheOthersKeepTheirPlaces) {
  QuestionRecord q = NumberedQuestion(1, 'B');
  q.answers[1] = "False";
  q.answers[0] = "True";
  q.answers[2] = "";
  q.answers[3] = "All of the above.";
  QuestionRecord none = NumberedQuestion(2, 'A');
  none.answers[2] = "None of these";
  for (uint64_t seed = 0; seed < 20; ++seed) {
    for (const auto& shuffled : ShuffleQuestions({q, none}, seed)) {
      // The two questions change places as well, so the text tells which one this is.
      if (Trim(shuffled.text) == "Question 1?") {
        EXPECT_EQ(shuffled.answers[2], "");
        EXPECT_EQ(shuffled.answers[3], "All of the above.");
        EXPECT_EQ(RightAnswer(shuffled), "False");
      } else {
        EXPECT_EQ(shuffled.answers[2], "None of these");
        EXPECT_EQ(RightAnswer(shuffled), "2-A");
      }
    }
  }
}

}  // namespace
}  // namespace knowloft
