// A console that sysops elsewhere can attach to while the door has no
// terminal of its own: the door listens on a Unix socket, every attached
// watcher is sent the local screen as it changes, and the keys of one of
// them (the first attached still there) come in as the sysop's keys. While
// nobody is attached the socket is one more descriptor in the door's one
// wait, and nothing runs.
//
// A watcher never holds the call up: everything is sent without waiting,
// and a watcher whose socket is full, who sends what no watcher sends, or
// who is gone is dropped. Nothing it sends does more than a sysop key.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/system_log.h"

namespace knowloft {

// Who may attach: the door's own user, root, or a member of the door's
// group (the peer's primary group, or `peer_in_door_group` for one of its
// others).
bool PeerMayWatch(uid_t peer_uid, gid_t peer_gid, uid_t door_uid, gid_t door_gid,
                  bool peer_in_door_group);
// Why a watcher may not have the shell, or nullopt when it may: only when
// the sysop has opened it to watchers, and then only to the door's own user
// and root (a shell as the door's user is more than its group was given).
std::optional<std::string> WatcherShellRefusal(bool shell_for_watchers, uid_t peer_uid,
                                               uid_t door_uid);

class WatchedConsole : public Console {
 public:
  // `log` must outlive the console.
  WatchedConsole(std::unique_ptr<Console> inner, SystemLog& log);
  ~WatchedConsole() override;
  WatchedConsole(const WatchedConsole&) = delete;
  WatchedConsole& operator=(const WatchedConsole&) = delete;

  void Present(const LocalScreen& screen) override;
  std::string ReadKey() override;
  int KeyFd() const override;
  void KeyFdReadable() override;
  void Suspend() override { inner_->Suspend(); }
  void Resume() override { inner_->Resume(); }
  void TerminalGone() override;
  // A door that sysops can attach to keeps its local screen for them.
  bool headless() const override { return inner_->headless() && listen_fd_ < 0 && !listen_due_; }
  void GiveTerminalToCaller() override;
  void OfferToWatchers(WatchOffer offer) override;
  bool RunShellElsewhere(SerialPort* caller) override;

  // Watchers attached now (for the tests of the door's side).
  size_t watchers() const;

 private:
  struct Watcher {
    int fd = -1;
    uid_t uid = 0;
    bool attached = false;
    bool typing = false;
    bool told_typing = false;  // has been told whether it types
    bool needs_screen = false;
    bool dropped = false;
    bool asked_for_shell = false;  // its F5 is on its way to the door
  };

  void ListenIfHeadless();
  bool Bind(const std::string& path);
  void AcceptWatchers();
  void Admit(int fd);
  void TurnAway(int fd, const std::string& user, const std::string& why);
  // The key the message carries, if the watcher may type it.
  std::string TakeMessage(Watcher& watcher);
  void Send(Watcher& watcher, const std::string& message);
  // The key text of an F5 from the typist: passed on when the watcher may
  // have the shell, else "" and the watcher told why.
  std::string AskForShell(Watcher& watcher, std::string_view key);
  void ChooseTypist();
  void DropMarked();

  std::unique_ptr<Console> inner_;
  SystemLog& log_;
  std::optional<WatchOffer> offer_;
  bool listen_due_ = false;      // offered, to be opened at the next Present
  bool watchers_spoke_ = false;  // a wait found the socket readable
  int listen_fd_ = -1;
  int epoll_fd_ = -1;
  std::string bound_path_;
  std::vector<Watcher> watchers_;
  std::string last_screen_;
};

}  // namespace knowloft
