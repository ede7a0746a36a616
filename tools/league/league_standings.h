// The league's standings for a month, merged from the packets held for
// each board, and the files made from them: LEAGUE.JSON for the web page
// and the league top-ten bulletins, plain and ANSI, in the layout of the
// board's own.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/top_ten.h"
#include "league_texts.h"

namespace knowloft::league {

struct LeaguePlayer {
  std::string name, board;
  int32_t score = 0;
  std::array<int32_t, kCategories> positions{};
};

struct MergedStandings {
  std::string league, month;
  std::vector<Standings> boards;      // by tag
  std::vector<LeaguePlayer> players;  // best first; equal scores by board, then name
};

MergedStandings MergeStandings(std::string league, std::string month,
                               std::vector<Standings> boards);

// The ten best, each named "Name (TAG)".
TopTenList LeagueTopTen(const MergedStandings& merged);

// LEAGUE.JSON: names and tags as UTF-8 (the player file's code page 437
// turned into Unicode), `updated` as given ("yyyy-mm-ddThh:mm:ss").
std::string StandingsJson(const MergedStandings& merged, const std::string& updated);

}  // namespace knowloft::league
