// The echo: the right choice is the only one that repeats a word of the
// question ("Which channel ...?" with one channel among straits and gulfs),
// so a caller who knows nothing picks it by the wording alone.
#pragma once

#include <vector>

#include "question_pool.h"

namespace knowloft {

// One warning at each question whose right choice alone shares a word that
// says what the question is about (not a frame word, not a number) with the
// question's text.
std::vector<QuestionFinding> CheckEchoTells(const PoolFile& file);

}  // namespace knowloft
