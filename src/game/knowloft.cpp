#include "game/knowloft.h"

#include <new>
#include <optional>

#include "display/clearing.h"
#include "display/display_text.h"
#include "display/error_trap.h"
#include "display/sysop_log.h"
#include "door/command_tail.h"
#include "door/get_input.h"
#include "door/prompts.h"
#include "door/refusal.h"
#include "door/startup.h"
#include "game/activity_log.h"
#include "game/closing.h"
#include "game/daily_limit.h"
#include "game/game_state.h"
#include "game/hall_of_fame.h"
#include "game/local_notice.h"
#include "game/menu.h"
#include "game/month_setting.h"
#include "game/players.h"
#include "game/question_file.h"
#include "game/question_screen.h"
#include "game/sysop_config.h"
#include "game/top_ten.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/month_zone.h"
#include "platform/text.h"

namespace knowloft {

namespace {

// A console start with nothing else on the command line skips the log, the
// monthly clearing and the ANSI question.
bool PlainLocalStart(const Door& door) { return LocalStartOf(door) == LocalStart::kAlone; }

std::string AskAboutAnsi(Door& door) {
  DisplayText(door, "This Door game requires Ansi Graphics Does your System support them?",
              {.fg = 10, .row = 9, .col = 2, .newline = 1});
  GetInput(door, {.timeLimit = 120,
                  .echoFg = 10,
                  .autoFinish = 1,
                  .prompt = "Your choice please <YES,NO, OR EXIT>",
                  .promptFg = 14,
                  .promptRow = 10,
                  .promptCol = 2,
                  .echo = 1});
  return door.state.InputResult;
}

void TitleScreen(Door& door) {
  ClearScreen(door);
  SendRawFile(door, "0001.DAT");
  PressEnter(door);
}

[[noreturn]] void Play(Door& door, GameState& game) {
  for (;;) {
    if (RunMenu(door, game) == MenuChoice::kClosing) ClosingSequence(door, game);
    if (PlayCategory(door, game) == AfterCategory::kClosing) ClosingSequence(door, game);
  }
}

}  // namespace

bool AnsiAnswerSaysYes(const std::string& answer) {
  std::string upper = ToUpper(Trim(answer));
  return upper == "Y" || upper == "YES";
}

bool AnsiAnswerLeaves(const std::string& answer) {
  std::string upper = ToUpper(answer);
  return upper == "N" || upper == "E";
}

namespace {

std::optional<YearMonth> MonthToClear(Door& door, const std::string& zone) {
  std::optional<int64_t> written = FileWrittenTime(kPlayersFileName);
  if (!written) return std::nullopt;
  const YearMonth written_month = MonthInZone(*written, zone);
  const YearMonth now = MonthInZone(UnixSecondsOfLocal(door.platform.clock.Now()), zone);
  if (now <= written_month) return std::nullopt;
  return written_month;
}

}  // namespace

void ClearPlayersAtNewMonth(Door& door) {
  // Once a month: at the first start in a month later than the one the
  // player file was last written in (progress made on the 1st is kept),
  // both months taken in the board's zone.
  const std::string zone = ReadMonthZone();
  if (!MonthToClear(door, zone)) return;
  try {
    FileLock lock(kPlayersFileName);
    // Asked again under the lock: another node may have cleared it and a
    // caller of the new month written it since.
    std::optional<YearMonth> ended = MonthToClear(door, zone);
    if (!ended) return;
    LogForSysop(door, SystemLog::Level::kNotice,
                "new month in " + ZoneDescription(zone) + ": " + MonthName(*ended) +
                    " goes to the hall of fame and " + kPlayersFileName + " is cleared");
    try {
      EnterMonthInHallOfFame(door, *ended);
    } catch (const RunTimeFailure& failure) {
      // The month's scores would be lost with the file: it stays, and the
      // next start tries again.
      LocalNotice(door, std::string("Could not write the hall of fame, ") + kPlayersFileName +
                            " kept: " + failure.what());
      return;
    }
    RemoveFile(kPlayersFileName);
  } catch (const RunTimeFailure& failure) {
    LocalNotice(door, std::string("Could not delete ") + kPlayersFileName + ": " + failure.what());
  }
}

void RunKnowloft(Door& door) {
  door.program = {kProgramName, kVersionText, kProgramId};
  try {
    DoorStartup(door);
    DetectAnsi(door);
    door.caller.ColorEnabled = kOn;
    ReadSysopConfig();
    CheckQuestionFiles();
    ReadDailyQuestionLimit();  // a broken setting stops the door before the caller plays
    SweepTopTenLeftovers(door);
    GameState game;
    if (!PlainLocalStart(door)) {
      LogStart(door);
      ClearScreen(door);
      ClearPlayersAtNewMonth(door);
      std::string answer = AskAboutAnsi(door);
      if (AnsiAnswerLeaves(answer)) ClosingSequence(door, game);
      // The caller's own word counts where the terminal did not answer the
      // door's request: the screens that follow are ANSI.
      if (AnsiAnswerSaysYes(answer)) door.caller.AnsiMode = kOn;
    }
    TitleScreen(door);
    Play(door, game);
  } catch (const StartRefusal& refusal) {
    RefuseStart(door, refusal);
  } catch (const RunTimeFailure& failure) {
    ErrorTrap(door, failure);
  } catch (const std::bad_alloc&) {
    ErrorTrap(door, kOutOfMemory, 0);
  } catch (const std::exception&) {
    ErrorTrap(door, 0, 0);  // no code of its own: "Undefined error"
  }
}

}  // namespace knowloft
