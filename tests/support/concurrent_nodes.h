// Several nodes of a BBS at once: runs `node(i)` in `count` child
// processes started together, each with its own test platform and door,
// and tells how many of them ended without an exception.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include "core/door.h"
#include "support/test_platform.h"

namespace knowloft::testing {

inline int RunConcurrentNodes(int count, const std::function<void(Door&, int)>& node) {
  std::vector<pid_t> children;
  for (int i = 0; i < count; ++i) {
    pid_t pid = ::fork();
    if (pid < 0) break;
    if (pid == 0) {
      int status = 0;
      try {
        TestPlatform platform;
        Door door(platform.platform);
        node(door, i);
      } catch (...) {
        status = 1;
      }
      ::_exit(status);  // never back into the test runner
    }
    children.push_back(pid);
  }
  int succeeded = 0;
  for (pid_t pid : children) {
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
      ++succeeded;
  }
  return succeeded;
}

}  // namespace knowloft::testing
