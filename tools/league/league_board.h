// What every league command of a board shares: the log, the board's keys,
// the roster it holds, the packets it holds for each board and month, the
// merged standings files, and the hand-over of a file to an outbound box.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "league_config.h"
#include "league_texts.h"
#include "platform/clock.h"
#include "platform/month_zone.h"

namespace knowloft::league {

// Where a command writes: the sysop's terminal or journal, and LEAGUE.LOG.
struct LeagueRun {
  Clock& clock;
  std::ostream& out;  // what the sysop asked to see
  std::ostream& err;  // refusals and warnings, also kept in LEAGUE.LOG
  void Log(const std::string& line);
};

// The board's month now, in the zone MONTH.CFG names (the doors clear
// PLAYERS.DAT by the same month), and as "yyyy-mm".
YearMonth BoardMonth(Clock& clock);
std::string MonthOf(Clock& clock);

// This board's secret key. A key file others may read is a refusal: the
// key could have been copied, and every packet signed with it is doubtful.
std::string ReadSecretKey();
std::string ReadPublicKey();

// The roster this board holds (none yet on a member the hub has not
// reached). Signed by the hub: a member checks it against the hub's key.
std::optional<Roster> ReadHeldRoster(const LeagueConfig& config);
std::string SignedRosterText(const Roster& roster);

// The next serial of this board's exports: above every earlier one, even
// when the clock was set back.
uint64_t NextExportSerial();

// "yyyymm" of a "yyyy-mm" month, as the packets' file names carry it.
std::string FileNameMonth(const std::string& month);

// LEAGUE/HELD/<TAG>.<yyyymm>.KLP: the newest packet accepted from a board
// for a month.
std::string HeldPacketName(const std::string& board, const std::string& month);
std::optional<Standings> ReadHeldStandings(const std::string& board, const std::string& month);

// Rewrites LEAGUE.JSON and the league bulletins from the packets held for
// the current month of the boards in the roster, and then the board's web
// page, each replaced whole.
void WriteLeagueStandings(LeagueRun& run, const LeagueConfig& config);

// Puts `data` into the outbound box `box` as `name`: the file has no name
// until it is whole, so the mailer never sends a part of it.
void HandToBox(const std::string& box, const std::string& name, const std::string& data);

}  // namespace knowloft::league
