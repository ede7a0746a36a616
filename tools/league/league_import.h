// What import does with one file of the inbound box. League files end in
// ".klp" (a board's standings) or ".klr" (the hub's roster); anything else
// in the box is the mailer's or the sysop's and is left alone.
//
// A file is taken (held, and at the hub handed on, unchanged, to every
// other member), ignored (older than or the same as what is held, another
// month's, this board's own) or refused (too big, cut, not signed by the
// board the roster names, a board outside the roster, another league). An
// ignored or refused file moves whole into the inbound's "bad" folder with
// a ".why" file beside it; a standings packet that arrives before this
// board has a roster stays in the box for the next run.
#pragma once

#include <cstdint>
#include <string>

#include "league_board.h"

namespace knowloft::league {

// The largest league file read: 4 MB holds some 50,000 players; a bigger
// file is refused unread.
inline constexpr uint64_t kMaxLeagueFileBytes = 4u << 20;

enum class ImportOutcome { kTaken, kIgnored, kRefused, kKept };

struct ImportResult {
  ImportOutcome outcome;
  std::string board;  // the board the file says it is from ("?" when unknown)
  std::string why;
};

// Decides about one file and carries the decision out (holds, hands on,
// moves to bad, logs a line naming the file and the board).
ImportResult ImportFile(LeagueRun& run, const LeagueConfig& config, const std::string& path);

}  // namespace knowloft::league
