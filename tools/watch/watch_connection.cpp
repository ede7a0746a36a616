#include "watch_connection.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/watch_protocol.h"

namespace knowloft::watch {

Connection ConnectToNode(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return {-1, ENAMETOOLONG};
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd < 0) return {-1, errno};
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    int error = errno;
    close(fd);
    struct stat found {};
    if (error == ECONNREFUSED && lstat(path.c_str(), &found) == 0 && S_ISSOCK(found.st_mode))
      unlink(path.c_str());
    return {-1, error};
  }
  return {fd, 0};
}

bool SendMessage(int fd, const std::string& message) {
  return send(fd, message.data(), message.size(), MSG_NOSIGNAL) ==
         static_cast<ssize_t>(message.size());
}

std::optional<std::string> ReceiveMessage(int fd, int timeout_ms) {
  pollfd ready{fd, POLLIN, 0};
  int found = poll(&ready, 1, timeout_ms);
  if (found == 0 || (found < 0 && errno == EINTR)) return std::nullopt;
  if (found < 0) return "";
  std::string buffer(kWatchMessageMax, '\0');
  ssize_t size = recv(fd, buffer.data(), buffer.size(), 0);
  if (size <= 0) return "";
  buffer.resize(static_cast<size_t>(size));
  return buffer;
}

std::string WatchFolder(const std::string& named) {
  if (!named.empty()) return named;
  if (const char* runtime = std::getenv("KNOWLOFT_RUNTIME_DIR"); runtime && *runtime)
    return runtime;
  return kDefaultWatchDirectory;
}

}  // namespace knowloft::watch
