// Finding questions by number in the category's question file. Questions
// are asked in the order of their numbers, wherever they stand in the file.
#pragma once

#include "core/door.h"
#include "game/game_state.h"

namespace knowloft {

// Throws a StartRefusal naming every category's question file that is not
// there: a missing file is never made anew (the caller would be told they
// had answered every question).
void CheckQuestionFiles();

// Loads the question numbered CurrentNumber; false (question unchanged)
// when the file has none.
bool FindQuestion(Door& door, GameState& game);

// Where a stored position (CurrentNumber from the player file) stands.
enum class StoredPlace {
  kQuestion,  // the question is loaded
  kFinished,  // the end marker's place: the caller finished the category
  kGone,      // the file holds no such question (it was replaced)
};
StoredPlace LocateStoredQuestion(Door& door, GameState& game);

enum class NextResult { kLoaded, kCategoryFinished };

// Advances CurrentNumber to the next question and loads it. After the
// highest number the category starts again at 1, unless an end marker
// (blank-numbered record) comes first, or the file holds no usable
// question: then the category is finished.
NextResult NextQuestion(Door& door, GameState& game);

}  // namespace knowloft
