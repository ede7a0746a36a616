// Terminal modes of the caller's line: the raw modes the door reads and
// writes in, and the modes the line had before, given back when the door
// lets the line go.
#pragma once

#include <termios.h>

namespace knowloft {

// Every byte passes unchanged both ways, nothing is echoed, no key raises a
// signal, and a read returns as soon as one byte is there. Speed, character
// size and parity stay as they were.
termios RawTerminalModes(const termios& current);

class SavedTerminalModes {
 public:
  SavedTerminalModes() = default;
  SavedTerminalModes(const SavedTerminalModes&) = delete;
  SavedTerminalModes& operator=(const SavedTerminalModes&) = delete;
  ~SavedTerminalModes() { Restore(); }

  // Remembers the modes of `fd` (replacing any remembered before); false
  // when `fd` is not a terminal.
  bool Save(int fd);
  const termios& saved() const { return saved_; }
  // Sets `modes` on the saved terminal; false when it refuses them.
  bool Apply(const termios& modes) const;
  // Gives the saved modes back, once.
  void Restore();

 private:
  int fd_ = -1;
  termios saved_{};
};

}  // namespace knowloft
