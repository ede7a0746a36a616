#include "serial/terminal_modes.h"

namespace knowloft {

termios RawTerminalModes(const termios& current) {
  termios raw = current;
  cfmakeraw(&raw);  // also forces 8 bits without parity: the line's own are put back
  constexpr tcflag_t kLineBits = CSIZE | PARENB | PARODD | CSTOPB;
  raw.c_cflag = (raw.c_cflag & ~kLineBits) | (current.c_cflag & kLineBits);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

bool SavedTerminalModes::Save(int fd) {
  Restore();
  if (tcgetattr(fd, &saved_) != 0) return false;
  fd_ = fd;
  return true;
}

bool SavedTerminalModes::Apply(const termios& modes) const {
  return fd_ >= 0 && tcsetattr(fd_, TCSANOW, &modes) == 0;
}

// Restores at once rather than after the output drains: a caller who has
// gone would never let it drain.
void SavedTerminalModes::Restore() {
  if (fd_ < 0) return;
  tcsetattr(fd_, TCSANOW, &saved_);  // a hung-up line has no modes left to restore
  fd_ = -1;
}

}  // namespace knowloft
