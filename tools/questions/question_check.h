// Checks a question file the way the game will read it: which questions a
// caller can never reach, which cannot be answered right, and what makes
// the file damaged. Errors make the file unfit to ship; warnings are legal
// but rarely meant.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/question_record.h"

namespace knowloft {

// The game draws the question from column 2 of row 4, so 79 characters end
// at column 80; an 80th would wrap onto the next row.
inline constexpr int kMaxQuestionTextLength = kQuestionTextWidth - 1;

enum class Severity { kWarning, kError };

struct QuestionFinding {
  Severity severity = Severity::kError;
  int64_t record = 0;  // position in the file from 1; 0 for the file as a whole
  std::string problem;
  int64_t other_record = 0;   // the record the problem is measured against, 0 for none
  std::string other_role{};   // how it relates, e.g. "first at"
  std::string other_place{};  // "GENERAL.DAT record 12" when other_record is in another file
};

// Every finding, ordered by record (whole-file findings first). A trailing
// partial record, which the game ignores, is reported as damage.
std::vector<QuestionFinding> CheckQuestionFile(std::string_view bytes);

bool HasErrors(const std::vector<QuestionFinding>& findings);

// "record 12"; the build names records by their source lines instead.
using RecordNamer = std::function<std::string(int64_t record)>;
std::string RecordName(int64_t record);

// "<file_name> record 12: <problem> (first at record 3)", with "warning: "
// before the problem of a warning; other_place, when given, stands for the
// other record's name.
std::string DescribeFinding(const QuestionFinding& finding, std::string_view file_name,
                            const RecordNamer& name = RecordName);

// The value of a question number written in decimal digits, 1 to 999
// (leading zeros allowed); nullopt for anything else.
std::optional<int> QuestionNumberValue(std::string_view text);
// A to D in either case, one character.
bool IsRightLetter(std::string_view text);
// The choice a right letter names, 0 for A to 3 for D; none for anything
// IsRightLetter refuses.
std::optional<int> RightChoice(std::string_view text);

}  // namespace knowloft
