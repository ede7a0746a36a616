// The end of a game: the closing screens, the top-ten update, the bulletin
// copies, the offer to see the list, and the exit back to the BBS.
#pragma once

#include "core/door.h"
#include "game/game_state.h"

namespace knowloft {

[[noreturn]] void ClosingSequence(Door& door, GameState& game);
// Copies the two bulletins of the game directory to the destinations of
// SYSOP.CFG; a copy that fails is reported on the local screen only.
void CopyBulletins(Door& door);

}  // namespace knowloft
