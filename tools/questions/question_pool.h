// The questions of several files seen together, the way a caller meets them
// over a month: the same fact asked twice in one category or in two, right
// letters or number choices that a guesser can exploit, and long runs of one
// topic. None of these stops the game, so every finding is a warning.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/question_record.h"
#include "question_check.h"

namespace knowloft {

struct PoolQuestion {
  int64_t record = 0;  // where the question stands in its file, from 1
  QuestionRecord question;
  std::string topic{};  // from the text source; empty when not known
};

// One file's questions in the order callers meet them (by question number).
struct PoolFile {
  std::vector<PoolQuestion> questions;
};

struct PoolFinding {
  size_t file = 0;  // index into the files checked
  QuestionFinding finding;
  size_t other_file = 0;  // the file of finding.other_record, when there is one
};

// Every finding over `files`. A fact asked twice is reported at the later of
// the two questions (files in the order given), pointing to the earlier; a
// pair is reported once, under its strongest likeness.
std::vector<PoolFinding> CheckQuestionPool(const std::vector<PoolFile>& files);

// The right answer's text, trimmed; empty when the letter is not A to D.
std::string RightAnswer(const QuestionRecord& question);

}  // namespace knowloft
