#include "game/show_top_ten.h"

#include <array>
#include <optional>

#include "display/clearing.h"
#include "display/display_text.h"
#include "door/get_input.h"
#include "door/prompts.h"
#include "game/bulletins.h"
#include "game/terminal_safe.h"
#include "game/top_ten.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"

namespace knowloft {

namespace {

constexpr size_t kBulletinLines = 14;
// Colour of each bulletin line: title, date, rule, place 1, places 2-10, rule.
constexpr std::array<int, kBulletinLines> kLineColours = {15, 10, 14, 12, 11, 11, 11,
                                                          11, 11, 11, 11, 11, 11, 14};

bool CallerDeclines(Door& door) {
  DisplayText(door, "                Would you like to see the Top Ten List? [Y/n] > ",
              {.fg = 14, .row = 11, .col = 1});
  GetInput(
      door,
      {.maxLength = 1, .echoFg = 10, .autoFinish = 1, .prompt = "", .promptFg = 11, .echo = 1});
  return ToUpper(door.state.InputResult) == "N";
}

void ReportMissingList(Door& door) {
  NewLines(door, 2);
  DisplayText(door, "Sorry, couldn't find the Top Ten List!",
              {.fg = 12, .bell = 1, .newline = 1, .centre = 1});
  PressEnter(door);
}

// The plain bulletin's name from the score file; nullopt when the score file
// was too short and has been removed. Without a score file the default name.
std::optional<std::string> BulletinToShow(Door& door) {
  const std::string score_file = ScoreFileName(door);
  FileLock lock(score_file);
  if (!FileExists(score_file)) return DefaultBulletinName(door);
  if (FileSize(score_file).value_or(0) < kShortestScoreFile) {
    RemoveFile(score_file);
    return std::nullopt;
  }
  return ReadTextLines(score_file).front();  // ten bytes make at least one line
}

}  // namespace

void ShowBulletinLines(Door& door, const std::string& bulletin) {
  std::vector<std::string> lines = ReadTextLines(Trim(bulletin));
  if (lines.size() < kBulletinLines)
    ThrowFailure(kInputPastEnd, 0, bulletin + " has too few lines");
  ClearScreen(door);
  for (size_t i = 0; i < kBulletinLines; ++i)
    // A bulletin edited by hand must not reach the caller's terminal as commands.
    DisplayText(door, BlankControlBytes(lines[i]),
                {.fg = kLineColours[i], .newline = 1, .markup = 0});
}

void ShowTopTen(Door& door, TopTenAsk ask) {
  ClearScreen(door);
  if (ask == TopTenAsk::kAskFirst && CallerDeclines(door)) return;
  std::optional<std::string> bulletin = BulletinToShow(door);
  if (!bulletin) {
    ReportMissingList(door);
    return;
  }
  ShowBulletinLines(door, *bulletin);
  PressEnter(door);
}

}  // namespace knowloft
