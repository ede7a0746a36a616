// A new order for a category, for the monthly reshuffle: the questions in a
// random order and numbered from 1 in that order, and the choices of each
// one shuffled with the right letter following its answer. The same seed
// gives the same result on every machine and with every compiler, so a
// shuffle can be repeated.
#pragma once

#include <cstdint>
#include <vector>

#include "game/question_record.h"

namespace knowloft {

// `questions` must have right letters A to D (either case); the result's
// letters are upper case. Choices that cannot move keep their places: an
// empty one (a true-or-false question), and one that speaks of the others
// ("All of the above", "None of these").
std::vector<QuestionRecord> ShuffleQuestions(std::vector<QuestionRecord> questions, uint64_t seed);

}  // namespace knowloft
