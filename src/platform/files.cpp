#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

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

// The entry of `dir` whose name matches `component` without regard to case.
std::optional<std::string> FindCaseBlind(const std::string& dir, const std::string& component) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, component.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

int OpenOrThrow(const std::string& path, int flags, int location, mode_t mode = 0644) {
  int fd;
  do fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) ThrowErrno(errno, path, location);
  return fd;
}

void WriteAll(int fd, std::string_view data, const std::string& path, int location) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      ThrowErrno(err, path, location);
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
}

void CloseOrThrow(int fd, const std::string& path, int location) {
  if (::close(fd) != 0 && errno != EINTR) ThrowErrno(errno, path, location);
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

std::string ReadWholeFile(std::string_view name, int location) {
  std::string path = ResolvePath(name);
  int fd = OpenOrThrow(path, O_RDONLY, location);
  std::string data;
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      ThrowErrno(err, path, location);
    }
    if (n == 0) break;
    data.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return data;
}

std::vector<std::string> ReadTextLines(std::string_view name, int location) {
  std::string data = ReadWholeFile(name, location);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < data.size()) {
    size_t lf = data.find('\n', start);
    size_t end = lf == std::string::npos ? data.size() : lf;
    std::string line = data.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (lf == std::string::npos) break;
    start = lf + 1;
  }
  return lines;
}

void WriteWholeFile(std::string_view name, std::string_view data, int location) {
  std::string path = ResolvePath(name);
  int fd = OpenOrThrow(path, O_WRONLY | O_CREAT | O_TRUNC, location);
  WriteAll(fd, data, path, location);
  CloseOrThrow(fd, path, location);
}

void ReplaceFile(std::string_view name, std::string_view data, int location) {
  std::string path = ResolvePath(name);
  // A file the BBS links elsewhere is replaced where the link points, and
  // keeps the mode and owner it had.
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    path = real;
    std::free(real);
  }
  struct stat old;
  const bool existed = ::stat(path.c_str(), &old) == 0;
  std::string temp = path + ".new" + std::to_string(::getpid());
  int fd = OpenOrThrow(temp, O_WRONLY | O_CREAT | O_TRUNC, location);
  auto fail = [&](int err, const std::string& what) {
    ::unlink(temp.c_str());
    ThrowErrno(err, what, location);
  };
  if (existed) {
    ::fchmod(fd, old.st_mode & 07777);
    // Only a privileged door can give the file back to its owner; any
    // other keeps it as its own, which the BBS can still read.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM) {
      int err = errno;
      ::close(fd);
      fail(err, temp);
    }
  }
  try {
    WriteAll(fd, data, temp, location);  // closes fd when it fails
  } catch (const RunTimeFailure&) {
    ::unlink(temp.c_str());
    throw;
  }
  if (::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    fail(err, temp);
  }
  if (::close(fd) != 0) fail(errno, temp);
  if (::rename(temp.c_str(), path.c_str()) != 0) fail(errno, path);
}

void AppendToFile(std::string_view name, std::string_view data, int location) {
  std::string path = ResolvePath(name);
  int fd = OpenOrThrow(path, O_WRONLY | O_CREAT | O_APPEND, location);
  WriteAll(fd, data, path, location);
  CloseOrThrow(fd, path, location);
}

bool RemoveFile(std::string_view name, int location) {
  std::string path = ResolvePath(name);
  if (::unlink(path.c_str()) == 0) return true;
  if (errno == ENOENT) return false;
  ThrowErrno(errno, path, location);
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
  ReplaceFile(target, data, location);
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\r\n";
  return out;
}

FileLock::FileLock(std::string_view name, int location) {
  std::string path = ResolvePath(std::string(name) + ".LCK");
  fd_ = OpenOrThrow(path, O_RDWR | O_CREAT, location);
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    int err = errno;
    ::close(fd_);
    ThrowErrno(err, path, location);
  }
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

RecordFile::RecordFile(std::string_view name, int record_length, int location)
    : record_length_(record_length), location_(location) {
  std::string path = ResolvePath(name);
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A file the door may only read (questions installed by another account)
  // still serves for reading.
  if (fd_ < 0 && (errno == EACCES || errno == EROFS))
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) ThrowErrno(errno, path, location);
}

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

int64_t RecordFile::Count() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) ThrowErrno(errno, "record file", location_);
  return st.st_size / record_length_;
}

std::string RecordFile::Read(int64_t n) const {
  if (n < 1) ThrowFailure(kBadRecordNumber, location_);
  std::string data(static_cast<size_t>(record_length_), ' ');
  off_t offset = static_cast<off_t>((n - 1) * record_length_);
  ssize_t got = ::pread(fd_, data.data(), data.size(), offset);
  if (got < 0) ThrowErrno(errno, "record file", location_);
  return data;  // a record past the end reads as blanks
}

void RecordFile::Write(int64_t n, std::string_view data) {
  if (n < 1) ThrowFailure(kBadRecordNumber, location_);
  std::string record(data.substr(0, static_cast<size_t>(record_length_)));
  record.resize(static_cast<size_t>(record_length_), ' ');
  off_t offset = static_cast<off_t>((n - 1) * record_length_);
  size_t done = 0;
  while (done < record.size()) {
    ssize_t put = ::pwrite(fd_, record.data() + done, record.size() - done,
                           offset + static_cast<off_t>(done));
    if (put < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno, "record file", location_);
    }
    done += static_cast<size_t>(put);
  }
}

}  // namespace knowloft
