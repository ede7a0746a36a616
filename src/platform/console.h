// The sysop's terminal: where the local screen model is drawn and where the
// sysop's keys come from. Without a terminal the door runs headless: the
// model is kept but nothing is drawn and no key arrives.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/local_screen.h"
#include "platform/serial_port.h"

namespace knowloft {

// PC scan codes of the extended keys the door acts on.
enum ScanCode : uint8_t {
  kScanAltX = 0x2d,
  kScanAltN = 0x31,
  kScanF1 = 0x3b,
  kScanF2,
  kScanF3,
  kScanF4,
  kScanF5,
  kScanF6,
  kScanF7,
  kScanF8,
  kScanF9,
  kScanF10,
  kScanHome = 0x47,
  kScanUp = 0x48,
  kScanLeft = 0x4b,
  kScanRight = 0x4d,
  kScanDown = 0x50,
};

// What a door offers to sysops who attach from elsewhere: the socket's
// path, the line a sysop's list shows about the call, and whether the
// sysop has opened the shell to watchers (KNOWLOFT_WATCH_SHELL).
struct WatchOffer {
  std::string socket_path;
  std::function<std::string()> describe;
  bool shell_for_watchers = false;
};

// The key text of an extended key: a zero byte and the scan code.
inline std::string ExtendedKey(uint8_t scan) { return std::string(1, '\0') + char(scan); }

class Console {
 public:
  virtual ~Console() = default;
  // Draws what changed in `screen` since the last call (and sounds the
  // beeps counted since then).
  virtual void Present(const LocalScreen& screen) = 0;
  // Reads one key without waiting: "" when none, an ordinary character, or
  // ExtendedKey(scan) for function keys, arrows, Home and Alt-letters.
  virtual std::string ReadKey() = 0;
  // Descriptor that becomes readable when a key may be waiting; -1 if none.
  virtual int KeyFd() const = 0;
  // A wait that watched KeyFd() found it readable.
  virtual void KeyFdReadable() {}
  // Gives the terminal back (for the sysop shell) and takes it again,
  // redrawing everything.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  // The sysop's terminal went away (closed window, dropped session, end of
  // input): nothing is drawn or read from here on, and headless() is true.
  virtual void TerminalGone() = 0;
  virtual bool headless() const = 0;
  // The caller is on the terminal this console would draw on (the door's
  // own stdio): from now on nothing is drawn there and no key read from it.
  // A console that has no such terminal has nothing to give up.
  virtual void GiveTerminalToCaller() {}
  // While the door has no terminal of its own, sysops may attach through
  // `offer`'s socket, from the next Present on (the door's next wait); a
  // console that cannot be watched ignores it.
  virtual void OfferToWatchers(WatchOffer /*offer*/) {}
  // The shell asked for with the last key read, when its sysop is not at
  // this console's terminal: runs it there, ending it early if `caller`
  // (may be null) hangs up, and gives true. False when the shell is the
  // terminal's to run.
  virtual bool RunShellElsewhere(SerialPort* /*caller*/) { return false; }
};

// Nothing drawn, no keys: a door without a terminal.
class HeadlessConsole : public Console {
 public:
  void Present(const LocalScreen&) override {}
  std::string ReadKey() override { return {}; }
  int KeyFd() const override { return -1; }
  void Suspend() override {}
  void Resume() override {}
  void TerminalGone() override {}
  bool headless() const override { return true; }
};

// The ncurses console on the process's terminal, or a headless one when
// standard input/output is not a terminal (or `force_headless`). The
// terminal is taken only when the console is first used, so that a door
// that finds its caller on that terminal can give it up untouched.
std::unique_ptr<Console> MakeTerminalConsole(bool force_headless);

}  // namespace knowloft
