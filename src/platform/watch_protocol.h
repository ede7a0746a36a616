// What a node's watch socket carries. Each message is one datagram of a
// SOCK_SEQPACKET Unix socket, its first byte saying what it is; a message
// arrives whole or not at all, so a watcher never sees half a screen.
//
// Watcher to door: kAttach (draw me the screen), kKey + a key text as the
// console gives it, kDescribe (one line about the call, for --list),
// kShellInput + bytes typed for the shell it was given.
// Door to watcher: kScreen + the encoded screen, kTyping + '1' or '0' (whether
// this watcher's keys are taken), kNotice + a plain line, kDescription +
// the call's fields separated by tabs, kRefused + why.
//
// The shell: a watcher allowed it whose F5 the door takes is sent
// kShellStarted; kShellOutput + bytes then carries what the shell writes,
// raw, for the watcher's own terminal, and the watcher's keys go to the
// shell as kShellInput until kShellEnded, after which screens follow
// again. A watcher that goes away meanwhile has the shell hung up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/local_screen.h"

namespace knowloft {

enum WatchMessage : char {
  kWatchAttach = 'W',
  kWatchKey = 'K',
  kWatchDescribe = 'L',
  kWatchScreen = 'S',
  kWatchTyping = 'T',
  kWatchNotice = 'N',
  kWatchDescription = 'I',
  kWatchRefused = 'R',
  kWatchShellStarted = 'H',
  kWatchShellOutput = 'O',
  kWatchShellInput = 'P',
  kWatchShellEnded = 'E',
};

// Detaches a watcher (Ctrl-]); never forwarded to the door.
inline constexpr char kWatchDetachKey = 0x1d;
// The size of the shell's pseudo-terminal: the node's screen.
inline constexpr int kWatchShellRows = LocalScreen::kRows;
inline constexpr int kWatchShellCols = LocalScreen::kCols;
// The largest message either side sends: a whole screen and its cursor.
inline constexpr size_t kWatchMessageMax = 1 + LocalScreen::kRows * LocalScreen::kCols * 2 + 8;

// The cells, the cursor and the beep count of `screen`, as kScreen carries them.
std::string EncodeWatchedScreen(const LocalScreen& screen);
// Puts an encoded screen into `screen` (beeps sounded since the count in
// `beeps_seen` are added to it); false when `message` is not one.
bool DecodeWatchedScreen(std::string_view message, LocalScreen& screen, int& beeps_seen);

// The socket of node `node` in `directory`; the node's number back from
// such a file name, or nullopt for any other name.
std::string WatchSocketPath(const std::string& directory, int node);
std::optional<int> NodeOfWatchSocket(std::string_view file_name);

// Where sockets go when nothing else is named: $KNOWLOFT_RUNTIME_DIR, else
// the first of systemd's $RUNTIME_DIRECTORY, else this.
inline constexpr const char* kDefaultWatchDirectory = "/run/knowloft";

}  // namespace knowloft
