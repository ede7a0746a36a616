/*
 * Checks how a question pool is judged for giving its answers away: by the right letter, by number
 * choices whose right one is an extreme, and by the length of the right choice. Small builders
 * make pools in which one of these is skewed while the others stay within bounds. Problems turns
 * the findings into texts that are compared whole, so an empty expected list means that none of
 * the checks spoke up.
 */
#include "questions/choice_balance.h"

#include <gtest/gtest.h>

namespace knowloft {
namespace {

QuestionRecord WithChoices(std::array<std::string, 4> choices, char right = 'A') {
  QuestionRecord q;
  q.number = "1";
  q.text = "How many?";
  for (int i = 0; i < 4; ++i) q.answers[i] = choices[i];
  q.right = std::string(1, right);
  return q;
}

TEST(ChoiceBalanceTest, NumberChoicesAreFourNumbersInTheSameWords) {
  using Values = std::array<double, 4>;
  // The words around the numbers must agree, though not in case (37 c beside 100 C). Commas must
  // group thousands: 12,000 is read as 12000, while 1,50 is no number. One choice that is empty or
  // spelled out is enough for nullopt.
  const struct {
    std::array<std::string, 4> choices;
    std::optional<Values> values;
  } cases[] = {
      {{"4", "5", "6", "7"}, Values{4, 5, 6, 7}},
      {{"1,500", "900", "12,000", "1,000,000"}, Values{1500, 900, 12000, 1000000}},
      {{"-273.15 C", "0 C", "100 C", "37 c"}, Values{-273.15, 0, 100, 37}},
      {{"20 seconds", "24 seconds", "30 seconds", "35 seconds"}, Values{20, 24, 30, 35}},
      {{"Apollo 11", "Apollo 12", "Apollo 8", "Apollo 13"}, Values{11, 12, 8, 13}},
      {{"1240s", "1340s", "1440s", "1540s"}, Values{1240, 1340, 1440, 1540}},
      {{"Sputnik 1", "Explorer 1", "Vostok 1", "Telstar 1"}, std::nullopt},
      {{"About 8 seconds", "About 1 hour", "About 8 minutes", "About 1 day"}, std::nullopt},
      {{"2013-14", "2014-15", "2015-16", "2016-17"}, std::nullopt},
      {{"O2", "O3", "CO2", "H2O2"}, std::nullopt},
      {{"1", "2", "3", ""}, std::nullopt},
      {{"1", "2", "3", "Four"}, std::nullopt},
      {{"1,50", "2,50", "3,50", "4,50"}, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NumberChoices(WithChoices(c.choices)), c.values) << c.choices[0];
}

// Pink, Blue and Grey tie for the longest choice and none is a number, so these questions can only
// set off the check on letters.
PoolFile WithLetters(const std::array<int, 4>& counts) {
  PoolFile file;
  for (int letter = 0; letter < 4; ++letter)
    for (int n = 0; n < counts[letter]; ++n)
      file.questions.push_back({0, WithChoices({"Red", "Pink", "Blue", "Grey"}, 'A' + letter)});
  return file;
}

std::vector<std::string> Problems(const PoolFile& file) {
  std::vector<std::string> out;
  for (const auto& finding : CheckChoiceBalance(file)) {
    EXPECT_EQ(finding.severity, Severity::kWarning);
    EXPECT_EQ(finding.record, 0);
    out.push_back(finding.problem);
  }
  return out;
}

TEST(ChoiceBalanceTest, RightLettersFarFromAQuarterAreReported) {
  // The bounds agree with three standard deviations around 25 %: about 1.37 points each for 999
  // questions, giving 21 % to 29 %, and 9.7 points for 20, giving 0 % to 54 %. So 285 (28.5 %)
  // passes and 292 (29.2 %) does not. Shares are rounded one by one and need not add up to 100.
  const struct {
    std::array<int, 4> counts;
    std::vector<std::string> expected;
  } cases[] = {
      {{250, 250, 250, 249}, {}},
      {{285, 238, 238, 238}, {}},
      {{300, 233, 233, 233},
       {"right letters skewed: A 30 %, B 23 %, C 23 %, D 23 % of 999 questions; about a quarter "
        "each is fair (21 % to 29 % for this many)"}},
      {{250, 250, 292, 207},
       {"right letters skewed: A 25 %, B 25 %, C 29 %, D 21 % of 999 questions; about a quarter "
        "each is fair (21 % to 29 % for this many)"}},
      {{20, 0, 0, 0},
       {"right letters skewed: A 100 %, B 0 %, C 0 %, D 0 % of 20 questions; about a quarter each "
        "is fair (0 % to 54 % for this many)"}},
      {{19, 0, 0, 0}, {}},  // too few to tell
  };
  for (const auto& c : cases) EXPECT_EQ(Problems(WithLetters(c.counts)), c.expected) << c.counts[0];
}

// `numbers` questions with number choices, the first `extremes` of them
// with the right one the smallest (A) or the largest (D), among questions of
// other kinds that do not count.
PoolFile WithNumbers(int numbers, int extremes) {
  // Twenty filler questions, five of each letter; the report must still speak of 20 questions and
  // not of 40.
  PoolFile file = WithLetters({5, 5, 5, 5});
  for (int n = 0; n < numbers; ++n) {
    // Alternating keeps the letters even: 6 extremes of 20 give three A, three D, seven B and
    // seven C.
    const char right = n < extremes ? "AD"[n % 2] : "BC"[n % 2];
    file.questions.push_back({0, WithChoices({"10", "20", "30", "40"}, right)});
  }
  return file;
}

TEST(ChoiceBalanceTest, NumberChoicesWhoseRightOneIsSeldomOrMostlyAnExtremeAreReported) {
  // The bounds themselves are still fair: 7 of 20 is 35 % and 13 of 20 is 65 %, and one question
  // further out is reported.
  const struct {
    int numbers, extremes;
    std::vector<std::string> expected;
  } cases[] = {
      {20, 10, {}},
      {20, 7, {}},
      {20, 13, {}},
      {20,
       6,
       {"number choices skewed: the right one is the smallest or the largest in 6 of the 20 "
        "questions whose choices are all numbers (30 %); about half is fair (35 % to 65 %)"}},
      {20,
       14,
       {"number choices skewed: the right one is the smallest or the largest in 14 of the 20 "
        "questions whose choices are all numbers (70 %); about half is fair (35 % to 65 %)"}},
      {19, 0, {}},  // too few to tell
  };
  for (const auto& c : cases)
    EXPECT_EQ(Problems(WithNumbers(c.numbers, c.extremes)), c.expected)
        << c.numbers << " " << c.extremes;
}

// `judged` questions with one longest choice (the right one in the first
// `longest_right`), right letters going round so that only the length
// tells, among questions with tied lengths that do not count.
PoolFile WithLongest(int judged, int longest_right) {
  PoolFile file = WithLetters({5, 5, 5, 5});
  for (int n = 0; n < judged; ++n) {
    const int right = n % 4;
    // A wrong longest choice is the next letter round, so for D it is A.
    const int longest = n < longest_right ? right : (right + 1) % 4;
    std::array<std::string, 4> choices = {"Oslo", "Rome", "Bern", "Kyiv"};
    choices[longest] = "Amsterdam";
    file.questions.push_back({0, WithChoices(choices, static_cast<char>('A' + right))});
  }
  return file;
}

TEST(ChoiceBalanceTest, ALongestChoiceRightFarFromAQuarterOfTheTimeIsReported) {
  // Here the bounds agree with two standard deviations: 25 % plus or minus 3.2 points for 740
  // questions. 160 is 21.6 %, just under the lower bound of 21.8 %, though both print as 22 %.
  const struct {
    int judged, longest_right;
    std::vector<std::string> expected;
  } cases[] = {
      {740, 185, {}},
      {740, 205, {}},  // 27.7 %: within two standard deviations
      {740,
       215,
       {"longest answer right too often: in 215 of the 740 questions with one longest choice "
        "(29 %); a quarter is fair (22 % to 28 % for this many)"}},
      {740,
       160,
       {"longest answer right too seldom: in 160 of the 740 questions with one longest choice "
        "(22 %); a quarter is fair (22 % to 28 % for this many)"}},
      {20,
       10,
       {"longest answer right too often: in 10 of the 20 questions with one longest choice "
        "(50 %); a quarter is fair (6 % to 44 % for this many)"}},
      {20, 8, {}},
      {19, 19, {}},  // too few to tell; tied lengths never count
  };
  for (const auto& c : cases)
    EXPECT_EQ(Problems(WithLongest(c.judged, c.longest_right)), c.expected)
        << c.judged << " " << c.longest_right;
}

}  // namespace
}  // namespace knowloft
