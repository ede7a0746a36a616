#include "game/top_ten.h"

#include <algorithm>

#include "display/error_trap.h"
#include "game/bulletins.h"
#include "game/game_state.h"
#include "game/name_case.h"
#include "game/players.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"

namespace knowloft {

namespace {

constexpr const char* kEmptyPlace = "0,NO NAME";

std::string FreshScoreFileText(const Door& door) {
  std::vector<std::string> lines{DefaultBulletinName(door)};
  lines.resize(1 + kTopTenPlaces, kEmptyPlace);
  return JoinCrLf(lines);
}

// A name is one line of the score file: a line break in a caller's name
// would split the entry and shift every place below it.
std::string OnOneLine(std::string name) {
  std::replace(name.begin(), name.end(), '\r', ' ');
  std::replace(name.begin(), name.end(), '\n', ' ');
  return name;
}

// LoadTopTen without the lock, for callers that hold it already.
TopTen ReadScoreFile(Door& door) {
  const std::string name = ScoreFileName(door);
  std::optional<uint64_t> size = FileSize(name);
  if (!size || *size < kShortestScoreFile) ReplaceFile(name, FreshScoreFileText(door));
  std::vector<std::string> lines = ReadTextLines(name);
  // A cut file keeps its places; the missing ones are empty, and the next
  // rewrite makes the file whole again.
  if (lines.size() < 1 + kTopTenPlaces) lines.resize(1 + kTopTenPlaces, kEmptyPlace);
  TopTen top_ten{lines[0], {}};
  for (int place = 0; place < kTopTenPlaces; ++place)
    top_ten.list[place] = ParseScoreLine(lines[place + 1]);
  return top_ten;
}

}  // namespace

std::string ScoreFileName(const Door& door) { return Trim(door.program.ProgramId) + ".BUL"; }

std::string DefaultBulletinName(const Door& door) { return Trim(door.program.ProgramId) + ".BLT"; }

TopTenEntry ParseScoreLine(std::string_view line) {
  size_t comma = line.find(',');
  if (comma == std::string_view::npos) return {};
  return {ScoreValue(std::string(line.substr(0, comma))), std::string(line.substr(comma + 1))};
}

std::string ScoreFileText(const TopTen& top_ten) {
  std::vector<std::string> lines{top_ten.BulletinFileName};
  for (const TopTenEntry& entry : top_ten.list)
    lines.push_back(PrintNumber(entry.score) + "," + entry.name);
  return JoinCrLf(lines);
}

void EnterScore(TopTenList& list, const std::string& user_name, int32_t score) {
  const std::string caller = OnOneLine(user_name);
  auto listed = std::find_if(list.begin(), list.end(), [&](const TopTenEntry& entry) {
    return ToUpper(entry.name) == ToUpper(caller);
  });
  if (listed != list.end()) {
    listed->score = score;
  } else if (list.back().score < score) {
    list.back() = {score, caller};
    NameCase(list.back().name);
  }
  // Only strictly higher scores move up, so equal scores keep their order.
  std::stable_sort(list.begin(), list.end(),
                   [](const TopTenEntry& a, const TopTenEntry& b) { return a.score > b.score; });
}

TopTen LoadTopTen(Door& door) {
  FileLock lock(ScoreFileName(door));
  return ReadScoreFile(door);
}

void UpdateTopTen(Door& door, int32_t score) {
  FileLock lock(ScoreFileName(door));
  TopTen top_ten = ReadScoreFile(door);
  EnterScore(top_ten.list, door.caller.UserName, score);
  WriteBulletins(door, top_ten);
}

}  // namespace knowloft
