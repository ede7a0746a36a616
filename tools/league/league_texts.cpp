/*
 * Writes and reads the line-based bodies of standings and rosters, and holds the tests for the
 * ids, tags, addresses and months in them. A body starts with its kind line, followed by "word
 * value" lines. Both parsers let ReadFields sort these into single and repeated lines, then test
 * every value they use and return either the filled struct or a TextFault with the reason. A
 * change to a line written by a Body function needs the same change in its parser. Signatures are
 * not handled here.
 */
#include "league_texts.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

namespace knowloft::league {

namespace {

// The cast matters: the isdigit family is undefined for negative values, which a plain char above
// 127 can be.
bool AllOf(std::string_view text, int (*test)(int)) {
  return std::all_of(text.begin(), text.end(),
                     [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

// The test for empty is needed because all_of is true for an empty range.
bool IsDigits(std::string_view text) { return !text.empty() && AllOf(text, isdigit); }
bool IsHex(std::string_view text) { return !text.empty() && AllOf(text, isxdigit); }

// Reads a number only if it fills the whole text. "12x", "+5", an empty text and a value too large
// for the type all give none, and so does "-1" for an unsigned type.
template <typename Number>
std::optional<Number> NumberOf(std::string_view text) {
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::vector<std::string_view> Lines(std::string_view body) {
  std::vector<std::string_view> lines;
  while (!body.empty()) {
    size_t end = body.find('\n');
    if (end == std::string_view::npos) end = body.size();
    lines.push_back(body.substr(0, end));
    // The last line may lack its line feed; the minimum then keeps the cut from running past the
    // end. "a\n\nb" gives three lines, the middle one empty.
    body.remove_prefix(std::min(body.size(), end + 1));
  }
  return lines;
}

// The word before the first blank and the rest.
std::pair<std::string_view, std::string_view> WordAndRest(std::string_view line) {
  const size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return {line, {}};
  // The rest is not trimmed, so further blanks at the start of a player's name are kept.
  return {line.substr(0, blank), line.substr(blank + 1)};
}

// Splits off count - 1 words and leaves the remainder whole as the last one: "500 3 JOHN DOE" with
// count 3 gives "500", "3" and "JOHN DOE". A short text is filled up with empty words, so callers
// can index up to count - 1 without a check; the number tests then reject the empty ones.
std::vector<std::string_view> Words(std::string_view text, size_t count) {
  std::vector<std::string_view> words;
  while (words.size() + 1 < count) {
    auto [word, rest] = WordAndRest(text);
    words.push_back(word);
    text = rest;
  }
  words.push_back(text);
  return words;
}

// The single-valued fields of a body and its repeated lines of `repeated`.
struct Fields {
  // The transparent comparison lets Field look up a string_view without building a string.
  std::map<std::string, std::string, std::less<>> single;
  // These are views into the body, which must outlive this struct.
  std::vector<std::string_view> repeated;
  // Empty when the body was read without a fault.
  std::string fault;
};

// The first line must equal `kind` exactly; after it the order is free. A single word that comes
// twice is a fault, not a silent override, so a body cannot carry two serials. Words the parsers
// do not ask for are stored and have no effect.
Fields ReadFields(std::string_view body, std::string_view kind, std::string_view repeated) {
  Fields fields;
  std::vector<std::string_view> lines = Lines(body);
  if (lines.empty() || lines.front() != kind) {
    fields.fault = "not a " + std::string(kind) + " text";
    return fields;
  }
  for (size_t i = 1; i < lines.size(); ++i) {
    auto [word, rest] = WordAndRest(lines[i]);
    if (word == repeated)
      fields.repeated.push_back(rest);
    else if (!fields.single.emplace(std::string(word), std::string(rest)).second)
      fields.fault = "the line \"" + std::string(word) + "\" twice";
  }
  return fields;
}

// A missing line reads as an empty text, which the tests in both parsers reject, so absent and
// empty need no separate handling.
std::string Field(const Fields& fields, std::string_view word) {
  auto found = fields.single.find(word);
  return found == fields.single.end() ? std::string() : found->second;
}

std::optional<PlayerStanding> ParsePlayer(std::string_view text) {
  // One word for the score, one for each category, and the name last, because it may contain
  // blanks.
  std::vector<std::string_view> words = Words(text, 2 + kCategories);
  PlayerStanding player;
  std::optional<int32_t> score = NumberOf<int32_t>(words[0]);
  if (!score) return std::nullopt;
  player.score = *score;
  for (int c = 0; c < kCategories; ++c) {
    std::optional<int32_t> position = NumberOf<int32_t>(words[1 + c]);
    if (!position) return std::nullopt;
    player.positions[c] = *position;
  }
  player.name = std::string(words.back());
  // Control characters are refused; bytes above 127 pass, as names are in code page 437.
  if (player.name.empty() || !std::all_of(player.name.begin(), player.name.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 32 && c != 127;
      }))
    return std::nullopt;
  return player;
}

}  // namespace

bool IsLeagueId(std::string_view text) {
  return !text.empty() && text.size() <= 16 && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
  });
}

// Only ASCII capitals and digits, at most 8. The tag becomes a single word in roster lines and
// part of the name of a held packet, so blanks, dots and slashes must stay out.
bool IsBoardTag(std::string_view text) {
  return !text.empty() && text.size() <= 8 && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

bool IsFtnAddress(std::string_view text) {
  const size_t colon = text.find(':');
  const size_t slash = text.find('/');
  if (colon == std::string_view::npos || slash == std::string_view::npos || slash < colon)
    return false;
  // For "2:5/10.3" the zone is "2", the net "5", the node "10" and the point "3". The point may be
  // absent, but "2:5/10." fails, since a dot needs digits after it.
  std::string_view node = text.substr(slash + 1);
  const size_t dot = node.find('.');
  return IsDigits(text.substr(0, colon)) && IsDigits(text.substr(colon + 1, slash - colon - 1)) &&
         IsDigits(node.substr(0, dot)) &&
         (dot == std::string_view::npos || IsDigits(node.substr(dot + 1)));
}

bool IsMonthText(std::string_view text) {
  // The size is tested first, so the fixed positions used here and below exist.
  if (text.size() != 7 || text[4] != '-' || !IsDigits(text.substr(0, 4)) ||
      !IsDigits(text.substr(5)))
    return false;
  const int month = (text[5] - '0') * 10 + (text[6] - '0');
  return month >= 1 && month <= 12;
}

// Points into `boards`, so the result is valid only while the roster lives and its list is
// unchanged; null when the tag is unknown.
const RosterBoard* Roster::Find(std::string_view tag) const {
  for (const RosterBoard& board : boards)
    if (board.tag == tag) return &board;
  return nullptr;
}

std::string_view KindLine(std::string_view body) { return body.substr(0, body.find('\n')); }

// With three categories a player line reads "player 500 3 0 12 JOHN DOE". Names are written as
// they are, so one with a line feed would split the line.
std::string StandingsBody(const Standings& standings) {
  std::string body = std::string(kStandingsKind) + "\n";
  body += "league " + standings.league + "\n";
  body += "board " + standings.board + "\n";
  body += "address " + standings.address + "\n";
  body += "month " + standings.month + "\n";
  body += "serial " + std::to_string(standings.serial) + "\n";
  for (const PlayerStanding& player : standings.players) {
    body += "player " + std::to_string(player.score);
    for (int32_t position : player.positions) body += " " + std::to_string(position);
    body += " " + player.name + "\n";
  }
  return body;
}

std::variant<Standings, TextFault> ParseStandings(std::string_view body) {
  Fields fields = ReadFields(body, kStandingsKind, "player");
  if (!fields.fault.empty()) return TextFault{fields.fault};
  Standings standings{Field(fields, "league"),
                      Field(fields, "board"),
                      Field(fields, "address"),
                      Field(fields, "month"),
                      0,
                      {}};
  // Read here but tested below, so the faults come in the order of the tests: a body lacking both
  // league and serial is reported for its league.
  std::optional<uint64_t> serial = NumberOf<uint64_t>(Field(fields, "serial"));
  if (!IsLeagueId(standings.league)) return TextFault{"no league id"};
  if (!IsBoardTag(standings.board)) return TextFault{"no board tag"};
  if (!IsFtnAddress(standings.address)) return TextFault{"no FTN address"};
  if (!IsMonthText(standings.month)) return TextFault{"no month"};
  if (!serial) return TextFault{"no serial number"};
  standings.serial = *serial;
  // One unreadable player line rejects the whole packet, so no partial standings come out. A body
  // without player lines is valid.
  for (std::string_view line : fields.repeated) {
    std::optional<PlayerStanding> player = ParsePlayer(line);
    if (!player) return TextFault{"a player line that cannot be read: " + std::string(line)};
    standings.players.push_back(*player);
  }
  return standings;
}

std::string RosterBody(const Roster& roster) {
  std::string body = std::string(kRosterKind) + "\n";
  body += "league " + roster.league + "\n";
  body += "serial " + std::to_string(roster.serial) + "\n";
  for (const RosterBoard& board : roster.boards)
    body += "board " + board.tag + " " + board.address + " " + board.public_key + "\n";
  return body;
}

std::variant<Roster, TextFault> ParseRoster(std::string_view body) {
  Fields fields = ReadFields(body, kRosterKind, "board");
  if (!fields.fault.empty()) return TextFault{fields.fault};
  Roster roster{Field(fields, "league"), 0, {}};
  std::optional<uint64_t> serial = NumberOf<uint64_t>(Field(fields, "serial"));
  if (!IsLeagueId(roster.league)) return TextFault{"no league id"};
  if (!serial) return TextFault{"no serial number"};
  roster.serial = *serial;
  for (std::string_view line : fields.repeated) {
    // A fourth word on the line would stay in the key and fail the test for 64 hex digits.
    std::vector<std::string_view> words = Words(line, 3);
    RosterBoard board{std::string(words[0]), std::string(words[1]), std::string(words[2])};
    if (!IsBoardTag(board.tag) || !IsFtnAddress(board.address) || board.public_key.size() != 64 ||
        !IsHex(board.public_key))
      return TextFault{"a board line that cannot be read: " + std::string(line)};
    // Find returns the first match, so a second entry for a tag would leave it unclear to a reader
    // which key counts; the roster is rejected instead.
    if (roster.Find(board.tag)) return TextFault{"the board " + board.tag + " twice"};
    roster.boards.push_back(board);
  }
  return roster;
}

}  // namespace knowloft::league
