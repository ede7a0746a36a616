#include "platform/file_reader.h"

#include <unistd.h>

#include <cerrno>

#include "platform/failure.h"
#include "platform/files.h"

namespace knowloft {

// Refused as a file read whole is (never a FIFO, a device or a directory),
// but of any length: it is never held whole.
FileReader::FileReader(std::string_view name, int location) : location_(location) {
  RegularFileOpened file = OpenRegularFile(name, location, UINT64_MAX);
  fd_ = file.fd;
  path_ = std::move(file.path);
  length_ = file.size;
}

FileReader::~FileReader() { ::close(fd_); }

void FileReader::Rewind() {
  if (::lseek(fd_, 0, SEEK_SET) < 0) ThrowErrno(errno, path_, location_);
}

std::string_view FileReader::Read(std::span<char> into) {
  size_t got = 0;
  while (got < into.size()) {
    ssize_t n = ReadRegularFile(fd_, into.data() + got, into.size() - got);
    if (n < 0) ThrowErrno(errno, path_, location_);
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return {into.data(), got};
}

}  // namespace knowloft
