/*
 * Shows the caller the league's bulletin file, or a line saying the standings have not arrived,
 * and waits for ENTER in both cases.
 */
#include "game/league_view.h"

#include "display/clearing.h"
#include "display/display_text.h"
#include "door/prompts.h"
#include "game/game_state.h"
#include "game/show_top_ten.h"
#include "platform/files.h"

namespace knowloft {

std::string LeagueBulletinFileName() { return std::string(kProgramId) + "L.BLT"; }

std::string LeagueBulletinTitle() { return std::string(kProgramName) + " League Top Ten"; }

// The file's presence alone decides; its content is not looked at here.
bool LeagueStandingsKept() { return FileExists(LeagueBulletinFileName()); }

void ShowLeagueStandings(Door& door) {
  ClearScreen(door);
  if (LeagueStandingsKept()) {
    ShowBulletinLines(door, LeagueBulletinFileName());
  } else {
    NewLines(door, 2);
    DisplayText(door, "The league standings have not arrived yet.",
                {.fg = 12, .newline = 1, .centre = 1});
  }
  PressEnter(door);
}

}  // namespace knowloft
