// The category menu and the help behind it.
#pragma once

#include "core/door.h"
#include "game/game_state.h"

namespace knowloft {

enum class MenuChoice { kCategory, kClosing };

// Shows the menu until the caller picks a category (CategoryChoice and
// QuestionFile set) or "E". "H" shows the help and the menu again.
MenuChoice RunMenu(Door& door, GameState& game);
// True for the entries the menu takes: "E", "H" (either case) or " 1 ".." 5 ".
bool MenuEntryAccepted(const std::string& entry);

}  // namespace knowloft
