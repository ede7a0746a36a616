/*
 * Finds, reads and writes the callers' fixed-length records. LoadPlayer spreads a record over the
 * GameState, with CurrentNumber for the category played and OtherNumbers for the rest, and
 * SavePlayer has BuildRecord put them together again, so a load must come before a save and the
 * category must not change in between. Both find the record through FindNamedRecord, with a key
 * from MatchKey. LoadPlayer, SavePlayer, ReadAllPlayers and StoredScore take the file's lock
 * themselves; the helpers they call rely on it being held.
 */
#include "game/players.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/text.h"

namespace knowloft {

namespace {

// The record from its first byte: name 30, five numbers of 3 from offset 30, score 9 from 45, date
// 10 from 54, which makes 64 bytes.
constexpr int kNumberWidth = 3;
constexpr int kNumbersOffset = 30;
constexpr int kScoreOffset = 45;
constexpr int kScoreWidth = 9;
constexpr int kDateWidth = 10;

// Records searched in one read: 64 kB of the player file.
constexpr int64_t kRecordsPerRead = 1024;

// Categories count from 0 here: number 2 is read at 30 + 3 * 2 = 36.
std::string NumberField(const std::string& record, int category) {
  return record.substr(kNumbersOffset + kNumberWidth * category, kNumberWidth);
}

// The record's name field against a key made by MatchKey, without a copy of
// the field: blanks around it do not count, letter case does not either.
bool NameMatches(std::string_view record, std::string_view key) {
  std::string_view name = record.substr(0, kPlayerNameWidth);
  size_t first = name.find_first_not_of(' ');
  // A blank name field has nothing to trim and matches only an empty key.
  if (first == std::string_view::npos) return key.empty();
  name = name.substr(first, name.find_last_not_of(' ') - first + 1);
  if (name.size() != key.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != key[i]) return false;
  }
  return true;
}

// The record number of the caller's record, 0 when there is none.
int64_t FindPlayer(const RecordFile& file, const std::string& user_name, std::string* record) {
  return FindNamedRecord(file, kPlayerRecordLength, MatchKey(user_name), record);
}

std::string BuildRecord(const Door& door, const GameState& game) {
  std::string record = PadRight(game.StoredName, kPlayerNameWidth);
  int played = CategoryIndex(game);
  // `other` moves on only for categories not played: with index 2 played, OtherNumbers[0] to [3]
  // fill categories 0, 1, 3 and 4, the order in which LoadPlayer stored them.
  for (int category = 0, other = 0; category < 5; ++category) {
    std::string number =
        category == played
            ? std::to_string(static_cast<long long>(LeadingNumber(game.CurrentNumber)))
            : game.OtherNumbers[other++];
    record += PadRight(number, kNumberWidth);
  }
  record += PadRight(Trim(game.Score), kScoreWidth);
  record += PadRight(DateText(door.platform.clock), kDateWidth);
  return record;
}

}  // namespace

// A name is matched on what the record can hold: a caller whose name is
// longer than the name field is found again by its first 30 characters.
std::string MatchKey(std::string_view name) {
  // The second Trim matters when the cut falls just after a blank: NameMatches drops that blank
  // from the stored field, so a key that kept it would never match.
  return ToUpper(Trim(Trim(name).substr(0, kPlayerNameWidth)));
}

int64_t FindNamedRecord(const RecordFile& file, int record_length, std::string_view key,
                        std::string* record) {
  const int64_t count = file.Count();
  const size_t length = static_cast<size_t>(record_length);
  for (int64_t first = 1; first <= count; first += kRecordsPerRead) {
    std::string block = file.ReadRecords(first, std::min(kRecordsPerRead, count - first + 1));
    for (size_t at = 0; at < block.size(); at += length) {
      std::string_view candidate = std::string_view(block).substr(at, length);
      if (NameMatches(candidate, key)) {
        if (record) *record = candidate;
        // `first` counts records from 1 and `at` counts bytes from 0: with 64-byte records, a
        // match at byte 128 of the block that starts at record 1025 is record 1027.
        return first + static_cast<int64_t>(at / length);
      }
    }
    if (block.size() < static_cast<size_t>(kRecordsPerRead) * length) break;
  }
  return 0;
}

int32_t ScoreValue(const std::string& score) {
  double value = LeadingNumber(score);
  // The range is checked while the value is still a double, because casting one that does not fit
  // an int32_t is undefined.
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

void LoadPlayer(Door& door, GameState& game) {
  game.PlayerFound = false;
  game.CurrentNumber = "";
  FileLock lock(kPlayersFileName);
  RecordFile file(kPlayersFileName, kPlayerRecordLength);
  std::string record;
  int64_t found = FindPlayer(file, door.caller.UserName, &record);
  if (found == 0) {
    game.StoredName = door.caller.UserName;
    game.CurrentNumber = "1";
    game.Score = "0";
    game.OtherNumbers.fill("1");
    game.RecordNumber = file.Count() + 1;
    return;
  }
  game.PlayerFound = true;
  game.StoredName = record.substr(0, kPlayerNameWidth);
  int played = CategoryIndex(game);
  game.CurrentNumber = NumberField(record, played);
  for (int category = 0, other = 0; category < 5; ++category)
    if (category != played) game.OtherNumbers[other++] = NumberField(record, category);
  game.Score = record.substr(kScoreOffset, kScoreWidth);
  game.RecordNumber = found;
}

void SavePlayer(Door& door, GameState& game) {
  // Held from the search to the write, so that two nodes cannot both append under the same number.
  FileLock lock(kPlayersFileName);
  RecordFile file(kPlayersFileName, kPlayerRecordLength);
  // Another node may have added records since this caller was loaded, or
  // saved this very caller first: the place is decided now.
  int64_t found = FindPlayer(file, game.StoredName, nullptr);
  game.RecordNumber = found != 0 ? found : file.Count() + 1;
  file.Write(game.RecordNumber, BuildRecord(door, game));
}

std::vector<StoredPlayer> ReadAllPlayersLockHeld() {
  std::vector<StoredPlayer> players;
  if (!FileExists(kPlayersFileName)) return players;
  RecordFile file(kPlayersFileName, kPlayerRecordLength, 0, false);
  for (int64_t n = 1, count = file.Count(); n <= count; ++n) {
    const std::string record = file.Read(n);
    StoredPlayer player{Trim(record.substr(0, kPlayerNameWidth)),
                        {},
                        Trim(record.substr(kScoreOffset, kScoreWidth))};
    for (int category = 0; category < 5; ++category)
      player.numbers[category] = Trim(NumberField(record, category));
    players.push_back(player);
  }
  return players;
}

std::vector<StoredPlayer> ReadAllPlayers() {
  if (!FileExists(kPlayersFileName)) return {};
  FileLock lock(kPlayersFileName);
  // The file may have gone between the check and the lock, so this call checks for it again.
  return ReadAllPlayersLockHeld();
}

std::optional<std::string> StoredScore(Door& door) {
  if (!FileExists(kPlayersFileName)) return std::nullopt;  // asking must not create it
  FileLock lock(kPlayersFileName);
  RecordFile file(kPlayersFileName, kPlayerRecordLength);
  std::string record;
  if (FindPlayer(file, door.caller.UserName, &record) == 0) return std::nullopt;
  return Trim(record.substr(kScoreOffset, kScoreWidth));
}

}  // namespace knowloft
