// How a file spreads its right choices. A guesser gains when one letter is
// right more often than the others, when the longest choice is right more
// (or less) often than a quarter of the time, or when, among number choices, the right
// one is seldom the smallest or the largest ("never pick the extremes").
// Each is judged only from enough questions to tell a skew from chance.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "question_pool.h"

namespace knowloft {

// Right letters are judged from this many questions on; a letter is skewed
// when its count lies more than three standard deviations from a quarter
// (at 999 questions: outside 21 % to 29 %).
inline constexpr size_t kLettersJudgedFrom = 20;
// Number choices are judged from this many such questions on; the share with
// the right one the smallest or the largest is fair from 35 % to 65 %.
inline constexpr size_t kNumbersJudgedFrom = 20;
inline constexpr int kFewestExtremesPercent = 35;
inline constexpr int kMostExtremesPercent = 65;

// The longest choice is judged among the questions that have one (no tie)
// from this many on: a guesser who always picks it should win a quarter of
// the time. Fair is within two standard deviations of a quarter, and never
// closer than kLongestLeewayPercent points (at 740 such questions: 22 % to 28 %).
inline constexpr size_t kLongestJudgedFrom = 20;
inline constexpr int kLongestLeewayPercent = 2;

// Whole-file warnings (record 0), letters first.
std::vector<QuestionFinding> CheckChoiceBalance(const PoolFile& file);

// The values of the four choices when all four are numbers with the same
// words around them ("1,500", "-273.15 C", "20 seconds", "Apollo 11"), so
// that they can be ranked; nullopt otherwise.
std::optional<std::array<double, 4>> NumberChoices(const QuestionRecord& question);

}  // namespace knowloft
