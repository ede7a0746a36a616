// Text drop files as the readers and writers see them: a table of lines
// numbered from 1 (a line the file lacks reads as empty), trimmed unless the
// format keeps its blanks, the lines after the table and a DOS end-of-file
// byte kept for the writer, and the refusal of a drop file the door cannot
// use. Numbers in the lines: dropfiles/number_lines.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/door.h"

namespace knowloft {

// The most a drop file may hold: the longest kind is a few kilobytes, and a
// device or a runaway file named by mistake must not take the memory.
inline constexpr uint64_t kMaxDropFileBytes = 64 * 1024;

// The message the sysop's screen shows for a drop file the door cannot use.
inline constexpr std::string_view kDropFileUnusable = "Error reading System File!!";

enum class LineBlanks { kTrimmed, kAsStored };

class DropLines {
 public:
  // Reads the first `count` lines of `path` into the table and the rest
  // after it, each table line trimmed unless `blanks` says otherwise; the
  // file ends at its first Ctrl-Z, as DOS readers take it. A file that
  // cannot be read throws StartRefusal with `location`.
  DropLines(std::string_view path, int count, int location,
            LineBlanks blanks = LineBlanks::kTrimmed);

  // Line n (1-based); empty when the file has no such line.
  const std::string& Text(int n) const;
  // Table lines actually read.
  int size() const { return static_cast<int>(lines_.size()); }
  // The lines after the table's last, as stored.
  const std::vector<std::string>& after() const { return after_; }
  bool ended_by_ctrl_z() const { return ended_by_ctrl_z_; }

 private:
  std::vector<std::string> lines_;
  std::vector<std::string> after_;
  bool ended_by_ctrl_z_ = false;
};

// The bytes of the drop file at `path`, for the record kinds. A file that
// is missing, is no regular file, holds more than kMaxDropFileBytes or
// cannot be read throws StartRefusal with `location`.
std::string ReadDropFileBytes(std::string_view path, int location);

// The refusal of the drop file at `path` (as configured): `why` says what
// is wrong with it, for the logs.
[[noreturn]] void RefuseDropFile(std::string_view path, int location, int code,
                                 const std::string& why);

// The file to write the drop file back to: the one that was read. When the
// name now finds another (the file read was deleted and a stale one of
// another letter case is left) or none, throws kFileNotFound: the write-back
// never goes to a file the BBS did not hand over.
std::string DropFileToWriteBack(const CallerRecord& c, int location);

// The minutes of a time text: the number in its first two characters times
// 60 plus the number in its last two.
int16_t MinutesOf(std::string_view time, int location);

// Writes the first `count` of `lines` over the drop file in place, each
// ended by CR LF (the BBS's file keeps its permissions, links and owner),
// and never fewer than the file had: every line the BBS wrote goes back,
// the lines after the table and a final Ctrl-Z as read. A drop file that
// is gone is not made anew.
void WriteDropLines(const CallerRecord& c, const std::vector<std::string>& lines, size_t count,
                    int location);

}  // namespace knowloft
