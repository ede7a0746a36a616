#include "game/web_page.h"

#include <cstdio>

#include "game/ansi_html.h"
#include "game/terminal_safe.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/utf8_text.h"

namespace knowloft {

namespace {

constexpr size_t kLeaguePlaces = 10;

// A name from a caller or a board as UTF-8, with nothing a reader could
// take as a control.
std::string ShownUtf8(const std::string& text) {
  return Cp437AsUtf8(BlankControlBytes(text), LowBytes::kControls);
}

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    const uint8_t byte = static_cast<uint8_t>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string JsonPlace(int place, const std::string& name, int32_t score) {
  return "{\"place\": " + std::to_string(place) + ", \"name\": " + JsonString(ShownUtf8(name)) +
         ", \"score\": " + std::to_string(score) + "}";
}

std::string JoinedJson(const std::vector<std::string>& items, const std::string& indent) {
  if (items.empty()) return "[]";
  std::string out = "[\n";
  for (size_t i = 0; i < items.size(); ++i)
    out += indent + "  " + items[i] + (i + 1 < items.size() ? ",\n" : "\n");
  return out + indent + "]";
}

// The standings in the top-ten bulletin's layout and colours, each name
// with its board.
std::string AnsiLeagueText(const Door& door, const std::vector<LeagueStanding>& league) {
  std::vector<std::string> lines{
      Sgr(kAnsiTitleColours) + CentredLine(door.program.ProgramName + " League Standings"),
      AnsiRule()};
  for (size_t i = 0; i < league.size(); ++i) {
    const int place = static_cast<int>(i) + 1;
    lines.push_back(
        AnsiPlaceColour(place) +
        PlainPlaceLine(place, {league[i].score, league[i].name + " (" + league[i].board + ")"}));
  }
  lines.push_back(AnsiRule());
  return JoinCrLf(lines);
}

std::string Section(const std::string& id, const std::string& heading, const std::string& ansi) {
  return "<section aria-labelledby=\"" + id + "\">\n<h2 id=\"" + id + "\">" + heading +
         "</h2>\n<pre class=\"bulletin\">" + AnsiToHtml(ansi) + "</pre>\n</section>\n";
}

std::string IsoNow(Clock& clock) {
  const ClockReading r = clock.Now();
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", r.year % 10000, r.month % 100,
                r.day % 100, r.hour % 100, r.minute % 100, r.second % 100);
  return text;
}

}  // namespace

std::vector<LeagueStanding> ParseLeagueStandings(const std::string& text) {
  std::vector<LeagueStanding> standings;
  for (const std::string& line : SplitTextLines(text)) {
    if (standings.size() == kLeaguePlaces) break;
    const size_t first = line.find(',');
    const size_t second = first == std::string::npos ? first : line.find(',', first + 1);
    if (second == std::string::npos) continue;
    const std::string score = Trim(line.substr(0, first));
    if (score.empty() || score.find_first_not_of("-0123456789") != std::string::npos) continue;
    standings.push_back({static_cast<int32_t>(NumberClampedIn(score, INT32_MIN, INT32_MAX).value),
                         Trim(line.substr(first + 1, second - first - 1)),
                         line.substr(second + 1)});
  }
  return standings;
}

std::optional<std::vector<LeagueStanding>> ReadLeagueStandings() {
  if (!FileExists(kLeagueStandingsName)) return std::nullopt;
  return ParseLeagueStandings(ReadWholeFile(kLeagueStandingsName));
}

std::string WebPageHtml(const Door& door, const WebScores& scores) {
  const std::string board = HtmlEscaped(ShownUtf8(scores.board));
  const std::string program = HtmlEscaped(Trim(door.program.ProgramName));
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>" +
      board + ": " + program +
      " scores</title>\n"
      "<link rel=\"stylesheet\" href=\"knowloft.css\">\n</head>\n<body>\n<main>\n<h1>" +
      board + ": " + program + "</h1>\n";
  page += Section("top-ten", "Top Ten Scores", AnsiBulletinText(scores.heading, scores.top_ten));
  if (scores.league)
    page += Section("league", "League Standings", AnsiLeagueText(door, *scores.league));
  page += Section("hall-of-fame", "Hall of Fame", AnsiHallText(door, scores.hall));
  page += "<p class=\"updated\">Last updated " + HtmlEscaped(scores.updated) +
          " (<a href=\"knowloft.json\">the scores as JSON</a>)</p>\n</main>\n</body>\n</html>\n";
  return page;
}

