#include "league_web_page.h"

#include "core/door.h"
#include "dropfile/quiet_platform.h"
#include "game/game_state.h"
#include "game/json_text.h"
#include "game/web_page.h"
#include "platform/files.h"
#include "platform/utf8_text.h"

namespace knowloft::league {

std::optional<std::string> BoardNameOfWebJson(const std::string& json) {
  std::optional<JsonValue> scores = ParseJsonObject(json);
  if (!scores) return std::nullopt;
  std::optional<std::string> board = scores->Text("board");
  if (!board) return std::nullopt;
  return Utf8AsCp437(*board);
}

std::string WebPageBoardName(const LeagueConfig& config) {
  if (!config.bbs_name.empty()) return config.bbs_name;
  if (FileExists(kWebScoresName))
    if (std::optional<std::string> name = BoardNameOfWebJson(ReadWholeFile(kWebScoresName)))
      return *name;
  return "";
}

void RewriteWebPage(LeagueRun& run, const LeagueConfig& config) {
  // The page code reads what a door reads; nothing of a call is needed.
  NoShell shell;
  NoPorts ports;
  NoWaiter waiter;
  LocalScreen screen;
  HeadlessConsole console;
  ProcessEnvironment env;
  MemoryLog log;
  QueuedSignalEvents signals;
  Platform platform{run.clock, screen, console, shell, env, ports, waiter, log, signals};
  Door door(platform);
  door.program = {kProgramName, kVersionText, kProgramId};
  door.caller.BbsName = WebPageBoardName(config);
  WriteWebPage(door);
  // The page code's warnings are held only in memory, so they are gone unless they are copied to
  // the run's log before this function returns.
  for (const MemoryLog::Entry& entry : log.entries) run.Log(entry.message);
}

}  // namespace knowloft::league
