// The game's main flow, from the BBS starting the program to the exit:
// start-up, the ANSI question, the title, the menu and the categories.
#pragma once

#include "core/door.h"

namespace knowloft {

// Runs the whole call. Never returns: the program ends by throwing
// ProgramEnd (from ExitDoor or the error trap).
[[noreturn]] void RunKnowloft(Door& door);
// Removes PLAYERS.DAT when the clock's month is later than the month the
// file was last written in: the scores start afresh once a month.
void ClearPlayersAtNewMonth(Door& door);
// True when the answer to the ANSI question ends the game ("N" or "E").
bool AnsiAnswerLeaves(const std::string& answer);
// True when the caller answered the ANSI question with yes ("Y" or "YES",
// in either case, blanks around it ignored).
bool AnsiAnswerSaysYes(const std::string& answer);

}  // namespace knowloft
