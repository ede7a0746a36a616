/*
 * Keeps the best scores of each ended month in a text file and draws the newest of those months as
 * a plain and an ANSI bulletin. EnterMonthInHallOfFame drives the writing: it parses the kept
 * text, gathers the board's and the league's places if the month is not there yet, appends their
 * lines and replaces the file. The parsed months, with the new one added, then go through HallText
 * twice, where a HallLook supplies what differs between the two bulletins. What AddHallLines
 * writes must stay readable to ParseHallLine, because the check against entering a month twice
 * works on the parsed months.
 */
#include "game/hall_of_fame.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "display/sysop_log.h"
#include "game/bulletins.h"
#include "game/json_text.h"
#include "game/players.h"
#include "game/terminal_safe.h"
#include "game/web_page.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/utf8_text.h"

namespace knowloft {

namespace {

// Takes exactly "yyyy-mm". The digits are checked before std::stoi, which throws on text without a
// number; "2026-13" has the right shape but fails the range check on the month.
std::optional<YearMonth> ParseMonthKey(std::string_view key) {
  if (key.size() != 7 || key[4] != '-') return std::nullopt;
  for (size_t i = 0; i < key.size(); ++i)
    if (i != 4 && (key[i] < '0' || key[i] > '9')) return std::nullopt;
  YearMonth month{std::stoi(std::string(key.substr(0, 4))),
                  std::stoi(std::string(key.substr(5, 2)))};
  if (month.month < 1 || month.month > 12) return std::nullopt;
  return month;
}

constexpr std::string_view kLeagueMark = "L,";

// "yyyy-mm,place,score,name", or a league place with kLeagueMark before
// it: nullopt for a line of another shape.
struct HallLine {
  YearMonth month;
  TopTenEntry entry;
  bool league;
};
// The name is everything after the third comma, so it may hold commas itself: "2026-12,1,500,DOE,
// JOHN" gives the score 500 and the name "DOE, JOHN". The place number is not read back; the order
// of the lines stands for it.
std::optional<HallLine> ParseHallLine(std::string_view line) {
  const bool league = line.substr(0, kLeagueMark.size()) == kLeagueMark;
  if (league) line.remove_prefix(kLeagueMark.size());
  const size_t first = line.find(',');
  if (first == std::string_view::npos) return std::nullopt;
  const size_t second = line.find(',', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const size_t third = line.find(',', second + 1);
  if (third == std::string_view::npos) return std::nullopt;
  std::optional<YearMonth> month = ParseMonthKey(line.substr(0, first));
  if (!month) return std::nullopt;
  // Held to the range of int32_t so that the cast below cannot change the value.
  const ClampedNumber score =
      NumberClampedIn(line.substr(second + 1, third - second - 1), INT32_MIN, INT32_MAX);
  return HallLine{
      *month, {static_cast<int32_t>(score.value), std::string(line.substr(third + 1))}, league};
}

void AddHallLines(std::vector<std::string>& lines, std::string_view mark, YearMonth month,
                  const std::vector<TopTenEntry>& places) {
  // The place is the index plus one, so `places` must already be sorted best first.
  for (size_t i = 0; i < places.size(); ++i)
    lines.push_back(std::string(mark) + MonthKey(month) + "," + std::to_string(i + 1) + "," +
                    std::to_string(places[i].score) + "," + places[i].name);
}

// Both blocks carry the same month and stand next to each other, which lets ParseHallOfFame gather
// them into one HallMonth.
std::string HallLines(const HallMonth& month) {
  std::vector<std::string> lines;
  AddHallLines(lines, "", month.month, month.places);
  AddHallLines(lines, kLeagueMark, month.month, month.league);
  return JoinCrLf(lines);
}

// The heading over a month's league places, indented as the month's name.
std::string LeagueHeading() { return std::string(10, ' ') + "In the league"; }

// Turned round before it is cut, so the oldest months drop out: of 14 months the first two are not
// shown. Nothing is sorted by date; the order of the file is relied on.
std::vector<HallMonth> NewestFirst(const std::vector<HallMonth>& months) {
  std::vector<HallMonth> shown(months.rbegin(), months.rend());
  if (shown.size() > static_cast<size_t>(kHallOfFameMonths)) shown.resize(kHallOfFameMonths);
  return shown;
}

std::string HallTitle(const Door& door) { return door.program.ProgramName + " Hall of Fame"; }
constexpr const char* kHallSubtitle = "The best of the last twelve months";
constexpr const char* kNoMonthYet = "No month has ended yet.";

}  // namespace

std::string MonthKey(YearMonth month) {
  char key[16];
  // The remainders bound the width of both numbers, so the key fits the buffer whatever the month
  // holds.
  std::snprintf(key, sizeof key, "%04d-%02d", month.year % 10000, month.month % 100);
  return key;
}

std::vector<TopTenEntry> PlayersTopTen() {
  std::vector<TopTenEntry> players;
  for (const StoredPlayer& stored : ReadAllPlayersLockHeld()) {
    const int32_t score = ScoreValue(stored.score);
    if (score > 0) players.push_back({score, stored.name});
  }
  // Stable, so when equal totals meet at the tenth place the record earlier in the file keeps it.
  // The cut must come after the sort.
  std::stable_sort(players.begin(), players.end(),
                   [](const TopTenEntry& a, const TopTenEntry& b) { return a.score > b.score; });
  if (players.size() > static_cast<size_t>(kTopTenPlaces)) players.resize(kTopTenPlaces);
  return players;
}

std::vector<TopTenEntry> LeagueMonthTopTen(Door& door, YearMonth month) {
  std::vector<TopTenEntry> league;
  // No file means no league and passes silently; only a file that is there but unreadable is
  // logged.
  if (!FileExists(kLeagueStandingsName)) return league;
  const std::optional<JsonValue> standings = ParseJsonObject(ReadWholeFile(kLeagueStandingsName));
  // Points into `standings`, which must live as long as `players` is used.
  const JsonValue* players = standings ? standings->Member("players") : nullptr;
  if (players == nullptr || players->kind != JsonValue::Kind::kArray) {
    LogForSysop(door, SystemLog::Level::kWarning,
                std::string(kLeagueStandingsName) +
                    " cannot be read: the hall of fame keeps the board's places alone");
    return league;
  }
  // Compared as text, such as "2026-12". Standings without a month are unequal too, so they are
  // never entered under a month they do not name.
  if (standings->Text("month") != MonthKey(month)) return league;
  for (const JsonValue& player : players->items) {
    // Counts the players taken, not those read: an entry passed over below does not use up a
    // place. The file's order is kept as the ranking.
    if (league.size() == static_cast<size_t>(kTopTenPlaces)) break;
    const std::optional<std::string> name = player.Text("name");
    const std::optional<std::string> board = player.Text("board");
    const JsonValue* score = player.Member("score");
    // One incomplete player is passed over without losing the rest. The score is clamped before
    // the cast because converting a double outside int32_t is undefined; 3000000000 becomes
    // 2147483647.
    if (!name || !board || score == nullptr || score->kind != JsonValue::Kind::kNumber) continue;
    // The hall's lines are one a place: a name or tag must not break one.
    league.push_back({static_cast<int32_t>(std::clamp<double>(score->number, INT32_MIN, INT32_MAX)),
                      BlankControlBytes(Utf8AsCp437(*name) + " (" + Utf8AsCp437(*board) + ")")});
  }
  return league;
}

std::vector<HallMonth> ParseHallOfFame(const std::string& text) {
  std::vector<HallMonth> months;
  for (const std::string& line : SplitTextLines(text)) {
    std::optional<HallLine> parsed = ParseHallLine(line);
    if (!parsed) continue;
    // Only the month read last is compared, so the lines of one month must stand together. A line
    // that was passed over does not split a month.
    if (months.empty() || months.back().month != parsed->month)
      months.push_back({parsed->month, {}, {}});
    (parsed->league ? months.back().league : months.back().places).push_back(parsed->entry);
  }
  return months;
}

std::vector<HallMonth> ReadHallOfFame() {
  if (!FileExists(kHallOfFameName)) return {};
  return ParseHallOfFame(ReadWholeFile(kHallOfFameName));
}

std::string MonthName(YearMonth month) {
  static constexpr std::array<const char*, 12> kNames = {
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  // Keeps the index inside the table for a month out of range: 0 reads as January, 13 as December.
  const int index = std::clamp(month.month, 1, 12) - 1;
  return std::string(kNames[index]) + " " + std::to_string(month.year);
}

std::string HallBulletinName(const Door& door) { return Trim(door.program.ProgramId) + "H.BLT"; }

namespace {

// What sets the two hall bulletins apart: the ANSI one's colours and rules.
struct HallLook {
  // The plain bulletin leaves title and heading empty, so the lines can be built with these in
  // front without asking which bulletin is being drawn.
  std::string title, heading, rule;
  std::string (*place_colour)(int place);
};

// Gives the plain look a function to call, so place_colour needs no test for null.
std::string NoColour(int) { return ""; }

// The month's name, its places, and the league's under their heading.
void AddMonthLines(std::vector<std::string>& lines, const HallMonth& month, const HallLook& look) {
  lines.push_back(look.heading + std::string(10, ' ') + MonthName(month.month));
  // Used for both lists, so the league's places are numbered from 1 again.
  auto add_places = [&](const std::vector<TopTenEntry>& places) {
    for (size_t i = 0; i < places.size(); ++i) {
      const int place = static_cast<int>(i) + 1;
      lines.push_back(look.place_colour(place) + PlainPlaceLine(place, places[i]));
    }
  };
  add_places(month.places);
  if (!month.league.empty()) lines.push_back(look.heading + LeagueHeading());
  add_places(month.league);
  lines.push_back("");
}

std::string HallText(const Door& door, const std::vector<HallMonth>& months, const HallLook& look) {
  std::vector<std::string> lines{look.title + CentredLine(HallTitle(door)),
                                 look.heading + CentredLine(kHallSubtitle), look.rule};
  // The cut to the newest months happens here, so callers pass the full list.
  const std::vector<HallMonth> shown = NewestFirst(months);
  if (shown.empty()) lines.push_back(look.heading + CentredLine(kNoMonthYet));
  for (const HallMonth& month : shown) AddMonthLines(lines, month, look);
  lines.push_back(look.rule);
  return JoinCrLf(lines);
}

}  // namespace

std::string PlainHallText(const Door& door, const std::vector<HallMonth>& months) {
  return HallText(door, months, {"", "", PlainRule(), NoColour});
}

// The plain layout in the top-ten bulletin's colours: blanks stand where
// that bulletin moves the cursor, so both bulletins line up the same.
std::string AnsiHallText(const Door& door, const std::vector<HallMonth>& months) {
  return HallText(door, months,
                  {Sgr(kAnsiTitleColours), Sgr(kAnsiDateColours), AnsiRule(), AnsiPlaceColour});
}

void EnterMonthInHallOfFame(Door& door, YearMonth ended) {
  // The text is kept beside the months parsed from it: new lines are appended to the text itself,
  // which is how lines the parser passes over survive the rewrite.
  const std::string old_text =
      FileExists(kHallOfFameName) ? ReadWholeFile(kHallOfFameName) : std::string();
  std::vector<HallMonth> months = ParseHallOfFame(old_text);
  // Looks through all months, not just the last, so a repeated run adds nothing.
  const bool entered = std::any_of(months.begin(), months.end(),
                                   [&](const HallMonth& m) { return m.month == ended; });
  if (!entered) {
    HallMonth month{ended, PlayersTopTen(), LeagueMonthTopTen(door, ended)};
    std::string text = old_text;
    // Without a line end on the last old line, the first new line would run on into it.
    if (!text.empty() && text.back() != '\n') text += "\r\n";
    text += HallLines(month);
    // Replaced whole: a crash in the middle leaves the old hall, never a
    // cut one, and the player file is still there to try again.
    ReplaceFile(kHallOfFameName, text);
    // The bulletins below are drawn from this list, not from the file read again.
    months.push_back(std::move(month));
  }
  // Done even when the month was already entered: a run that failed after replacing the hall file
  // but before the bulletins is made good by the next one.
  const std::string plain_name = HallBulletinName(door);
  ReplaceFile(plain_name, PlainHallText(door, months));
  ReplaceFile(GraphicsBulletinName(plain_name), AnsiHallText(door, months));
}

}  // namespace knowloft
