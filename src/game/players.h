// PLAYERS.DAT: where every caller of this month stands in each category and
// the caller's total score, one 64-byte record per caller. Several nodes may
// use the file at once: a new player's record number is fixed at save time,
// under the file's lock.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/door.h"
#include "game/game_state.h"
#include "platform/files.h"

namespace knowloft {

inline constexpr const char* kPlayersFileName = "PLAYERS.DAT";
inline constexpr int kPlayerRecordLength = 64;
inline constexpr int kPlayerNameWidth = 30;

// Fills PlayerFound, StoredName, CurrentNumber, OtherNumbers, Score and
// RecordNumber for the caller and CategoryChoice.
void LoadPlayer(Door& door, GameState& game);
// Writes the caller's record (the category being played changes; the other
// numbers go back as loaded).
void SavePlayer(Door& door, GameState& game);
// The form of a caller's name that finds the caller's record: its first 30
// characters, trimmed, in upper case.
std::string MatchKey(std::string_view name);
// The number of the first record of `file` (records of `record_length`
// bytes that start with a name field as the player file's) whose name
// MatchKey makes `key`, with the record in `record` when given; 0 when
// there is none.
int64_t FindNamedRecord(const RecordFile& file, int record_length, std::string_view key,
                        std::string* record);
// The score text as the player file holds it, as a number (empty or damaged
// counts as 0).
int32_t ScoreValue(const std::string& score);
// One record as the file holds it, fields trimmed.
struct StoredPlayer {
  std::string name;
  std::array<std::string, 5> numbers;  // the next question of each category
  std::string score;
};
// Every record of the file, read under its lock (the doors may be playing);
// no file: none.
std::vector<StoredPlayer> ReadAllPlayers();
// The same for a caller that holds the file's lock already (the file lock
// is not taken twice by one process: the second would wait for ever).
std::vector<StoredPlayer> ReadAllPlayersLockHeld();
// The caller's stored total score, or nullopt for a caller not in the file.
std::optional<std::string> StoredScore(Door& door);

}  // namespace knowloft
