// The league's standings as a caller sees them from the menu: the league
// top-ten bulletin that knowloft-league writes into the game directory
// after every export and import. A board outside a league has none, and its
// menu stays as it is.
#pragma once

#include <string>

#include "core/door.h"

namespace knowloft {

// KNLFT1L.BLT (the ANSI one is KNLFT1LG.BLT, by GraphicsBulletinName).
std::string LeagueBulletinFileName();
// ProgramName + " League Top Ten".
std::string LeagueBulletinTitle();
// True when the league bulletin is there to be shown.
bool LeagueStandingsKept();
// Shows the league bulletin in the colours of the top-ten list, or says
// that no standings have arrived, then waits for ENTER.
void ShowLeagueStandings(Door& door);

}  // namespace knowloft
