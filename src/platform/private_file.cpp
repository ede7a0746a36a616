#include "platform/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/failure.h"

namespace knowloft {

void CreatePrivateFile(std::string_view path, std::string_view data) {
  const std::string name(path);
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) ThrowErrno(errno, name);
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      ::unlink(name.c_str());
      ThrowErrno(err, name);
    }
    done += static_cast<size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0;
  const int err = errno;
  ::close(fd);
  if (!synced) {
    ::unlink(name.c_str());
    ThrowErrno(err, name);
  }
}

void MakePrivateDirectory(std::string_view path) {
  const std::string name(path);
  if (::mkdir(name.c_str(), 0700) != 0 && errno != EEXIST) ThrowErrno(errno, name);
}

bool IsPrivateToOwner(std::string_view path) {
  struct stat info;
  if (::stat(std::string(path).c_str(), &info) != 0) return false;
  return (info.st_mode & 077) == 0;
}

}  // namespace knowloft
