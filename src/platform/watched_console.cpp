#include "platform/watched_console.h"

#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/console.h"
#include "platform/shell.h"
#include "platform/watch_protocol.h"
#include "platform/watcher_shell.h"

namespace knowloft {

namespace {

// Sysops who attach at once; more wait in the kernel's queue.
constexpr int kListenBacklog = 8;
// Events taken in one look: each costs one message at most.
constexpr int kEventsPerLook = 16;
// Connections held at once (watchers and lists); more are turned away, so
// that nobody can take the door's descriptors.
constexpr size_t kMaxConnections = 16;
// Waiting watchers admitted in one look, so that a flood of them cannot
// hold up the caller's input.
constexpr int kAdmittedPerLook = 4;
constexpr mode_t kSocketMode = 0660;

using Level = SystemLog::Level;

std::string Why(int error) { return std::strerror(error); }

// The peer's supplementary groups are not in SO_PEERCRED: the kernel's
// status of the connecting process lists them (the door is linked without
// shared libraries, so the user database's lookups are not open to it).
bool ProcessInGroup(pid_t pid, gid_t group) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (!line.starts_with("Groups:")) continue;
    std::istringstream groups(line.substr(7));
    for (gid_t member; groups >> member;)
      if (member == group) return true;
    return false;
  }
  return false;
}

sockaddr_un AddressOf(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

// A socket left by a door that died refuses connections; a live door's
// takes them.
bool SocketIsStale(const std::string& path) {
  int probe = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (probe < 0) return false;
  sockaddr_un address = AddressOf(path);
  bool stale = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
               errno == ECONNREFUSED;
  close(probe);
  return stale;
}

bool IsExtendedKey(std::string_view key, ScanCode scan) {
  return key.size() == 2 && key[0] == '\0' && static_cast<uint8_t>(key[1]) == scan;
}

// A key text as the console gives it: one character, or a zero byte and a
// scan code.
bool IsKeyText(std::string_view key) {
  return key.size() == 1 ? key[0] != '\0' : key.size() == 2 && key[0] == '\0';
}

}  // namespace

bool PeerMayWatch(uid_t peer_uid, gid_t peer_gid, uid_t door_uid, gid_t door_gid,
                  bool peer_in_door_group) {
  return peer_uid == door_uid || peer_uid == 0 || peer_gid == door_gid || peer_in_door_group;
}

std::optional<std::string> WatcherShellRefusal(bool shell_for_watchers, uid_t peer_uid,
                                               uid_t door_uid) {
  if (!shell_for_watchers) return "F5 (shell) is not open to watchers";
  if (peer_uid != door_uid && peer_uid != 0)
    return "F5 (shell) is open only to the door's own user and root";
  return std::nullopt;
}

WatchedConsole::WatchedConsole(std::unique_ptr<Console> inner, SystemLog& log)
    : inner_(std::move(inner)), log_(log) {}

WatchedConsole::~WatchedConsole() {
  for (Watcher& watcher : watchers_) close(watcher.fd);
  if (listen_fd_ >= 0) close(listen_fd_);
  if (epoll_fd_ >= 0) close(epoll_fd_);
  if (!bound_path_.empty()) unlink(bound_path_.c_str());
}

// The socket is opened at the door's next wait: the caller's first bytes
// do not wait for the sysop's side.
void WatchedConsole::OfferToWatchers(WatchOffer offer) {
  offer_ = std::move(offer);
  listen_due_ = true;
}

void WatchedConsole::TerminalGone() {
  inner_->TerminalGone();
  ListenIfHeadless();
}

void WatchedConsole::GiveTerminalToCaller() {
  inner_->GiveTerminalToCaller();
  ListenIfHeadless();
}

int WatchedConsole::KeyFd() const { return epoll_fd_ >= 0 ? epoll_fd_ : inner_->KeyFd(); }

size_t WatchedConsole::watchers() const {
  return static_cast<size_t>(std::count_if(watchers_.begin(), watchers_.end(),
                                           [](const Watcher& w) { return w.attached; }));
}

// A node that cannot be watched still plays: the sysop reads why in the log.
void WatchedConsole::ListenIfHeadless() {
  if (!offer_ || listen_fd_ >= 0 || !inner_->headless()) return;
  const std::string& path = offer_->socket_path;
  if (path.size() >= sizeof(sockaddr_un{}.sun_path)) {
    log_.Write(Level::kWarning, "the node cannot be watched: the socket path " + path +
                                    " is too long for a Unix socket");
    return;
  }
  if (!Bind(path)) return;
  epoll_fd_ = epoll_create1(EPOLL_CLOEXEC);
  epoll_event listening{EPOLLIN, {.fd = listen_fd_}};
  if (epoll_fd_ < 0 || epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, listen_fd_, &listening) != 0) {
    log_.Write(Level::kWarning, "the node cannot be watched: " + Why(errno));
    if (epoll_fd_ >= 0) close(epoll_fd_);
    epoll_fd_ = -1;
    close(listen_fd_);
    listen_fd_ = -1;
    unlink(bound_path_.c_str());
    bound_path_.clear();
  }
}

