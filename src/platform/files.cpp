#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/failure.h"

namespace knowloft {

namespace {

std::string ForwardSlashes(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The one entry of `dir` whose name matches `component` without regard to
// case. Two such entries (a stale DOOR.SYS beside the door.sys the BBS
// writes) match none: taking either could be taking the wrong caller.
std::optional<std::string> FindCaseBlind(const std::string& dir, const std::string& component) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> found;
  bool ambiguous = false;
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, component.c_str()) != 0) continue;
    ambiguous = found.has_value();
    if (ambiguous) break;
    found = e->d_name;
  }
  ::closedir(d);
  return ambiguous ? std::nullopt : found;
}

// A file named in a failure is named by its full path: the sysop reads it
// in a log, far from the door's working directory.
std::string AbsolutePath(const std::string& path) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  return ec ? path : full.lexically_normal().string();
}

// The failure for errno about the file at `path` (errno is read first: the
// path's lookup may change it).
[[noreturn]] void ThrowFileError(const std::string& path, int location) {
  int err = errno;
  ThrowErrno(err, AbsolutePath(path), location);
}

// Calls `call` again for as long as a signal interrupts it.
template <typename Call>
auto RetryOnInterrupt(Call call) {
  decltype(call()) result;
  do result = call();
  while (result < 0 && errno == EINTR);
  return result;
}

// Owns an open descriptor: closed when the owner goes out of scope, so a
// failure thrown half-way leaves none open.
class OwnedFd {
 public:
  explicit OwnedFd(int fd) : fd_(fd) {}
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
  OwnedFd(OwnedFd&& other) noexcept : fd_(other.release()) {}
  ~OwnedFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Hands the descriptor over; the owner closes nothing afterwards.
  int release() { return std::exchange(fd_, -1); }
  // Closes now; a failed close (a write the system could not finish) is a
  // failure of the file. An interrupted close has still closed it.
  void CloseOrThrow(const std::string& path, int location) {
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) ThrowFileError(path, location);
  }

 private:
  int fd_;
};

// A file the door has just made (a new file beside the one it will
// replace, or one made for writing): removed again unless it was kept or
// renamed into place, so a failed write leaves nothing behind.
class TempFileGuard {
 public:
  explicit TempFileGuard(std::string path) : path_(std::move(path)) {}
  TempFileGuard(const TempFileGuard&) = delete;
  TempFileGuard& operator=(const TempFileGuard&) = delete;
  ~TempFileGuard() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  const std::string& path() const { return path_; }
  void RenameOrThrow(const std::string& target, int location) {
    if (::rename(path_.c_str(), target.c_str()) != 0) ThrowFileError(target, location);
    Keep();
  }
  void Keep() { path_.clear(); }

 private:
  std::string path_;
};

OwnedFd OpenOrThrow(const std::string& path, int flags, int location, mode_t mode = 0644) {
  int fd = RetryOnInterrupt([&] { return ::open(path.c_str(), flags | O_CLOEXEC, mode); });
  if (fd < 0) ThrowFileError(path, location);
  return OwnedFd(fd);
}

// Flushes the file to the disk; a device or pipe that has nothing to flush
// is not a failure.
void FlushOrThrow(const OwnedFd& fd, const std::string& path, int location) {
  if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP)
    ThrowFileError(path, location);
}

// The name a replacement has for the moment between getting a name and
// being renamed into place: beside the file, with the writer's pid.
std::string TemporaryName(const std::string& path, pid_t pid) {
  return path + ".new" + std::to_string(pid);
}

// Removes the temporary names of `path` whose writer is gone (killed
// between naming its new file and renaming it). A live writer's is kept.
void SweepStaleTemporaries(const std::string& path) {
  std::filesystem::path target(path);
  std::filesystem::path directory = target.parent_path().empty() ? "." : target.parent_path();
  const std::string prefix = target.filename().string() + ".new";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
    std::string name = entry.path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    std::string digits = name.substr(prefix.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
    pid_t writer = static_cast<pid_t>(std::stol(digits));
    if (::kill(writer, 0) != 0 && errno == ESRCH) ::unlink(entry.path().c_str());
  }
}

