// Files as the door names them. DOS names are case-blind and use "\"; every
// name the door opens goes through ResolvePath, which finds the file that
// exists under any letter case (component by component) and otherwise gives
// the name as written, for creation. Failures throw RunTimeFailure with the
// error-trap code of the errno.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace knowloft {

// "\" and "/" both separate directories. An exact match wins; else each
// component that exists under another letter case is replaced by it.
std::string ResolvePath(std::string_view name);

// The file's full path, as a sysop reading a log needs it (resolved under
// any letter case, relative to the working directory).
std::string FullPath(std::string_view name);
// True when the file can be opened for reading (an empty name: false).
bool FileExists(std::string_view name);
// Size in bytes, or nullopt when the file cannot be examined.
std::optional<uint64_t> FileSize(std::string_view name);
// When the file was last written, in seconds since 1970; nullopt when it
// does not exist.
std::optional<int64_t> FileWrittenTime(std::string_view name);

// The most a file read whole may hold unless the reader says otherwise: a
// device or a runaway file named by mistake must not take the memory.
inline constexpr uint64_t kMaxFileBytes = 16u << 20;

// The whole file. Only a regular file is read: a device, FIFO or directory
// named as one throws (a FIFO would block the door, /dev/zero never ends),
// as does a file of more than `max_bytes`, with kBadFileMode.
std::string ReadWholeFile(std::string_view name, int location = 0,
                          uint64_t max_bytes = kMaxFileBytes);
// For readers that take a file in pieces (FileReader): the file opened as
// ReadWholeFile opens it, with the same refusals; the descriptor is the
// caller's to close. ReadRegularFile is read() for it.
struct RegularFileOpened {
  int fd = -1;
  std::string path;  // as opened
  uint64_t size = 0;
};
RegularFileOpened OpenRegularFile(std::string_view name, int location, uint64_t max_bytes);
ssize_t ReadRegularFile(int fd, char* into, size_t size);
// Text lines, CR LF or bare LF ends, terminators removed. A final line
// without a terminator counts; an empty file has no lines.
std::vector<std::string> ReadTextLines(std::string_view name, int location = 0,
                                       uint64_t max_bytes = kMaxFileBytes);
// The same for text already read.
std::vector<std::string> SplitTextLines(std::string_view data);

// Writes `data` over the file in place, creating it when missing, and
// flushes it to the disk: the file keeps its inode, so its permissions,
// owner, hard links and a device named as the file stay, and the door needs
// no write permission on the directory. For the sysop's files (the bulletin
// copies). The old contents are never cut first: the room for a longer file
// is taken before a byte of it changes, the file is shortened only once
// the new bytes are all there, and when the room is not there (a full
// disk) the old file stays whole and kDiskFull is thrown. A file made here
// that cannot be written is removed again.
void WriteWholeFile(std::string_view name, std::string_view data, int location = 0);
// The same for a file the BBS wrote (its drop file): never made anew, so a
// file deleted during the call throws kFileNotFound.
void OverwriteFile(std::string_view name, std::string_view data, int location = 0);
// Writes `data` into a new file beside the old one and renames it into
// place, so that a reader sees either the old file or the new one, never a
// part. For the game's own files. The new file has no name until it is
// whole, and names left by a door killed in between are swept first.
void ReplaceFile(std::string_view name, std::string_view data, int location = 0);
// Removes what replacements of `name` left behind when their door was
// killed before the rename; a live door's are kept.
void SweepLeftoverReplacements(std::string_view name);
// Appends `data`, creating the file when missing.
void AppendToFile(std::string_view name, std::string_view data, int location = 0);
// Creates `name`, which must not exist yet (kFileAlreadyExists), with
// `mode` from its first byte, and writes `data` into it, flushed to the
// disk; a file that cannot be written whole is removed again.
void CreateNewFile(std::string_view name, std::string_view data, mode_t mode, int location = 0);
// Makes the directory (and those above it) when it is missing.
void MakeDirectory(std::string_view name, int location = 0);
// Removes the file; false when there was none.
bool RemoveFile(std::string_view name, int location = 0);
// Copies `from` to `to` (written in place as WriteWholeFile does); a `to`
// that is a directory receives the file under its own name.
void CopyFile(std::string_view from, std::string_view to, int location = 0);

// Lines joined with CR LF after each one, as the door writes text files.
std::string JoinCrLf(const std::vector<std::string>& lines);

// An exclusive advisory lock held for the object's lifetime, on a lock file
// beside `name` (name + ".LCK"), so renaming the file itself does not drop it.
class FileLock {
 public:
  explicit FileLock(std::string_view name, int location = 0);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

// A file of fixed-length records numbered from 1; a missing file is created
// empty when opened unless `create` says otherwise. The file is open only
// for the object's lifetime. A file the door may only read serves for
// reading; writing to it throws the failure of opening it for writing.
class RecordFile {
 public:
  RecordFile(std::string_view name, int record_length, int location = 0, bool create = true);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Whole records in the file (a trailing partial record does not count).
  int64_t Count() const;
  // Record n (1-based), exactly record_length bytes.
  std::string Read(int64_t n) const;
  // Up to `count` whole records from record `first` on, in one read (fewer
  // at the end of the file, none past it): a file is searched a block at a
  // time, not a record at a time.
  std::string ReadRecords(int64_t first, int64_t count) const;
  // Writes record n; `data` is padded with blanks or cut to the length.
  void Write(int64_t n, std::string_view data);

 private:
  std::string path_;
  int fd_ = -1;
  int record_length_;
  int location_;
  int write_errno_ = 0;  // why the file is open only for reading
};

}  // namespace knowloft
