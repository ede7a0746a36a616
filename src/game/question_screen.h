// One category's play: the question screen, the answer and its verdict,
// and the caller's ways out of it.
#pragma once

#include "core/door.h"
#include "game/game_state.h"

namespace knowloft {

enum class AfterCategory { kMenu, kClosing };

// Enters the category of CategoryChoice/QuestionFile: loads the player and
// the current question and plays until the caller leaves or the category
// is finished.
AfterCategory PlayCategory(Door& door, GameState& game);
// Scores the caller's letter against the loaded question and shows the
// verdict for about 2 seconds.
void CheckAnswer(Door& door, GameState& game, const std::string& entry);

}  // namespace knowloft