void WriteAll(const OwnedFd& fd, std::string_view data, const std::string& path, int location) {
  while (!data.empty()) {
    ssize_t n = RetryOnInterrupt([&] { return ::write(fd.get(), data.data(), data.size()); });
    if (n < 0) ThrowFileError(path, location);
    data.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

std::string ResolvePath(std::string_view name) {
  std::string path = ForwardSlashes(name);
  if (path.empty() || Exists(path)) return path;
  std::string resolved = path[0] == '/' ? "/" : "";
  size_t pos = path[0] == '/' ? 1 : 0;
  bool searching = true;
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    std::string component = path.substr(pos, slash - pos);
    if (!component.empty()) {
      std::string candidate = resolved + component;
      if (searching && !Exists(candidate)) {
        if (auto match = FindCaseBlind(resolved, component))
          candidate = resolved + *match;
        else
          searching = false;
      }
      resolved = candidate;
      if (slash < path.size()) resolved += '/';
    }
    pos = slash + 1;
  }
  return resolved;
}

std::string FullPath(std::string_view name) {
  return name.empty() ? std::string() : AbsolutePath(ResolvePath(name));
}

bool FileExists(std::string_view name) {
  if (name.empty()) return false;
  std::string path = ResolvePath(name);
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::optional<uint64_t> FileSize(std::string_view name) {
  struct stat st;
  if (::stat(ResolvePath(name).c_str(), &st) != 0) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

std::optional<int64_t> FileWrittenTime(std::string_view name) {
  struct stat st;
  if (::stat(ResolvePath(name).c_str(), &st) != 0) return std::nullopt;
  return static_cast<int64_t>(st.st_mtime);
}

namespace {

std::string KindOfFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

struct OpenedForReading {
  OwnedFd fd;
  std::string path;  // as opened, the case-blind search done
  uint64_t size = 0;
};

// Opened without blocking, so that a FIFO named as the file cannot hold the
// door before it is refused; a regular file reads the same either way. The
// exact name is tried first: the case-blind search scans directories.
OpenedForReading OpenRegularForReading(std::string_view name, int location, uint64_t max_bytes) {
  std::string path = ForwardSlashes(name);
  int opened =
      RetryOnInterrupt([&] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); });
  if (opened < 0 && errno == ENOENT) {
    path = ResolvePath(name);
    opened =
        RetryOnInterrupt([&] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); });
  }
  if (opened < 0) ThrowFileError(path, location);
  OpenedForReading file{OwnedFd(opened), path, 0};
  struct stat st;
  if (::fstat(file.fd.get(), &st) != 0) ThrowFileError(path, location);
  if (S_ISDIR(st.st_mode)) ThrowErrno(EISDIR, AbsolutePath(path), location);
  if (!S_ISREG(st.st_mode))
    ThrowFailure(kBadFileMode, location,
                 AbsolutePath(path) + ": " + KindOfFile(st.st_mode) + ", not a regular file");
  if (static_cast<uint64_t>(st.st_size) > max_bytes)
    ThrowFailure(kBadFileMode, location,
                 AbsolutePath(path) + ": " + std::to_string(st.st_size) + " bytes, more than the " +
                     std::to_string(max_bytes) + " bytes such a file may hold");
  file.size = static_cast<uint64_t>(st.st_size);
  return file;
}

}  // namespace

RegularFileOpened OpenRegularFile(std::string_view name, int location, uint64_t max_bytes) {
  OpenedForReading file = OpenRegularForReading(name, location, max_bytes);
  return {file.fd.release(), std::move(file.path), file.size};
}

// A read of a file the system cannot serve without waiting (a file system
// that honours O_NONBLOCK) waits after all.
ssize_t ReadRegularFile(int fd, char* into, size_t size) {
  ssize_t n = RetryOnInterrupt([&] { return ::read(fd, into, size); });
  if (n < 0 && errno == EAGAIN && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0)
    n = RetryOnInterrupt([&] { return ::read(fd, into, size); });
  return n;
}

