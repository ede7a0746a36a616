#include "platform/inherited_handles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace knowloft {

namespace {

// Handles a BBS hands over are small numbers; looking further would only
// cost time at every start.
constexpr int kHandlesLookedAt = 1024;

bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

// The open descriptors as the kernel lists them: a handful of system calls,
// not one a descriptor number. False when the list cannot be read (no /proc).
bool ListOpen(std::vector<bool>& open) {
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return false;
  const int own = dirfd(dir);  // the listing's own descriptor is no handle
  while (dirent* entry = readdir(dir)) {
    char* end = nullptr;
    long fd = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0' || fd == own) continue;
    if (fd >= 0 && fd < static_cast<long>(open.size())) open[static_cast<size_t>(fd)] = true;
  }
  closedir(dir);
  return true;
}

}  // namespace

InheritedHandles InheritedHandles::AtStart() {
  InheritedHandles handles;
  handles.open_at_start_.resize(kHandlesLookedAt);
  if (ListOpen(handles.open_at_start_)) return handles;
  for (int fd = 0; fd < kHandlesLookedAt; ++fd)
    handles.open_at_start_[static_cast<size_t>(fd)] = IsOpen(fd);
  return handles;
}

std::optional<std::string> InheritedHandles::FaultOf(int fd) const {
  const std::string named = "handle " + std::to_string(fd);
  if (fd < 0) return named + " is no descriptor";
  const bool inherited =
      static_cast<size_t>(fd) < open_at_start_.size() && open_at_start_[static_cast<size_t>(fd)];
  if (!inherited)
    return IsOpen(fd) ? named + " was not handed over: it is one of the door's own descriptors"
                      : named + " is not open (the BBS did not hand it over)";
  struct stat st {};
  if (fstat(fd, &st) != 0) return named + " is not open";
  if (S_ISSOCK(st.st_mode) || isatty(fd) == 1) return std::nullopt;
  return named + " is neither a socket nor a terminal";
}

}  // namespace knowloft
