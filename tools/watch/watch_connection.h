// The watcher's end of a node's watch socket.
#pragma once

#include <optional>
#include <string>

namespace knowloft::watch {

struct Connection {
  int fd = -1;
  int error = 0;  // errno of a connection that failed
};

// Connects to the socket at `path` without waiting. A socket that refuses
// (its door died) is removed, so that lists no longer find it.
Connection ConnectToNode(const std::string& path);
bool SendMessage(int fd, const std::string& message);
// The next message, waiting at most `timeout_ms` (-1: as long as it takes);
// nullopt on time-out; "" when the door closed the socket.
std::optional<std::string> ReceiveMessage(int fd, int timeout_ms);
// The sockets' folder: `named`, else $KNOWLOFT_RUNTIME_DIR, else the default.
std::string WatchFolder(const std::string& named);

}  // namespace knowloft::watch
