// knowloft-league: a board's part in a league of boards. The mailer (binkd)
// carries the files; this program only writes and reads them.
#include <iostream>
#include <string>
#include <vector>

#include "league_commands.h"
#include "platform/clock.h"

int main(int argc, char** argv) {
  knowloft::SystemClock clock;
  knowloft::league::LeagueRun run{clock, std::cout, std::cerr};
  return knowloft::league::RunLeagueCommand(run, std::vector<std::string>(argv + 1, argv + argc));
}
