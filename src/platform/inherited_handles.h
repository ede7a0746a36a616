// The descriptors the BBS handed over: which were open as the process
// started, before the door opened any of its own (the signal descriptor, the
// system log, the console). A drop file's handle is only ever one of them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace knowloft {

class InheritedHandles {
 public:
  // Notes the descriptors open now; main calls it before anything else.
  static InheritedHandles AtStart();

  // Why `fd` cannot be the caller's line (not open, opened by the door
  // itself, neither a socket nor a terminal); nullopt when it can be.
  std::optional<std::string> FaultOf(int fd) const;

 private:
  std::vector<bool> open_at_start_;
};

}  // namespace knowloft
