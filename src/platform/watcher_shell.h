// The sysop shell for a watcher: the console's shell on a pseudo-terminal
// of its own, its output sent to the watcher and the watcher's keys typed
// into it over the watch socket, while the caller's line is watched.
#pragma once

#include "platform/serial_port.h"
#include "platform/shell.h"

namespace knowloft {

enum class WatcherShellEnd { kExited, kWatcherGone, kCallerGone };

// Relays the started `shell` to the watcher on `watcher_fd` until the shell
// ends; when the watcher or `caller` (may be null) goes first, the shell is
// hung up and waited for. The shell is closed either way.
WatcherShellEnd RelayShellToWatcher(PtyShell& shell, int watcher_fd, SerialPort* caller);

}  // namespace knowloft
