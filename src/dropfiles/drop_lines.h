// Text drop files as the readers and writers see them: a table of trimmed
// lines numbered from 1 (a line the file lacks reads as empty), numbers
// taken from lines at a field's width, and the check that the drop file is
// there before anything is read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/door.h"

namespace knowloft {

class DropLines {
 public:
  // Reads at most `count` lines of `path` (fewer at end of file), each
  // trimmed. File errors and overflows carry `location`.
  DropLines(std::string_view path, int count, int location);

  // Line n (1-based); empty when the file has no such line.
  const std::string& Text(int n) const;
  // The number in line n at the width of the field; overflow throws.
  int16_t Int16(int n) const;
  int32_t Int32(int n) const;
  // Lines actually read.
  int size() const { return static_cast<int>(lines_.size()); }

 private:
  std::vector<std::string> lines_;
  int location_;
};

// The minutes of a time text: the number in its first two characters times
// 60 plus the number in its last two.
int16_t MinutesOf(std::string_view time, int location);

// Replaces the file with `lines`, each ended by CR LF. The old file stays
// whole until the new one is complete.
void WriteDropLines(std::string_view path, const std::vector<std::string>& lines, int location);

// Returns when the drop file can be opened for reading. Otherwise tells the
// sysop "Error reading System File!!" and ends the program through the
// error trap with File not found at `location`.
void CheckDropFile(Door& door, std::string_view path, int location);

}  // namespace knowloft
