/*
 * Holds the line-level groundwork for the drop-file readers and writers: loading a file's first
 * lines, looking them up by number, turning a time text into minutes, and writing lines back.
 * CheckDropFile comes before loading, so that a missing file is shown to the sysop first.
 */
#include "dropfiles/drop_lines.h"

#include <algorithm>

#include "display/error_trap.h"
#include "display/pause.h"
#include "platform/files.h"
#include "platform/text.h"

namespace knowloft {

DropLines::DropLines(std::string_view path, int count, int location, LineBlanks blanks) {
  std::vector<std::string> all = ReadTextLines(path, location);
  // A negative count keeps nothing, and a short file keeps just the lines it has.
  size_t kept = std::min(all.size(), static_cast<size_t>(std::max(count, 0)));
  lines_.reserve(kept);
  for (size_t i = 0; i < kept; ++i)
    lines_.push_back(blanks == LineBlanks::kTrimmed ? Trim(all[i]) : all[i]);
}

const std::string& DropLines::Text(int n) const {
  static const std::string kMissing;
  // Numbers start at 1; one outside the range yields a static empty string, so the returned
  // reference stays valid.
  return n >= 1 && n <= size() ? lines_[static_cast<size_t>(n - 1)] : kMissing;
}

int16_t MinutesOf(std::string_view time, int location) {
  // "18:45" gives 18 * 60 + 45 = 1125.
  std::string_view last_two = time.size() > 2 ? time.substr(time.size() - 2) : time;
  // Two characters hold at most 99, so the sum always fits.
  return static_cast<int16_t>(Int16In(time.substr(0, 2), location) * 60 +
                              Int16In(last_two, location));
}

void WriteDropLines(std::string_view path, const std::vector<std::string>& lines, int location) {
  WriteWholeFile(path, JoinCrLf(lines), location);
}

void CheckDropFile(Door& door, std::string_view path, int location) {
  if (FileExists(path)) return;
  // The port is not open yet: only the sysop can be told.
  LocalScreen& screen = door.platform.screen;
  screen.SetColor(7, 0);
  screen.ClearWindow();
  screen.Beep();
  screen.SetColor(12, 0);
  screen.MoveCursor(19, 20);
  screen.Write("Error reading System File!!");
  // Leaves the message readable before ErrorTrap ends the program.
  DelaySeconds(door, 4);
  ErrorTrap(door, kFileNotFound, location, "the drop file " + FullPath(path) + " is not there");
}

}  // namespace knowloft
