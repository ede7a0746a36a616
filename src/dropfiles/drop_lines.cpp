/*
 * Turns a text drop file into numbered lines and puts lines back over the same file. The
 * constructor splits the bytes into the table, the lines after it and a Ctrl-Z flag; the caller
 * record carries the last two until WriteDropLines appends them again. A read failure becomes a
 * StartRefusal, while a file gone by write time is a run-time failure.
 */
#include "dropfiles/drop_lines.h"

#include <algorithm>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"

namespace knowloft {

namespace {

constexpr char kCtrlZ = '\x1a';

}  // namespace

void RefuseDropFile(std::string_view path, int location, int code, const std::string& why) {
  throw StartRefusal{.message = std::string(kDropFileUnusable),
                     .reason = "the drop file " + FullPath(path) + " " + why,
                     .file = std::string(path),
                     .code = code,
                     .location = location};
}

std::string ReadDropFileBytes(std::string_view path, int location) {
  try {
    return ReadWholeFile(path, location, kMaxDropFileBytes);
  } catch (const RunTimeFailure& failure) {
    RefuseDropFile(
        path, location, failure.code(),
        "cannot be read (error " + std::to_string(failure.code()) + "): " + failure.what());
  }
}

// The cut at Ctrl-Z comes before the split, so bytes behind it never become lines. A negative
// count is taken as 0, which puts every line in after_.
DropLines::DropLines(std::string_view path, int count, int location, LineBlanks blanks) {
  std::string data = ReadDropFileBytes(path, location);
  size_t end = data.find(kCtrlZ);
  if (end != std::string::npos) {
    data.resize(end);
    ended_by_ctrl_z_ = true;
  }
  std::vector<std::string> all = SplitTextLines(data);
  size_t kept = std::min(all.size(), static_cast<size_t>(std::max(count, 0)));
  lines_.reserve(kept);
  for (size_t i = 0; i < kept; ++i)
    lines_.push_back(blanks == LineBlanks::kTrimmed ? Trim(all[i]) : all[i]);
  after_.assign(all.begin() + static_cast<std::ptrdiff_t>(kept), all.end());
}

// The shared empty string lets a line outside the table be returned by reference too.
const std::string& DropLines::Text(int n) const {
  static const std::string kMissing;
  return n >= 1 && n <= size() ? lines_[static_cast<size_t>(n - 1)] : kMissing;
}

// "13:05" gives 13 * 60 + 5 = 785; the separator is not looked at.
int16_t MinutesOf(std::string_view time, int location) {
  std::string_view last_two = time.size() > 2 ? time.substr(time.size() - 2) : time;
  // Two characters hold at most 99, so the sum always fits.
  return static_cast<int16_t>(Int16In(time.substr(0, 2), location) * 60 +
                              Int16In(last_two, location));
}

// With no path recorded at reading, the comparison is skipped and the name is used as it resolves
// now.
std::string DropFileToWriteBack(const CallerRecord& c, int location) {
  std::string now = ResolvePath(c.DropFilePath);
  if (!c.DropFileReadPath.empty() && now != c.DropFileReadPath)
    ThrowFailure(
        kFileNotFound, location,
        "the drop file " + FullPath(c.DropFileReadPath) + " read at start-up is no longer there");
  return now;
}

void WriteDropLines(const CallerRecord& c, const std::vector<std::string>& lines, size_t count,
                    int location) {
  // With 13 lines built, a count of 12 and 13 read, max gives 13; min then keeps the copy inside
  // the table.
  size_t written =
      std::min(lines.size(), std::max(count, static_cast<size_t>(c.DropFileLinesRead)));
  std::vector<std::string> out(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(written));
  out.insert(out.end(), c.DropFileLinesAfter.begin(), c.DropFileLinesAfter.end());
  std::string data = JoinCrLf(out);
  if (c.DropFileEndedByCtrlZ) data += kCtrlZ;
  // The path check runs before OverwriteFile is entered, so a mismatch throws with nothing
  // written.
  OverwriteFile(DropFileToWriteBack(c, location), data, location);
}

}  // namespace knowloft
