/*
 * Puts the category menu on the screen and turns the caller's entry into the next step of the
 * game. RunMenu draws, reads and acts in a loop: help and the league standings lead back to a
 * freshly drawn menu, while E or a category number ends it. ReadEntry asks again until
 * MenuEntryAccepted takes the entry, so RunMenu needs no branch for a bad one.
 */
#include "game/menu.h"

#include "display/clearing.h"
#include "display/display_text.h"
#include "door/get_input.h"
#include "door/prompts.h"
#include "game/league_view.h"
#include "platform/text.h"

namespace knowloft {

namespace {

void DrawMenu(Door& door) {
  ClearScreen(door);
  SendRawFile(door, "0009.DAT");
  DisplayText(door, "Welcome To Knowloft", {.fg = 14, .row = 4, .col = 12, .newline = 1});
  DisplayText(door, door.program.VersionText, {.fg = 11, .row = 4, .col = 59, .newline = 1});
  // The entries stand on every second row from 7, so a fifth one lands on 7 + 2 * 4 = 15, above
  // HELP on row 17.
  for (size_t i = 0; i < kCategories.size(); ++i)
    DisplayText(door, kCategories[i].menu_text,
                {.fg = 10, .row = 7 + 2 * static_cast<int>(i), .col = 13, .newline = 1});
  DisplayText(door, "H = HELP", {.fg = 12, .row = 17, .col = 13, .newline = 1});
  // Below the prompt: the menu box has room for the Parts' entries only.
  // No newline on the window's last row, or the screen would scroll.
  if (LeagueStandingsKept())
    DisplayText(door, "L = LEAGUE STANDINGS", {.fg = 12, .row = 23, .col = 20});
}

std::string ReadEntry(Door& door) {
  for (;;) {
    GetInput(door, {.timeLimit = 120,
                    .echoFg = 14,
                    .autoFinish = 1,
                    .promptFg = 13,
                    .promptRow = 22,
                    .promptCol = 50,
                    .echo = 1});
    if (MenuEntryAccepted(door.state.InputResult)) return door.state.InputResult;
  }
}

void ShowHelp(Door& door) {
  ClearScreen(door);
  SendRawFile(door, "HELP.DAT");
  PressEnter(door);
  ClearScreen(door);
}

}  // namespace

// Letters are compared as typed but digits after trimming: " 3 " passes, while " E" is asked for
// again.
bool MenuEntryAccepted(const std::string& entry) {
  std::string upper = ToUpper(entry);
  if (upper == "E" || upper == "H" || upper == "L") return true;
  std::string trimmed = Trim(entry);
  return trimmed.size() == 1 && trimmed[0] >= '1' && trimmed[0] <= '5';
}

MenuChoice RunMenu(Door& door, GameState& game) {
  for (;;) {
    DrawMenu(door);
    game.CategoryChoice = ToUpper(Trim(ReadEntry(door)));
    if (game.CategoryChoice == "E") return MenuChoice::kClosing;
    if (game.CategoryChoice == "H") {
      ShowHelp(door);
      continue;
    }
    if (game.CategoryChoice == "L") {
      ShowLeagueStandings(door);
      continue;
    }
    // Only "1" to "5" reach this line, which is why the index is used without a check.
    game.QuestionFile = kCategories[static_cast<size_t>(CategoryIndex(game))].question_file;
    return MenuChoice::kCategory;
  }
}

}  // namespace knowloft
