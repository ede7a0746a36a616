/*
 * Looks for patterns that would let a player guess the right choice without knowing the answer: a
 * favoured letter, a number at the edge of its range, or a longest text that is right too often or
 * too seldom. Each check counts the questions it can judge, gives up when they are too few, and
 * otherwise compares the count with what chance would give. The result is at most one warning per
 * check for the whole file.
 */
#include "choice_balance.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/text.h"

namespace knowloft {

namespace {

// std::isdigit is undefined for negative values, which a plain char above 127 may be, hence the
// cast.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// A choice read as words, a number, words: "-273.15 C" is "", -273.15, "C".
struct NumberChoice {
  // Both are trimmed and in capitals, so that choices can be compared without regard to case.
  std::string before, after;
  double value = 0;
};

size_t DigitsFrom(std::string_view text, size_t at) {
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at;
}

// Digits, with thousands grouped by commas when the first group is short
// enough to be one.
size_t IntegerEnd(std::string_view text, size_t start) {
  size_t end = DigitsFrom(text, start);
  if (end - start > 3) return end;
  // A group must be a comma and exactly three digits. "1,234,567" moves the end from 1 to 5 to 9;
  // "1,2345" stops at 1, because the digits after the comma run on to 6 and not 5.
  while (end + 4 <= text.size() && text[end] == ',' && DigitsFrom(text, end + 1) == end + 4)
    end += 4;
  return end;
}

std::optional<NumberChoice> ReadNumberChoice(std::string_view text) {
  const size_t start = text.find_first_of("0123456789");
  if (start == std::string_view::npos) return std::nullopt;
  size_t end = IntegerEnd(text, start);
  // A point belongs to the number only when a digit follows; in "5." it stays with the words
  // after.
  if (end + 1 < text.size() && text[end] == '.' && IsDigit(text[end + 1]))
    end = DigitsFrom(text, end + 1);
  NumberChoice choice;
  std::string before(text.substr(0, start));
  // A hyphen is a minus only at the start or after a blank: "-5" is -5, while "A-5" is 5 with "A-"
  // before it.
  const bool negative = !before.empty() && before.back() == '-' &&
                        (before.size() == 1 || before[before.size() - 2] == ' ');
  if (negative) before.pop_back();
  std::string digits(text.substr(start, end - start));
  // std::stod would stop at a comma and read "1,234" as 1.
  digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
  choice.value = (negative ? -1 : 1) * std::stod(digits);
  choice.before = ToUpper(Trim(before));
  choice.after = ToUpper(Trim(text.substr(end)));
  // A second number rules the choice out: "1914-1918" leaves "-1918" behind the first, and no
  // single value would stand for it.
  if (choice.after.find_first_of("0123456789") != std::string::npos) return std::nullopt;
  return choice;
}

QuestionFinding Warning(std::string problem) {
  // Names no record, because the warning is about the file as a whole.
  return {.severity = Severity::kWarning, .problem = std::move(problem)};
}

// Rounds to the nearest whole percent, so the shares of the four letters need not add up to 100.
std::string Percent(size_t part, size_t whole) {
  return std::to_string(
             std::lround(100.0 * static_cast<double>(part) / static_cast<double>(whole))) +
         " %";
}

std::optional<QuestionFinding> LetterSkew(const PoolFile& file) {
  std::array<size_t, 4> right{};
  size_t questions = 0;
  for (const auto& q : file.questions)
    if (const std::optional<int> choice = RightChoice(q.question.right)) {
      ++right[static_cast<size_t>(*choice)];
      ++questions;
    }
  if (questions < kLettersJudgedFrom) return std::nullopt;
  const double quarter = static_cast<double>(questions) / 4;
  // Three standard deviations of a count with a one in four chance, whose variance is n * 3 / 16.
  // For 1200 questions the deviation is 15 and 45 is allowed, so counts from 255 to 345 pass and
  // the message gives 21 % to 29 %.
  const double allowed = 3 * std::sqrt(static_cast<double>(questions) * 3 / 16);
  const bool skewed = std::any_of(right.begin(), right.end(), [&](size_t count) {
    return std::abs(static_cast<double>(count) - quarter) > allowed;
  });
  if (!skewed) return std::nullopt;
  std::string shares;
  for (int i = 0; i < 4; ++i)
    shares += std::string(i == 0 ? "" : ", ") + char('A' + i) + " " + Percent(right[i], questions);
  const long margin = std::lround(100 * allowed / static_cast<double>(questions));
  return Warning("right letters skewed: " + shares + " of " + std::to_string(questions) +
                 " questions; about a quarter each is fair (" +
                 std::to_string(std::max(0L, 25 - margin)) + " % to " +
                 std::to_string(25 + margin) + " % for this many)");
}

bool RightIsExtreme(int right, const std::array<double, 4>& values) {
  bool smallest = true, largest = true;
  for (int i = 0; i < 4; ++i) {
    if (i == right) continue;
    // Ties count as extreme: with 5, 5, 7 and 9, a right answer of 5 is the smallest.
    smallest = smallest && values[i] >= values[right];
    largest = largest && values[i] <= values[right];
  }
  return smallest || largest;
}

std::optional<QuestionFinding> NumberSkew(const PoolFile& file) {
  size_t numbers = 0, extremes = 0;
  for (const auto& q : file.questions) {
    std::optional<std::array<double, 4>> values = NumberChoices(q.question);
    const std::optional<int> right = RightChoice(q.question.right);
    // A question without four comparable numbers or a readable right letter is left out of both
    // counts.
    if (!values || !right) continue;
    ++numbers;
    if (RightIsExtreme(*right, *values)) ++extremes;
  }
  if (numbers < kNumbersJudgedFrom) return std::nullopt;
  // Both sides are multiplied out to avoid a rounded division: 30 extremes of 40 give 3000, which
  // is exactly 75 * 40. Half is fair because two of four different values are extremes.
  const size_t percent = 100 * extremes;
  if (percent >= kFewestExtremesPercent * numbers && percent <= kMostExtremesPercent * numbers)
    return std::nullopt;
  return Warning("number choices skewed: the right one is the smallest or the largest in " +
                 std::to_string(extremes) + " of the " + std::to_string(numbers) +
                 " questions whose choices are all numbers (" + Percent(extremes, numbers) +
                 "); about half is fair (" + std::to_string(kFewestExtremesPercent) + " % to " +
                 std::to_string(kMostExtremesPercent) + " %)");
}

// The choice longer than the other three, trimmed; nullopt when two share
// the greatest length.
std::optional<int> LongestChoice(const QuestionRecord& question) {
  std::optional<int> longest;
  size_t length = 0;
  bool tied = false;
  for (int i = 0; i < 4; ++i) {
    const size_t size = Trim(question.answers[i]).size();
    if (size > length) {
      // A longer choice clears an earlier tie. Lengths 5, 5, 8, 3 tie at the second, then the
      // third takes over and index 2 is returned. Four empty choices tie at length 0 and give
      // none.
      longest = i;
      length = size;
      tied = false;
    } else if (size == length) {
      tied = true;
    }
  }
  if (tied) return std::nullopt;
  return longest;
}

std::optional<QuestionFinding> LongestSkew(const PoolFile& file) {
  size_t judged = 0, right = 0;
  for (const auto& q : file.questions) {
    std::optional<int> longest = LongestChoice(q.question);
    const std::optional<int> choice = RightChoice(q.question.right);
    if (!longest || !choice) continue;
    ++judged;
    if (*choice == *longest) ++right;
  }
  if (judged < kLongestJudgedFrom) return std::nullopt;
  const double n = static_cast<double>(judged);
  // Takes the wider of a fixed share and two standard deviations. The deviation shrinks as a share
  // of n when n grows, so it matters most for small files: for 300 questions it allows 15, or 5 %.
  const double allowed = std::max(n * kLongestLeewayPercent / 100, 2 * std::sqrt(n * 3 / 16));
  if (std::abs(static_cast<double>(right) - n / 4) <= allowed) return std::nullopt;
  const long margin = std::lround(100 * allowed / n);
  return Warning("longest answer right too " +
                 std::string(4 * right > judged ? "often" : "seldom") + ": in " +
                 std::to_string(right) + " of the " + std::to_string(judged) +
                 " questions with one longest choice (" + Percent(right, judged) +
                 "); a quarter is fair (" + std::to_string(std::max(0L, 25 - margin)) + " % to " +
                 std::to_string(25 + margin) + " % for this many)");
}

}  // namespace

std::optional<std::array<double, 4>> NumberChoices(const QuestionRecord& question) {
  std::array<double, 4> values{};
  std::optional<NumberChoice> first;
  for (int i = 0; i < 4; ++i) {
    std::optional<NumberChoice> choice = ReadNumberChoice(Trim(question.answers[i]));
    if (!choice) return std::nullopt;
    if (!first) first = choice;
    // Values compare only when the words around them agree: "10 km" and "20 KM" do, "10 m" and "1
    // km" do not, and one misfit rules out the whole question.
    if (choice->before != first->before || choice->after != first->after) return std::nullopt;
    values[i] = choice->value;
  }
  return values;
}

std::vector<QuestionFinding> CheckChoiceBalance(const PoolFile& file) {
  std::vector<QuestionFinding> findings;
  // The elements of an initializer list are const, so each is taken as a copy that can then be
  // moved from. The list also fixes the order of the warnings.
  for (auto finding : {LetterSkew(file), NumberSkew(file), LongestSkew(file)})
    if (finding) findings.push_back(std::move(*finding));
  return findings;
}

}  // namespace knowloft