// One read for a file whose size is known, one byte more than that size
// asked for so that its end is seen without a second read; a short read
// before that size is no end.
std::string ReadWholeFile(std::string_view name, int location, uint64_t max_bytes) {
  OpenedForReading file = OpenRegularForReading(name, location, max_bytes);
  std::string data;
  for (;;) {
    const size_t had = data.size();
    const size_t left = had < file.size ? file.size - had : 0;
    const size_t wanted = std::max<size_t>(left + 1, 8192);
    data.resize(had + wanted);
    ssize_t n = ReadRegularFile(file.fd.get(), data.data() + had, wanted);
    if (n < 0) ThrowFileError(file.path, location);
    data.resize(had + static_cast<size_t>(n));
    // A file that grows while it is read is held to the same bound.
    if (data.size() > max_bytes)
      ThrowFailure(kBadFileMode, location,
                   AbsolutePath(file.path) + ": more than the " + std::to_string(max_bytes) +
                       " bytes such a file may hold");
    if (n == 0 || (static_cast<size_t>(n) < wanted && data.size() >= file.size)) break;
  }
  return data;
}

std::vector<std::string> SplitTextLines(std::string_view data) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < data.size()) {
    size_t lf = data.find('\n', start);
    size_t end = lf == std::string::npos ? data.size() : lf;
    std::string line(data.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (lf == std::string::npos) break;
    start = lf + 1;
  }
  return lines;
}

std::vector<std::string> ReadTextLines(std::string_view name, int location, uint64_t max_bytes) {
  return SplitTextLines(ReadWholeFile(name, location, max_bytes));
}

namespace {

void PwriteAll(const OwnedFd& fd, std::string_view data, off_t offset, const std::string& path,
               int location) {
  while (!data.empty()) {
    ssize_t n =
        RetryOnInterrupt([&] { return ::pwrite(fd.get(), data.data(), data.size(), offset); });
    if (n < 0) ThrowFileError(path, location);
    data.remove_prefix(static_cast<size_t>(n));
    offset += n;
  }
}

// Takes the room for the bytes past the old end before any old byte
// changes: reserved first where the file system can, then written, so that
// a full disk fails here and the file is cut back to its old length.
void GrowOrLeaveWhole(const OwnedFd& fd, std::string_view data, off_t old_size,
                      const std::string& path, int location) {
  if (::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(data.size())) != 0 &&
      (errno == ENOSPC || errno == EDQUOT))
    ThrowFileError(path, location);
  try {
    PwriteAll(fd, data.substr(static_cast<size_t>(old_size)), old_size, path, location);
  } catch (const RunTimeFailure&) {
    if (::ftruncate(fd.get(), old_size) != 0) {
      // The failure being reported already says the file is not written.
    }
    throw;
  }
}

// Writes over a regular file without cutting it first (WriteWholeFile).
void OverwriteRegular(const OwnedFd& fd, std::string_view data, off_t old_size,
                      const std::string& path, int location) {
  const off_t new_size = static_cast<off_t>(data.size());
  if (new_size > old_size) GrowOrLeaveWhole(fd, data, old_size, path, location);
  PwriteAll(fd, data.substr(0, static_cast<size_t>(std::min(old_size, new_size))), 0, path,
            location);
  if (new_size < old_size && ::ftruncate(fd.get(), new_size) != 0) ThrowFileError(path, location);
}

