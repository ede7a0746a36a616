// The same fact asked twice, within a file or across files: the same
// question written with other letter case, blanks or punctuation; the same
// right answer to nearly the same question; and two questions each of whose
// texts holds the other's answer, so that one gives the other away.
#pragma once

#include <vector>

#include "question_pool.h"

namespace knowloft {

// How much of the lesser question's meaning two questions share, weighted by
// how rare each word is in the pool, from which on a shared answer counts as
// the same fact.
inline constexpr double kNearSameQuestion = 0.6;

// One finding per pair, at the later question. The same text twice within
// one file is left to CheckQuestionFile, which reports it already.
std::vector<PoolFinding> FindRepeatedFacts(const std::vector<PoolFile>& files);

}  // namespace knowloft
