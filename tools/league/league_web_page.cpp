#include "league_web_page.h"

#include "core/door.h"
#include "dropfile/quiet_platform.h"
#include "game/game_state.h"
#include "game/web_page.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/utf8_text.h"

namespace knowloft::league {

namespace {

// The door's JSON opens with "{", a line break and `  "board": "...",`.
constexpr std::string_view kBoardStart = "{\n  \"board\": \"";

std::optional<uint32_t> HexValue(std::string_view digits) {
  if (digits.size() != 4) return std::nullopt;
  uint32_t value = 0;
  for (char c : digits) {
    value <<= 4;
    if (c >= '0' && c <= '9')
      value |= static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      value |= static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      value |= static_cast<uint32_t>(c - 'A' + 10);
    else
      return std::nullopt;
  }
  return value;
}

// A character as the drop file would have had it; one code page 437 has
// not (the page shows no controls anyway) becomes a blank.
char AsCp437(char32_t ch) {
  std::optional<uint8_t> code = ch < 0x20 || ch == 0x7f ? std::nullopt : UnicodeToCp437(ch);
  return static_cast<char>(code.value_or(' '));
}

}  // namespace

std::optional<std::string> BoardNameOfWebJson(const std::string& json) {
  if (json.compare(0, kBoardStart.size(), kBoardStart) != 0) return std::nullopt;
  std::string name;
  size_t at = kBoardStart.size();
  while (at < json.size()) {
    const char c = json[at];
    if (c == '"') return name;
    if (c == '\\') {
      if (at + 1 >= json.size()) return std::nullopt;
      const char escaped = json[at + 1];
      if (escaped == 'u') {
        std::optional<uint32_t> value = HexValue(std::string_view(json).substr(at + 2, 4));
        if (!value) return std::nullopt;
        name += AsCp437(*value);
        at += 6;
      } else {
        name += escaped == '"' || escaped == '\\' || escaped == '/' ? escaped : ' ';
        at += 2;
      }
      continue;
    }
    std::optional<char32_t> ch = NextUtf8Char(json, at);
    if (!ch) return std::nullopt;
    name += AsCp437(*ch);
  }
  return std::nullopt;  // cut short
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
  for (const MemoryLog::Entry& entry : log.entries) run.Log(entry.message);
}

}  // namespace knowloft::league
