// The commands of knowloft-league, each run in the game directory under
// the league's lock (LEAGUE.CFG.LCK), so two runs of the timer never
// overlap and the doors' own files are only read under their own locks.
#pragma once

#include <string>
#include <vector>

#include "league_board.h"

namespace knowloft::league {

// The exit codes: done; refused (nothing changed, the reason logged) or, for
// import, some packets refused and moved to the bad folder.
inline constexpr int kLeagueDone = 0;
inline constexpr int kLeagueRefused = 1;
// A file that could not be read or written (the disk, permissions).
inline constexpr int kLeagueFailed = 2;

struct InitOptions {
  std::string league, board, address, inbound;
  bool hub = false;
  std::string hub_address, hub_key, hub_box;  // members only
  std::string bbs_name;                       // for the web page; may be none
};

// Makes the board's key pair (the secret key readable by its owner only)
// and LEAGUE.CFG; at the hub also the roster, with the hub as its first
// board. Prints the public key the sysop sends to the hub. A board that
// has a key already is refused: its key stays.
void InitBoard(LeagueRun& run, const InitOptions& options);

// Hub only: adds or replaces a board (tag, address, public key, the
// outbound box the mailer sends it from), or removes one, signs the new
// roster and puts it into every member's box.
void AddBoard(LeagueRun& run, const RosterBoard& board, const std::string& box);
void RemoveBoard(LeagueRun& run, const std::string& tag);
void ListRoster(LeagueRun& run);

// Signs this board's standings for the month from PLAYERS.DAT and puts
// the packet into every outbound box; holds it as this board's own.
void ExportStandings(LeagueRun& run);

// Takes every league file in the inbound box (see league_import.h).
int ImportInbound(LeagueRun& run);

// Parses the command line and runs one command; the plain line of a refusal
// is logged. Gives the exit code.
int RunLeagueCommand(LeagueRun& run, const std::vector<std::string>& args);

}  // namespace knowloft::league
