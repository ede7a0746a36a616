/*
 * Merges the boards' packets into one ranking and turns that into the top ten and the JSON text.
 * MergeStandings does the ordering; LeagueTopTen and StandingsJson only walk its lists, so a place
 * is simply a position in the sorted players. Nothing here reads or writes files.
 */
#include "league_standings.h"

#include <algorithm>

#include "game/json_text.h"
#include "platform/utf8_text.h"

namespace knowloft::league {

namespace {

// Names and tags come from other boards' player files (code page 437).
std::string JsonText(const std::string& text) {
  // The callers add no quotes of their own and pass every text through here, so a quote or
  // backslash in a name cannot break the JSON.
  return JsonString(Cp437AsUtf8(text, LowBytes::kControls));
}

std::string Positions(const std::array<int32_t, kCategories>& positions) {
  std::string out = "[";
  for (int c = 0; c < kCategories; ++c) out += (c ? "," : "") + std::to_string(positions[c]);
  return out + "]";
}

}  // namespace

MergedStandings MergeStandings(std::string league, std::string month,
                               std::vector<Standings> boards) {
  // Sorted by tag, so the result does not depend on the order in which the packets were read.
  std::sort(boards.begin(), boards.end(),
            [](const Standings& a, const Standings& b) { return a.board < b.board; });
  // `boards` is moved from here on; the loop below must read merged.boards.
  MergedStandings merged{std::move(league), std::move(month), std::move(boards), {}};
  for (const Standings& board : merged.boards)
    for (const PlayerStanding& player : board.players)
      merged.players.push_back({player.name, board.board, player.score, player.positions});
  std::stable_sort(merged.players.begin(), merged.players.end(),
                   [](const LeaguePlayer& a, const LeaguePlayer& b) {
                     // Score falls while board and name rise: 900 from ZED comes before 800 from
                     // ABC, but at 800 each ABC comes before ZED.
                     if (a.score != b.score) return a.score > b.score;
                     if (a.board != b.board) return a.board < b.board;
                     return a.name < b.name;
                   });
  return merged;
}

TopTenList LeagueTopTen(const MergedStandings& merged) {
  TopTenList list;
  for (size_t i = 0; i < list.size(); ++i) {
    // The list has a fixed size, so with three players the places from the fourth on get the
    // filler entry.
    if (i < merged.players.size())
      list[i] = {merged.players[i].score,
                 merged.players[i].name + " (" + merged.players[i].board + ")"};
    else
      list[i] = {0, "NO NAME"};
  }
  return list;
}

std::string StandingsJson(const MergedStandings& merged, const std::string& updated) {
  std::string json = "{\n  \"league\": " + JsonText(merged.league) +
                     ",\n  \"month\": " + JsonText(merged.month) +
                     ",\n  \"updated\": " + JsonText(updated) + ",\n  \"boards\": [";
  for (size_t i = 0; i < merged.boards.size(); ++i) {
    const Standings& board = merged.boards[i];
    json += std::string(i ? "," : "") + "\n    {\"tag\": " + JsonText(board.board) +
            ", \"address\": " + JsonText(board.address) +
            ", \"serial\": " + std::to_string(board.serial) +
            ", \"players\": " + std::to_string(board.players.size()) + "}";
  }
  json += std::string(merged.boards.empty() ? "" : "\n  ") + "],\n  \"players\": [";
  for (size_t i = 0; i < merged.players.size(); ++i) {
    const LeaguePlayer& player = merged.players[i];
    // Places count on through ties: two players with 500 points at the top get 1 and 2.
    json += std::string(i ? "," : "") + "\n    {\"place\": " + std::to_string(i + 1) +
            ", \"name\": " + JsonText(player.name) + ", \"board\": " + JsonText(player.board) +
            ", \"score\": " + std::to_string(player.score) +
            ", \"positions\": " + Positions(player.positions) + "}";
  }
  // The line break before the bracket is added only after entries, so an empty list closes as
  // "[]".
  json += std::string(merged.players.empty() ? "" : "\n  ") + "]\n}\n";
  return json;
}

}  // namespace knowloft::league
