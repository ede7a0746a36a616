// The texts a league's files carry: the standings packet a board sends for
// a month and the roster of boards the hub sends out. Both are lines of
// "word value" ended by LF; their signature line is added by signing.h.
// Readers take outside input: they give back what they found or why not.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace knowloft::league {

inline constexpr int kCategories = 5;

// A league id: 1 to 16 letters, digits, "-" or "_".
bool IsLeagueId(std::string_view text);
// A board tag: 1 to 8 capital letters or digits.
bool IsBoardTag(std::string_view text);
// An FTN address zone:net/node with an optional .point.
bool IsFtnAddress(std::string_view text);
// A month as "yyyy-mm".
bool IsMonthText(std::string_view text);

struct PlayerStanding {
  std::string name;
  int32_t score = 0;
  std::array<int32_t, kCategories> positions{};  // the next question of each category
  bool operator==(const PlayerStanding&) const = default;
};

struct Standings {
  std::string league, board, address, month;
  uint64_t serial = 0;  // grows with every export of the board
  std::vector<PlayerStanding> players;
  bool operator==(const Standings&) const = default;
};

struct RosterBoard {
  std::string tag, address, public_key;
  bool operator==(const RosterBoard&) const = default;
};

struct Roster {
  std::string league;
  uint64_t serial = 0;  // grows with every change the hub makes
  std::vector<RosterBoard> boards;
  const RosterBoard* Find(std::string_view tag) const;
  bool operator==(const Roster&) const = default;
};

// Why a text was not taken.
struct TextFault {
  std::string why;
};

std::string StandingsBody(const Standings& standings);
std::variant<Standings, TextFault> ParseStandings(std::string_view body);

std::string RosterBody(const Roster& roster);
std::variant<Roster, TextFault> ParseRoster(std::string_view body);

// The first line of a body: tells a standings packet from a roster.
std::string_view KindLine(std::string_view body);
inline constexpr std::string_view kStandingsKind = "knowloft-league standings 1";
inline constexpr std::string_view kRosterKind = "knowloft-league roster 1";

}  // namespace knowloft::league
