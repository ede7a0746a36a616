#include "game/top_ten.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "display/error_trap.h"
#include "display/sysop_log.h"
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

// A crash can leave a stretch of NULs where lines were; such a line holds
// no place the door can trust.
bool IsDamagedLine(std::string_view line) { return line.find('\0') != std::string_view::npos; }

// Why the door cannot write the bulletin `name` names (empty: it can try).
// A name the sysop set to another directory is kept; one that cannot be a
// file at all would end every closing in the error trap.
std::string BulletinNameFault(const std::string& name) {
  const std::string trimmed = Trim(name);
  if (trimmed.empty()) return "no bulletin name on its first line";
  for (char c : trimmed)
    if (static_cast<uint8_t>(c) < 32) return "control bytes in its bulletin name";
  if (trimmed.back() == '/' || trimmed.back() == '\\' ||
      ToUpper(trimmed) == ToUpper(GraphicsBulletinName(trimmed)))
    return "a bulletin name that is no file name";
  std::error_code ec;
  if (std::filesystem::is_directory(ResolvePath(trimmed), ec))
    return "a bulletin name that is a directory";
  return "";
}

// Puts the lines of the score file back in a shape the closing can use:
// the usable places kept, damaged ones empty, an unusable bulletin name
// back to the default. Gives what was wrong; empty when nothing was.
std::string RepairDamage(const Door& door, std::vector<std::string>& lines) {
  std::string faults;
  auto note = [&faults](const std::string& fault) {
    faults += (faults.empty() ? "" : "; ") + fault;
  };
  int emptied = 0;
  for (size_t i = 1; i < lines.size(); ++i)
    if (IsDamagedLine(lines[i])) {
      lines[i] = kEmptyPlace;
      ++emptied;
    }
  if (emptied > 0) note(std::to_string(emptied) + " damaged place lines emptied");
  if (std::string fault = BulletinNameFault(lines[0]); !fault.empty()) {
    note(fault + ", set back to " + DefaultBulletinName(door));
    lines[0] = DefaultBulletinName(door);
  }
  return faults;
}

// LoadTopTen without the lock, for callers that hold it already. A damaged
// file is rewritten repaired at once, and the sysop told what was done.
TopTen ReadScoreFile(Door& door) {
  const std::string name = ScoreFileName(door);
  std::optional<uint64_t> size = FileSize(name);
  if (!size || *size < kShortestScoreFile) ReplaceFile(name, FreshScoreFileText(door));
  std::vector<std::string> lines = ReadTextLines(name);
  // A cut file keeps its places; the missing ones are empty, and the next
  // rewrite makes the file whole again.
  lines.resize(1 + kTopTenPlaces, kEmptyPlace);
  const std::string faults = RepairDamage(door, lines);
  TopTen top_ten{lines[0], {}};
  for (int place = 0; place < kTopTenPlaces; ++place)
    top_ten.list[place] = ParseScoreLine(lines[place + 1]);
  if (!faults.empty()) {
    ReplaceFile(name, ScoreFileText(top_ten));
    LogForSysop(door, SystemLog::Level::kWarning,
                "the score file " + FullPath(name) + " was damaged and is repaired: " + faults);
  }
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

void SweepTopTenLeftovers(Door& door) {
  const std::string score_file = ScoreFileName(door);
  FileLock lock(score_file);
  SweepLeftoverReplacements(score_file);
  if (!FileExists(score_file)) return;  // the first closing makes it
  const std::string bulletin = Trim(ReadScoreFile(door).BulletinFileName);
  SweepLeftoverReplacements(bulletin);
  SweepLeftoverReplacements(GraphicsBulletinName(bulletin));
}

void UpdateTopTen(Door& door, int32_t score) {
  FileLock lock(ScoreFileName(door));
  TopTen top_ten = ReadScoreFile(door);
  EnterScore(top_ten.list, door.caller.UserName, score);
  WriteBulletins(door, top_ten);
}

}  // namespace knowloft