void WriteInPlace(std::string_view name, std::string_view data, int location, bool create) {
  std::string path = ResolvePath(name);
  // Not blocking on a FIFO's missing reader; a device keeps its own modes.
  int flags = O_WRONLY | O_NONBLOCK;
  int fd_number = RetryOnInterrupt([&] { return ::open(path.c_str(), flags | O_CLOEXEC); });
  bool made = false;
  if (fd_number < 0 && errno == ENOENT && create) {
    fd_number = RetryOnInterrupt(
        [&] { return ::open(path.c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC, 0644); });
    made = fd_number >= 0;
  }
  if (fd_number < 0) ThrowFileError(path, location);
  OwnedFd fd(fd_number);
  // A file made here that cannot be written is removed again.
  TempFileGuard guard(made ? path : std::string());
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) ThrowFileError(path, location);
  if (S_ISREG(st.st_mode))
    OverwriteRegular(fd, data, st.st_size, path, location);
  else
    WriteAll(fd, data, path, location);
  FlushOrThrow(fd, path, location);
  fd.CloseOrThrow(path, location);
  guard.Keep();
}

}  // namespace

void WriteWholeFile(std::string_view name, std::string_view data, int location) {
  WriteInPlace(name, data, location, true);
}

void OverwriteFile(std::string_view name, std::string_view data, int location) {
  WriteInPlace(name, data, location, false);
}

namespace {

// Where a replacement of `name` goes: a file the BBS links elsewhere is
// replaced where the link points.
std::string ReplacementTarget(std::string_view name) {
  std::string path = ResolvePath(name);
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    path = real;
    std::free(real);
  }
  return path;
}

}  // namespace

void SweepLeftoverReplacements(std::string_view name) {
  SweepStaleTemporaries(ReplacementTarget(name));
}

void ReplaceFile(std::string_view name, std::string_view data, int location) {
  // The replacement keeps the mode and owner the file had.
  const std::string path = ReplacementTarget(name);
  struct stat old;
  const bool existed = ::stat(path.c_str(), &old) == 0;
  SweepStaleTemporaries(path);
  const std::string temp_name = TemporaryName(path, ::getpid());
  std::string directory = std::filesystem::path(path).parent_path().string();
  // Unnamed while it is written: a door killed meanwhile leaves nothing.
  int unnamed = RetryOnInterrupt([&] {
    return ::open(directory.empty() ? "." : directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC,
                  0644);
  });
  OwnedFd fd = unnamed >= 0 ? OwnedFd(unnamed)
                            : OpenOrThrow(temp_name, O_WRONLY | O_CREAT | O_TRUNC, location);
  std::optional<TempFileGuard> temp;
  if (unnamed < 0) temp.emplace(temp_name);
  if (existed) {
    ::fchmod(fd.get(), old.st_mode & 07777);
    // Only a privileged door can give the file back to its owner; any
    // other keeps it as its own, which the BBS can still read.
    if (::fchown(fd.get(), old.st_uid, old.st_gid) != 0 && errno != EPERM)
      ThrowFileError(temp_name, location);
  }
  WriteAll(fd, data, temp_name, location);
  if (::fsync(fd.get()) != 0) ThrowFileError(temp_name, location);
  if (unnamed >= 0) {
    std::string self = "/proc/self/fd/" + std::to_string(fd.get());
    ::unlink(temp_name.c_str());  // a name left by an earlier door of this pid
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp_name.c_str(), AT_SYMLINK_FOLLOW) != 0)
      ThrowFileError(temp_name, location);
    temp.emplace(temp_name);
  }
  fd.CloseOrThrow(temp_name, location);
  temp->RenameOrThrow(path, location);
}

void AppendToFile(std::string_view name, std::string_view data, int location) {
  std::string path = ResolvePath(name);
  OwnedFd fd = OpenOrThrow(path, O_WRONLY | O_CREAT | O_APPEND, location);
  WriteAll(fd, data, path, location);
  fd.CloseOrThrow(path, location);
}

void CreateNewFile(std::string_view name, std::string_view data, mode_t mode, int location) {
  const std::string path(name);
  OwnedFd fd = OpenOrThrow(path, O_WRONLY | O_CREAT | O_EXCL, location, mode);
  TempFileGuard guard(path);
  WriteAll(fd, data, path, location);
  FlushOrThrow(fd, path, location);
  fd.CloseOrThrow(path, location);
  guard.Keep();
}

