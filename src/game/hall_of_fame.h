// The hall of fame: the top ten of every month that has ended, kept in
// HALLFAME.DAT when the monthly clearing starts the scores afresh, and
// shown as two bulletins (plain and ANSI, like the top-ten ones) of the
// last twelve months.
#pragma once

#include <string>
#include <vector>

#include "core/door.h"
#include "game/top_ten.h"
#include "platform/month_zone.h"

namespace knowloft {

// One line a place, oldest month first: "yyyy-mm,place,score,name" for the
// board's places, and after them, for a board in a league,
// "L,yyyy-mm,place,score,name (TAG)" for the league's (a line that does not
// start with a month, so a reader of the board's places alone passes it
// over).
inline constexpr const char* kHallOfFameName = "HALLFAME.DAT";
inline constexpr int kHallOfFameMonths = 12;

struct HallMonth {
  YearMonth month;
  std::vector<TopTenEntry> places;  // best first, at most ten
  std::vector<TopTenEntry> league;  // the league's, names with their board's tag
  bool operator==(const HallMonth&) const = default;
};

// The ten best totals of PLAYERS.DAT (above 0, best first; equal totals in
// the file's order), read under the lock the caller holds.
std::vector<TopTenEntry> PlayersTopTen();

// The ten best of the league's LEAGUE.JSON when it holds `month` (names
// with their board's tag, as the league bulletin shows them); none when
// the board is in no league or the standings are of another month. A
// LEAGUE.JSON that cannot be read is a warning, and none.
std::vector<TopTenEntry> LeagueMonthTopTen(Door& door, YearMonth month);

// The months HALLFAME.DAT holds, in the file's order; lines it cannot read
// are passed over (and kept in the file). None without a file.
std::vector<HallMonth> ReadHallOfFame();
// The months of the text of HALLFAME.DAT.
std::vector<HallMonth> ParseHallOfFame(const std::string& text);

// "2026-12", as HALLFAME.DAT and the web page's JSON name a month.
std::string MonthKey(YearMonth month);
// "December 2026".
std::string MonthName(YearMonth month);

// ProgramId + "H.BLT", and its ANSI form ("KNLFT1HG.BLT").
std::string HallBulletinName(const Door& door);

// The bulletins' texts for the newest kHallOfFameMonths of `months`,
// newest first; lines ended by CR LF.
std::string PlainHallText(const Door& door, const std::vector<HallMonth>& months);
std::string AnsiHallText(const Door& door, const std::vector<HallMonth>& months);

// Before the player file of `ended` is cleared: appends the file's top ten,
// and the league's of that month, to HALLFAME.DAT, unless the month is there already (the clearing
// may run again after a failure, or on another node), and rewrites both hall bulletins. Run under
// the player file's lock. A failure throws, and the player file must then be kept.
void EnterMonthInHallOfFame(Door& door, YearMonth ended);

}  // namespace knowloft
