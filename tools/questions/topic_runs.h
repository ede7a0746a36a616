// Runs of one topic in the order callers meet the questions: after a few
// football questions in a row a caller guesses the field of the next answer
// before reading it. Only text sources name topics ("# topic: football");
// a file without them has no runs.
#pragma once

#include <vector>

#include "question_pool.h"

namespace knowloft {

inline constexpr size_t kLongestTopicRun = 5;

// One warning for each run longer than kLongestTopicRun, at its first
// question and pointing to its last. Topics compare in any letter case; a
// question without a topic ends a run.
std::vector<QuestionFinding> CheckTopicRuns(const PoolFile& file);

}  // namespace knowloft
