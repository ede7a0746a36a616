// Builds small question files for tests: numbered questions whose right
// answer is known, in any record order, with or without an end marker.
#pragma once

#include <string>
#include <vector>

#include "game/question_record.h"

namespace knowloft::testing {

// Question n reads "Question n?", its answers "n-A".."n-D", right letter
// `right`.
inline QuestionRecord NumberedQuestion(int n, char right = 'A') {
  QuestionRecord q;
  q.number = std::to_string(n);
  q.text = "Question " + std::to_string(n) + "?";
  for (int i = 0; i < 4; ++i) q.answers[i] = std::to_string(n) + "-" + char('A' + i);
  q.right = std::string(1, right);
  return q;
}

inline QuestionRecord EndMarker() { return QuestionRecord{}; }

inline std::string QuestionFileBytes(const std::vector<QuestionRecord>& records) {
  std::string bytes;
  for (const auto& r : records) bytes += FormatQuestionRecord(r);
  return bytes;
}

// Questions first..last in order, right answer A.
inline std::vector<QuestionRecord> QuestionRange(int first, int last) {
  std::vector<QuestionRecord> out;
  for (int n = first; n <= last; ++n) out.push_back(NumberedQuestion(n));
  return out;
}

// A game directory holds all five categories, or the start is refused: puts
// two questions in each category file `dir` does not hold yet.
template <typename GameDir>
void PutOtherCategories(GameDir& dir) {
  for (const char* name :
       {"SPORTS.DAT", "ENTMNT.DAT", "HISTORY.DAT", "GENERAL.DAT", "GEOGRAPY.DAT"})
    if (!dir.Has(name)) dir.Put(name, QuestionFileBytes(QuestionRange(1, 2)));
}

}  // namespace knowloft::testing
