#include "platform/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/failure.h"
#include "platform/files.h"

namespace knowloft {

FileReader::FileReader(std::string_view name, int location)
    : path_(ResolvePath(name)), location_(location) {
  // Not blocking on a FIFO, which is refused below with any other file that
  // has no end to read up to.
  do fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) ThrowErrno(errno, path_, location_);
  struct stat st;
  if (::fstat(fd_, &st) != 0) {
    int err = errno;
    ::close(fd_);
    ThrowErrno(err, path_, location_);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd_);
    if (S_ISDIR(st.st_mode)) ThrowErrno(EISDIR, path_, location_);
    ThrowFailure(kBadFileMode, location_, path_ + ": not a regular file");
  }
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  length_ = static_cast<uint64_t>(st.st_size);
}

FileReader::~FileReader() { ::close(fd_); }

void FileReader::Rewind() {
  if (::lseek(fd_, 0, SEEK_SET) < 0) ThrowErrno(errno, path_, location_);
}

std::string_view FileReader::Read(std::span<char> into) {
  size_t got = 0;
  while (got < into.size()) {
    ssize_t n = ::read(fd_, into.data() + got, into.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowErrno(errno, path_, location_);
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return {into.data(), got};
}

}  // namespace knowloft
