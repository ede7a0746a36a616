// The board's web page after a league command: the page and its JSON are the
// door's (web/knowloft.html, web/knowloft.json), written at every closing;
// the league's part of them must not wait for the next caller to leave.
#pragma once

#include <optional>
#include <string>

#include "league_board.h"
#include "league_config.h"

namespace knowloft::league {

// The board's name the page names: the "bbsname" of LEAGUE.CFG when the
// sysop set one (the tool's own pages carry it on, so it must come first
// for a change to take), else the one the door put into the page's JSON at
// its last closing (the drop file's, as code page 437), else none (the page
// then names only the game).
std::string WebPageBoardName(const LeagueConfig& config);

// The "board" of the text of the door's web/knowloft.json, as code page
// 437; nullopt when the text is no JSON object with a "board" string.
std::optional<std::string> BoardNameOfWebJson(const std::string& json);

// Rewrites the door's page and JSON, each replaced whole, with the league
// standings just written. What the page code warns of goes to LEAGUE.LOG.
void RewriteWebPage(LeagueRun& run, const LeagueConfig& config);

}  // namespace knowloft::league