void MakeDirectory(std::string_view name, int location) {
  std::string path = ResolvePath(name);
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error) ThrowErrno(error.value(), AbsolutePath(path), location);
}

bool RemoveFile(std::string_view name, int location) {
  std::string path = ResolvePath(name);
  if (::unlink(path.c_str()) == 0) return true;
  if (errno == ENOENT) return false;
  ThrowFileError(path, location);
}

void CopyFile(std::string_view from, std::string_view to, int location) {
  std::string data = ReadWholeFile(from, location);
  std::string target = ResolvePath(to);
  struct stat st;
  if (::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::string source = ResolvePath(from);
    target += (target.empty() || target.back() == '/' ? "" : "/") +
              std::filesystem::path(source).filename().string();
  }
  WriteWholeFile(target, data, location);
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\r\n";
  return out;
}

FileLock::FileLock(std::string_view name, int location) {
  std::string path = ResolvePath(std::string(name) + ".LCK");
  OwnedFd fd = OpenOrThrow(path, O_RDWR | O_CREAT, location);
  if (RetryOnInterrupt([&] { return ::flock(fd.get(), LOCK_EX); }) != 0)
    ThrowFileError(path, location);
  fd_ = fd.release();
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

RecordFile::RecordFile(std::string_view name, int record_length, int location, bool create)
    : path_(ResolvePath(name)), record_length_(record_length), location_(location) {
  const std::string& path = path_;
  fd_ = ::open(path.c_str(), O_RDWR | (create ? O_CREAT : 0) | O_CLOEXEC, 0644);
  // A file the door may only read (questions installed by another account)
  // still serves for reading.
  if (fd_ < 0 && (errno == EACCES || errno == EROFS)) {
    write_errno_ = errno;
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd_ < 0) ThrowFileError(path, location);
}

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

int64_t RecordFile::Count() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) ThrowFileError(path_, location_);
  return st.st_size / record_length_;
}

std::string RecordFile::Read(int64_t n) const {
  if (n < 1) ThrowFailure(kBadRecordNumber, location_);
  std::string data(static_cast<size_t>(record_length_), ' ');
  off_t offset = static_cast<off_t>((n - 1) * record_length_);
  ssize_t got = ::pread(fd_, data.data(), data.size(), offset);
  if (got < 0) ThrowFileError(path_, location_);
  return data;  // a record past the end reads as blanks
}

std::string RecordFile::ReadRecords(int64_t first, int64_t count) const {
  if (first < 1 || count < 0) ThrowFailure(kBadRecordNumber, location_);
  std::string data(static_cast<size_t>(count * record_length_), '\0');
  off_t offset = static_cast<off_t>((first - 1) * record_length_);
  size_t got = 0;
  while (got < data.size()) {
    ssize_t n = RetryOnInterrupt([&] {
      return ::pread(fd_, data.data() + got, data.size() - got, offset + static_cast<off_t>(got));
    });
    if (n < 0) ThrowFileError(path_, location_);
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  data.resize(got - got % static_cast<size_t>(record_length_));
  return data;
}

void RecordFile::Write(int64_t n, std::string_view data) {
  if (n < 1) ThrowFailure(kBadRecordNumber, location_);
  if (write_errno_ != 0) ThrowErrno(write_errno_, AbsolutePath(path_), location_);
  std::string record(data.substr(0, static_cast<size_t>(record_length_)));
  record.resize(static_cast<size_t>(record_length_), ' ');
  off_t offset = static_cast<off_t>((n - 1) * record_length_);
  size_t done = 0;
  while (done < record.size()) {
    ssize_t put = RetryOnInterrupt([&] {
      return ::pwrite(fd_, record.data() + done, record.size() - done,
                      offset + static_cast<off_t>(done));
    });
    if (put < 0) ThrowFileError(path_, location_);
    done += static_cast<size_t>(put);
  }
}

}  // namespace knowloft
