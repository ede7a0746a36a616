/*
 * Collects the board's scores into one WebScores value and renders it twice, as an HTML page and
 * as JSON, so both files show the same scores and the same time stamp. WriteWebPage drives it: it
 * fills the value from the score file, the hall of fame and the league's files, then hands it to
 * the two renderers, which open no score files themselves. Text is escaped for its destination
 * while the output is built; the league's JSON is the exception and goes in as it stands.
 */
#include "game/web_page.h"

#include <cstdio>

#include "display/sysop_log.h"
#include "game/ansi_html.h"
#include "game/json_text.h"
#include "game/league_view.h"
#include "game/terminal_safe.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/utf8_text.h"

namespace knowloft {

namespace {

// A name from a caller or a board as UTF-8, with nothing a reader could
// take as a control.
std::string ShownUtf8(const std::string& text) {
  // Blanking has to come first, while each character is still one code page 437 byte. UTF-8
  // continuation bytes lie in 0x80-0xBF, so blanking after the conversion would break up letters
  // that had just been made.
  return Cp437AsUtf8(BlankControlBytes(text), LowBytes::kControls);
}

std::string JsonPlace(int place, const std::string& name, int32_t score) {
  return "{\"place\": " + std::to_string(place) + ", \"name\": " + JsonString(ShownUtf8(name)) +
         ", \"score\": " + std::to_string(score) + "}";
}

// `indent` is that of the closing bracket, and items sit two blanks deeper. The last item gets no
// comma, because JSON allows none before the bracket.
std::string JoinedJson(const std::vector<std::string>& items, const std::string& indent) {
  if (items.empty()) return "[]";
  std::string out = "[\n";
  for (size_t i = 0; i < items.size(); ++i)
    out += indent + "  " + items[i] + (i + 1 < items.size() ? ",\n" : "\n");
  return out + indent + "]";
}

std::string JsonPlaces(const std::vector<TopTenEntry>& entries) {
  std::vector<std::string> places;
  for (size_t i = 0; i < entries.size(); ++i)
    places.push_back(JsonPlace(static_cast<int>(i) + 1, entries[i].name, entries[i].score));
  // Four blanks, because WebScoresJson puts each month's entry at that depth, so the bracket lines
  // up with the entry that holds it.
  return JoinedJson(places, "    ");
}

std::string Section(const std::string& id, const std::string& heading, const std::string& ansi) {
  // `id` and `heading` go into the markup unescaped, so pass only fixed text that is valid HTML;
  // `ansi` is converted by AnsiToHtml.
  return "<section aria-labelledby=\"" + id + "\">\n<h2 id=\"" + id + "\">" + heading +
         "</h2>\n<pre class=\"bulletin\">" + AnsiToHtml(ansi) + "</pre>\n</section>\n";
}

std::string IsoNow(Clock& clock) {
  const ClockReading r = clock.Now();
  char text[32];
  // The remainders hold each field to its width: a full stamp is 19 characters and fits the buffer
  // with its end mark.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", r.year % 10000, r.month % 100,
                r.day % 100, r.hour % 100, r.minute % 100, r.second % 100);
  return text;
}

}  // namespace

std::string WebPageHtml(const Door& door, const WebScores& scores) {
  // Trimming follows the blanking, so a board name made only of control bytes ends up empty and
  // the heading falls back to the program's name alone.
  const std::string board = HtmlEscaped(Trim(ShownUtf8(scores.board)));
  const std::string program = HtmlEscaped(Trim(door.program.ProgramName));
  // A door started without a BBS (a console game) has no board's name.
  const std::string heading = board.empty() ? program : board + ": " + program;
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>" +
      heading +
      " scores</title>\n"
      "<link rel=\"stylesheet\" href=\"knowloft.css\">\n</head>\n<body>\n<main>\n<h1>" +
      heading + "</h1>\n";
  page += Section("top-ten", "Top Ten Scores", AnsiBulletinText(scores.heading, scores.top_ten));
  if (scores.league_ansi) page += Section("league", "League Standings", *scores.league_ansi);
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
  // The hall is held oldest month first; walking it backwards puts the newest month first in the
  // JSON.
  for (auto month = scores.hall.rbegin(); month != scores.hall.rend(); ++month) {
    std::string entry =
        "{\"month\": \"" + MonthKey(month->month) + "\", \"places\": " + JsonPlaces(month->places);
    // The entry's closing brace is added only at the push below, so this member can still join it.
    // A month without league places has no "league" key at all.
    if (!month->league.empty()) entry += ", \"league\": " + JsonPlaces(month->league);
    hall.push_back(entry + "}");
  }
  std::string json = "{\n  \"board\": " + JsonString(ShownUtf8(scores.board)) +
                     ",\n  \"program\": " + JsonString(Trim(door.program.ProgramName)) +
                     ",\n  \"updated\": " + JsonString(scores.updated) +
                     ",\n  \"topTen\": " + JoinedJson(top_ten, "  ");
  // Inserted raw as a nested object, not as a quoted string, so it must already be valid JSON. The
  // comma comes with the member, so leaving the league out leaves no stray comma behind.
  if (scores.league_json) json += ",\n  \"league\": " + *scores.league_json;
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
  // Backgrounds reuse the first eight palette entries: .b4 has the same #aa0000 as .f4, while the
  // bright .f12 has no background twin.
  for (int i = 0; i < 8; ++i)
    css += ".b" + std::to_string(i) + " { background: " + kPalette[i] + "; }\n";
  return css;
}

void WriteWebPage(Door& door) {
  // The values follow the order of WebScores' fields, so a field added or moved there must be
  // matched here. LoadTopTen holds the score file's lock only while it reads, so what is written
  // below is a snapshot.
  WebScores scores{door.caller.BbsName,
                   IsoNow(door.platform.clock),
                   MakeBulletinHeading(door),
                   LoadTopTen(door).list,
                   ReadHallOfFame(),
                   std::nullopt,
                   std::nullopt};
  const std::string league_bulletin = GraphicsBulletinName(LeagueBulletinFileName());
  // The league's bulletin and its JSON are looked for separately, so the page can show the
  // standings even when the JSON has to leave them out.
  if (FileExists(league_bulletin)) scores.league_ansi = ReadWholeFile(league_bulletin);
  if (FileExists(kLeagueStandingsName)) {
    std::string json = ReadWholeFile(kLeagueStandingsName);
    if (IsJsonObject(json))
      scores.league_json = std::move(json);
    else
      LogForSysop(door, SystemLog::Level::kWarning,
                  std::string(kLeagueStandingsName) +
                      " is no JSON object: the web page's JSON leaves the league out");
  }
  MakeDirectory(kWebDirectory);
  // The folder must exist before this write. An existing stylesheet is left alone, which keeps the
  // sysop's own styling from one closing to the next.
  if (!FileExists(kWebStylesheetName)) ReplaceFile(kWebStylesheetName, DefaultWebStylesheet());
  ReplaceFile(kWebPageName, WebPageHtml(door, scores));
  ReplaceFile(kWebScoresName, WebScoresJson(door, scores));
}

}  // namespace knowloft
