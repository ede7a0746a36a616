// Text drop files as the readers and writers see them: a table of lines
// numbered from 1 (a line the file lacks reads as empty), trimmed unless the
// format keeps its blanks, and the check that the drop file is there before
// anything is read. Numbers in the lines: dropfiles/number_lines.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/door.h"

namespace knowloft {

enum class LineBlanks { kTrimmed, kAsStored };

class DropLines {
 public:
  // Reads at most `count` lines of `path` (fewer at end of file), each
  // trimmed unless `blanks` says otherwise. File errors carry `location`.
  DropLines(std::string_view path, int count, int location,
            LineBlanks blanks = LineBlanks::kTrimmed);

  // Line n (1-based); empty when the file has no such line.
  const std::string& Text(int n) const;
  // Lines actually read.
  int size() const { return static_cast<int>(lines_.size()); }

 private:
  std::vector<std::string> lines_;
};

// The minutes of a time text: the number in its first two characters times
// 60 plus the number in its last two.
int16_t MinutesOf(std::string_view time, int location);

// Writes `lines` over the file in place, each ended by CR LF (the BBS's
// file keeps its permissions, links and owner).
void WriteDropLines(std::string_view path, const std::vector<std::string>& lines, int location);

// Returns when the drop file can be opened for reading. Otherwise tells the
// sysop "Error reading System File!!" and ends the program through the
// error trap with File not found at `location`.
void CheckDropFile(Door& door, std::string_view path, int location);

}  // namespace knowloft
