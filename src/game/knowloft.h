// The game's main flow, from the BBS starting the program to the exit:
// start-up, the ANSI question, the title, the menu and the categories.
#pragma once

#include "core/door.h"

namespace knowloft {

// Runs the whole call. Never returns: the program ends by throwing
// ProgramEnd (from ExitDoor or the error trap).
[[noreturn]] void RunKnowloft(Door& door);
// Removes PLAYERS.DAT when the clock's month is later than the month the
// file was last written in, both in the zone MONTH.CFG names: the scores
// start afresh once a month. The month's top ten goes to the hall of fame
// first; when that fails the file is kept.
void ClearPlayersAtNewMonth(Door& door);
// True when the answer to the ANSI question ends the game ("N" or "E").
bool AnsiAnswerLeaves(const std::string& answer);
// True when the caller answered the ANSI question with yes ("Y" or "YES",
// in either case, blanks around it ignored).
bool AnsiAnswerSaysYes(const std::string& answer);

}  // namespace knowloft
