#include "platform/inherited_handles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace knowloft {

namespace {

// Handles a BBS hands over are small numbers; looking further would only
// cost time at every start.
constexpr int kHandlesLookedAt = 1024;

bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

}  // namespace

InheritedHandles InheritedHandles::AtStart() {
  InheritedHandles handles;
  handles.open_at_start_.resize(kHandlesLookedAt);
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