bool WatchedConsole::Bind(const std::string& path) {
  // A runtime directory named but not made yet is made for the door's
  // user and group alone.
  std::string directory = path.substr(0, path.rfind('/'));
  if (!directory.empty() && mkdir(directory.c_str(), 0770) == 0)
    log_.Write(Level::kNotice, "made the watch directory " + directory);
  int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    log_.Write(Level::kWarning, "the node cannot be watched: " + Why(errno));
    return false;
  }
  sockaddr_un address = AddressOf(path);
  int bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  if (bound != 0 && errno == EADDRINUSE && SocketIsStale(path)) {
    unlink(path.c_str());
    bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  }
  // Until the mode is set the socket keeps the umask's, which never lets
  // anybody but the owner connect (connecting needs write permission).
  if (bound != 0 || chmod(path.c_str(), kSocketMode) != 0 || listen(fd, kListenBacklog) != 0) {
    int error = errno;
    std::string why = error == EADDRINUSE ? "another running door has the socket " + path
                                          : path + ": " + Why(error);
    log_.Write(Level::kWarning, "the node cannot be watched: " + why);
    if (bound == 0) unlink(path.c_str());
    close(fd);
    return false;
  }
  listen_fd_ = fd;
  bound_path_ = path;
  log_.Write(Level::kNotice, "sysops may watch the node through " + path);
  return true;
}

void WatchedConsole::AcceptWatchers() {
  for (int i = 0; i < kAdmittedPerLook; ++i) {
    int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    Admit(fd);
  }
}

void WatchedConsole::Admit(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  bool known = getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
  const std::string user = known ? std::to_string(peer.uid) : std::string("unknown");
  if (!known ||
      !PeerMayWatch(peer.uid, peer.gid, geteuid(), getegid(), ProcessInGroup(peer.pid, getegid())))
    return TurnAway(fd, user, "only the door's user and group may watch this node");
  if (watchers_.size() >= kMaxConnections)
    return TurnAway(fd, user, "too many watchers on this node");
  epoll_event readable{EPOLLIN, {.fd = fd}};
  if (epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, fd, &readable) != 0)
    return TurnAway(fd, user, "the door cannot take another watcher: " + Why(errno));
  watchers_.push_back(Watcher{.fd = fd, .uid = peer.uid});
}

