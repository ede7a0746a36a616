// The top-ten list and its score file KNLFT1.BUL: the name of the plain
// bulletin on line 1, then one "score,name" line per place. Every
// read-update-rewrite runs under the score file's lock, so nodes that end
// their games at the same moment never lose each other's entries.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/door.h"
#include "platform/failure.h"

namespace knowloft {

inline constexpr int kTopTenPlaces = 10;
// A score file shorter than this is taken as lost and made afresh.
inline constexpr uint64_t kShortestScoreFile = 10;

struct TopTenEntry {
  int32_t score = 0;
  std::string name;
  bool operator==(const TopTenEntry&) const = default;
};

using TopTenList = std::array<TopTenEntry, kTopTenPlaces>;

// What the score file holds.
struct TopTen {
  std::string BulletinFileName;  // the plain bulletin, maybe with a directory
  TopTenList list;
};

// ProgramId trimmed + ".BUL".
std::string ScoreFileName(const Door& door);
// ProgramId trimmed + ".BLT": the plain bulletin of a fresh score file.
std::string DefaultBulletinName(const Door& door);

// One entry line: the number before the first comma (0 when it is none;
// held to the 32-bit range) and everything after it. No comma: 0 and "".
TopTenEntry ParseScoreLine(std::string_view line);
// The whole score file as written: BulletinFileName, then each place as
// PrintNumber(score) + "," + name, every line ended by CR LF.
std::string ScoreFileText(const TopTen& top_ten);

// Enters the caller with `score`: a listed caller's place takes the score
// (up or down); a new caller replaces place 10 when strictly above it. The
// list is then in descending order, equal scores keeping their order.
void EnterScore(TopTenList& list, const std::string& user_name, int32_t score);

// Reads the score file, first creating it (ten "0,NO NAME" places) when it
// is missing or shorter than 10 bytes. A file of fewer than 11 lines gives
// the empty place ("NO NAME", 0) for each missing line. A damaged file (a
// place line with NULs, a first line that cannot name a bulletin: blank,
// control bytes, a directory) is repaired: its usable places kept, the
// bulletin name back to the default, rewritten and logged.
TopTen LoadTopTen(Door& door);

// Removes the temporary files a door killed while replacing the score file
// or the bulletins it names left beside them.
void SweepTopTenLeftovers(Door& door);

// Enters the caller (UserName) with `score` and rewrites the score file and
// both bulletins, all under the score file's lock.
void UpdateTopTen(Door& door, int32_t score);

}  // namespace knowloft