std::string WebScoresJson(const Door& door, const WebScores& scores) {
  std::vector<std::string> top_ten;
  for (int place = 1; place <= kTopTenPlaces; ++place)
    top_ten.push_back(
        JsonPlace(place, scores.top_ten[place - 1].name, scores.top_ten[place - 1].score));
  std::vector<std::string> hall;
  for (auto month = scores.hall.rbegin(); month != scores.hall.rend(); ++month) {
    std::vector<std::string> places;
    for (size_t i = 0; i < month->places.size(); ++i)
      places.push_back(
          JsonPlace(static_cast<int>(i) + 1, month->places[i].name, month->places[i].score));
    hall.push_back("{\"month\": \"" + MonthKey(month->month) +
                   "\", \"places\": " + JoinedJson(places, "    ") + "}");
  }
  std::string json = "{\n  \"board\": " + JsonString(ShownUtf8(scores.board)) +
                     ",\n  \"program\": " + JsonString(Trim(door.program.ProgramName)) +
                     ",\n  \"updated\": " + JsonString(scores.updated) +
                     ",\n  \"topTen\": " + JoinedJson(top_ten, "  ");
  if (scores.league) {
    std::vector<std::string> league;
    for (size_t i = 0; i < scores.league->size(); ++i) {
      const LeagueStanding& standing = (*scores.league)[i];
      league.push_back("{\"place\": " + std::to_string(i + 1) +
                       ", \"board\": " + JsonString(ShownUtf8(standing.board)) +
                       ", \"name\": " + JsonString(ShownUtf8(standing.name)) +
                       ", \"score\": " + std::to_string(standing.score) + "}");
    }
    json += ",\n  \"league\": " + JoinedJson(league, "  ");
  }
  return json + ",\n  \"hallOfFame\": " + JoinedJson(hall, "  ") + "\n}\n";
}

std::string DefaultWebStylesheet() {
  std::string css =
      "/* The board's scores page. Replace this file to restyle it; the door\n"
      "   writes it only when it is missing. fN and bM are the PC's sixteen\n"
      "   foreground and eight background colours of the ANSI bulletins. */\n"
      "body { background: #000; color: #aaa; margin: 1em; }\n"
      "h1, h2 { font-family: sans-serif; color: #fff; }\n"
      "h2 { font-size: 1.1em; color: #5ff; }\n"
      "pre.bulletin { font-family: \"DejaVu Sans Mono\", monospace; font-size: 16px;\n"
      "  line-height: 1.2; margin: 0 0 1.5em 0; white-space: pre; overflow-x: auto; }\n"
      ".updated { font-family: sans-serif; font-size: 0.9em; }\n"
      "a { color: #5ff; }\n";
  static constexpr const char* kPalette[16] = {
      "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
      "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};
  for (int i = 0; i < 16; ++i)
    css += ".f" + std::to_string(i) + " { color: " + kPalette[i] + "; }\n";
  for (int i = 0; i < 8; ++i)
    css += ".b" + std::to_string(i) + " { background: " + kPalette[i] + "; }\n";
  return css;
}

void WriteWebPage(Door& door) {
  WebScores scores{door.caller.BbsName,       IsoNow(door.platform.clock),
                   MakeBulletinHeading(door), LoadTopTen(door).list,
                   ReadHallOfFame(),          ReadLeagueStandings()};
  MakeDirectory(kWebDirectory);
  if (!FileExists(kWebStylesheetName)) ReplaceFile(kWebStylesheetName, DefaultWebStylesheet());
  ReplaceFile(kWebPageName, WebPageHtml(door, scores));
  ReplaceFile(kWebScoresName, WebScoresJson(door, scores));
}

}  // namespace knowloft