// The watcher reads why before its connection ends; the sysop reads it in
// the log.
void WatchedConsole::TurnAway(int fd, const std::string& user, const std::string& why) {
  std::string refusal = std::string(1, kWatchRefused) + why;
  send(fd, refusal.data(), refusal.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  close(fd);
  log_.Write(Level::kWarning, "a watcher was turned away (user " + user + "): " + why);
}

void WatchedConsole::KeyFdReadable() {
  inner_->KeyFdReadable();
  watchers_spoke_ = true;
}

// The socket is looked at only once a wait found it readable: a caller who
// types flat out costs no system call for the sysop's side.
std::string WatchedConsole::ReadKey() {
  std::string key = inner_->ReadKey();
  if (!key.empty() || epoll_fd_ < 0 || !watchers_spoke_) return key;
  epoll_event events[kEventsPerLook];
  int ready = epoll_wait(epoll_fd_, events, kEventsPerLook, 0);
  watchers_spoke_ = ready == kEventsPerLook;  // more may wait
  for (int i = 0; i < ready; ++i) {
    if (events[i].data.fd == listen_fd_) {
      AcceptWatchers();
      continue;
    }
    auto watcher = std::find_if(watchers_.begin(), watchers_.end(),
                                [&](const Watcher& w) { return w.fd == events[i].data.fd; });
    if (watcher == watchers_.end()) continue;
    std::string taken = TakeMessage(*watcher);
    if (key.empty()) key = taken;
  }
  DropMarked();
  return key;
}

std::string WatchedConsole::TakeMessage(Watcher& watcher) {
  char buffer[kWatchMessageMax];
  ssize_t size = recv(watcher.fd, buffer, sizeof buffer, MSG_DONTWAIT);
  if (size < 0 && (errno == EAGAIN || errno == EINTR)) return "";
  if (size <= 0) {
    watcher.dropped = true;
    return "";
  }
  std::string_view body(buffer + 1, static_cast<size_t>(size - 1));
  switch (buffer[0]) {
    case kWatchAttach:
      if (!body.empty() || watcher.attached) break;
      watcher.attached = watcher.needs_screen = true;
      ChooseTypist();
      return "";
    case kWatchDescribe: {
      if (!body.empty()) break;
      std::string description(1, kWatchDescription);
      if (offer_ && offer_->describe) description += offer_->describe();
      Send(watcher, description);
      return "";
    }
    case kWatchKey:
      if (!watcher.attached || !IsKeyText(body)) break;
      if (!watcher.typing) return "";  // another watcher has the keyboard
      if (IsExtendedKey(body, kScanF5)) return AskForShell(watcher, body);
      return std::string(body);
    case kWatchShellInput:
      if (!watcher.attached || body.empty()) break;
      return "";  // typed for a shell that has ended
    default:
      break;
  }
  watcher.dropped = true;  // nothing a watcher sends
  return "";
}

std::string WatchedConsole::AskForShell(Watcher& watcher, std::string_view key) {
  std::optional<std::string> refusal =
      WatcherShellRefusal(offer_ && offer_->shell_for_watchers, watcher.uid, geteuid());
  if (refusal) {
    Send(watcher, std::string(1, kWatchNotice) + *refusal);
    log_.Write(Level::kNotice, "a watcher's F5 was refused (user " + std::to_string(watcher.uid) +
                                   "): " + *refusal);
    return "";
  }
  watcher.asked_for_shell = true;
  return std::string(key);
}

// Without a terminal of its own the door has the shell run only for the
// watcher who asked; one that left before it started has none.
bool WatchedConsole::RunShellElsewhere(SerialPort* caller) {
  if (!inner_->headless()) return false;
  auto asked = std::find_if(watchers_.begin(), watchers_.end(),
                            [](const Watcher& w) { return w.asked_for_shell && !w.dropped; });
  for (Watcher& watcher : watchers_) watcher.asked_for_shell = false;
  if (asked == watchers_.end()) return true;
  Watcher& watcher = *asked;
  PtyShell shell;
  std::string error;
  if (!StartPtyShell(shell, kWatchShellRows, kWatchShellCols, error)) {
    log_.Write(Level::kWarning, "a watcher's shell could not start: " + error);
    Send(watcher, std::string(1, kWatchNotice) + "the shell could not start: " + error);
    return true;
  }
  const std::string who = "the watcher (user " + std::to_string(watcher.uid) + ")";
  log_.Write(Level::kNotice, who + " has a shell");
  Send(watcher, std::string(1, kWatchShellStarted));
  WatcherShellEnd end = WatcherShellEnd::kWatcherGone;
  if (watcher.dropped)
    HangUpPtyShell(shell);
  else
    end = RelayShellToWatcher(shell, watcher.fd, caller);
  if (end == WatcherShellEnd::kWatcherGone) {
    watcher.dropped = true;
    log_.Write(Level::kNotice, who + " left its shell: the shell was hung up");
  } else {
    if (end == WatcherShellEnd::kCallerGone)
      log_.Write(Level::kNotice, "the caller hung up: " + who + "'s shell was hung up");
    Send(watcher, std::string(1, kWatchShellEnded));
    watcher.needs_screen = true;
  }
  DropMarked();
  return true;
}

void WatchedConsole::Send(Watcher& watcher, const std::string& message) {
  if (watcher.dropped) return;
  ssize_t sent = send(watcher.fd, message.data(), message.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  if (sent != static_cast<ssize_t>(message.size())) watcher.dropped = true;
}

void WatchedConsole::ChooseTypist() {
  bool taken = false;
  for (Watcher& watcher : watchers_) {
    bool typing = watcher.attached && !watcher.dropped && !taken;
    taken = taken || typing;
    if (watcher.attached && !watcher.dropped &&
        (typing != watcher.typing || !watcher.told_typing)) {
      Send(watcher, std::string(1, kWatchTyping) + (typing ? '1' : '0'));
      watcher.told_typing = true;
    }
    watcher.typing = typing;
  }
}

void WatchedConsole::DropMarked() {
  bool typist_gone = false;
  for (Watcher& watcher : watchers_)
    if (watcher.dropped) {
      close(watcher.fd);
      typist_gone = typist_gone || watcher.typing;
    }
  std::erase_if(watchers_, [](const Watcher& w) { return w.dropped; });
  if (typist_gone) ChooseTypist();
  // A watcher marked while the typist was chosen goes at the next pass.
}

void WatchedConsole::Present(const LocalScreen& screen) {
  if (listen_due_) {
    listen_due_ = false;
    ListenIfHeadless();
  }
  inner_->Present(screen);
  if (watchers() == 0) return;
  std::string encoded = EncodeWatchedScreen(screen);
  bool changed = encoded != last_screen_;
  for (Watcher& watcher : watchers_)
    if (watcher.attached && (changed || watcher.needs_screen)) {
      watcher.needs_screen = false;
      Send(watcher, encoded);
    }
  last_screen_ = std::move(encoded);
  DropMarked();
}

}  // namespace knowloft
