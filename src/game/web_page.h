// The board's scores on the web: at every closing the door writes, in the
// game directory's web/ folder, knowloft.html (the top ten, the league's
// standings when the board is in a league, the hall of fame; the ANSI
// bulletins' colours, no scripts) and knowloft.json (the same for other
// programs), each replaced whole, and knowloft.css once, for the sysop to
// replace.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/door.h"
#include "game/bulletins.h"
#include "game/hall_of_fame.h"
#include "game/top_ten.h"

namespace knowloft {

inline constexpr const char* kWebDirectory = "web";
inline constexpr const char* kWebPageName = "web/knowloft.html";
inline constexpr const char* kWebScoresName = "web/knowloft.json";
inline constexpr const char* kWebStylesheetName = "web/knowloft.css";
// What knowloft-league leaves in the game directory when the board is in a
// league, beside its bulletins (game/league_view.h): the merged standings as
// JSON.
inline constexpr const char* kLeagueStandingsName = "LEAGUE.JSON";

struct WebScores {
  std::string board;        // BbsName
  std::string updated;      // "2026-12-31T21:40:00", the door's clock
  BulletinHeading heading;  // as the ANSI bulletin has it
  TopTenList top_ten;
  std::vector<HallMonth> hall;             // oldest first, as HALLFAME.DAT holds them
  std::optional<std::string> league_ansi;  // the league's ANSI bulletin
  std::optional<std::string> league_json;  // LEAGUE.JSON, checked to be a JSON object
};

// The page and the JSON of `scores` (names and the board's name as UTF-8).
std::string WebPageHtml(const Door& door, const WebScores& scores);
std::string WebScoresJson(const Door& door, const WebScores& scores);
// The stylesheet a fresh web/ folder gets.
std::string DefaultWebStylesheet();

// Writes the page and the JSON of the board's present scores (and the
// stylesheet when there is none). A LEAGUE.JSON that is no JSON object is
// left out, with a warning. A failure throws.
void WriteWebPage(Door& door);

}  // namespace knowloft
