// The category menu and the help behind it.
#pragma once

#include "core/door.h"
#include "game/game_state.h"

namespace knowloft {

enum class MenuChoice { kCategory, kClosing };

// Shows the menu until the caller picks a category (CategoryChoice and
// QuestionFile set) or "E". "H" shows the help and "L" the league's
// standings (offered on the menu once a league bulletin is there), and then
// the menu again.
MenuChoice RunMenu(Door& door, GameState& game);
// True for the entries the menu takes: "E", "H", "L" (either case) or " 1 ".." 5 ".
bool MenuEntryAccepted(const std::string& entry);

}  // namespace knowloft
