#include "platform/private_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/failure.h"
#include "platform/files.h"

namespace knowloft {

void CreatePrivateFile(std::string_view path, std::string_view data) {
  CreateNewFile(path, data, 0600);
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
