// The same fact asked twice, within a file or across files: the same
// question written with other letter case, blanks or punctuation; the same
// right answer to nearly the same question; and two questions each of whose
// texts holds the other's answer, so that one gives the other away (unless
// both answers are numbers), or one text that names another's answer.
#pragma once

#include <vector>

#include "question_pool.h"

namespace knowloft {

// Two questions with the same answer ask the same fact when the words that
// carry the meaning of one all stand in the other ("How many keys does a
// piano have?", "How many keys are on a standard piano?"), or when they share
// this much of the larger one's meaning, each word weighted by how rare it is
// in the pool. Questions that each have words of their own ("the first
// Rugby World Cup", "the 2011 Rugby World Cup") ask different facts.
inline constexpr double kNearSameQuestion = 0.75;

// A question's text that names another question's right answer, written as
// a name (with a capital), gives that answer away when the two texts also
// share a word of the other question that few questions hold (at most
// kRareSubject): "the gulf by China's Hainan Island" and "Hainan belongs to
// which country?". A mere mention ("Which river flows through China?") is no
// tell; numbers, yes and no, and answers of frame words alone are not looked
// for.
inline constexpr int kRareSubject = 12;

// One finding per pair, at the later question. The same text twice within
// one file is left to CheckQuestionFile, which reports it already.
std::vector<PoolFinding> FindRepeatedFacts(const std::vector<PoolFile>& files);

}  // namespace knowloft
