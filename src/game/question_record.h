// The 184-byte record of a question file: number, question, four answers
// and the letter of the right one, all blank-padded text.
#pragma once

#include <string>
#include <string_view>

namespace knowloft {

inline constexpr int kQuestionRecordLength = 184;
inline constexpr int kQuestionNumberWidth = 3;
inline constexpr int kQuestionTextWidth = 80;
inline constexpr int kAnswerWidth = 25;

struct QuestionRecord {
  std::string number;      // 3 characters as stored
  std::string text;        // 80
  std::string answers[4];  // A..D, 25 each
  std::string right;       // 1: "A".."D" (either case)
};

// Splits a record (shorter input is read as if padded with blanks).
QuestionRecord ParseQuestionRecord(std::string_view bytes);
// Lays a record out, each field padded with blanks or cut to its width.
std::string FormatQuestionRecord(const QuestionRecord& record);
// True when the number field is all blanks: the end of the category.
bool IsEndMarker(const QuestionRecord& record);

}  // namespace knowloft
