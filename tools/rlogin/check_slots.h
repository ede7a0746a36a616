// Checking a secret against its Argon2id hash takes 64 MiB for a moment.
// However many connections arrive at once, only a few checks run at a time
// in one game directory: each holds one of a few slot files locked while it
// runs, and the others wait for a free slot.
#pragma once

#include <string>

namespace knowloft::rlogin {

class CheckSlot {
 public:
  static constexpr int kSlots = 4;
  // Waits up to `most_seconds` for a free slot in `dir`.
  CheckSlot(const std::string& dir, int most_seconds);
  ~CheckSlot();
  CheckSlot(const CheckSlot&) = delete;
  CheckSlot& operator=(const CheckSlot&) = delete;
  // False when no slot came free in time, or none could be opened.
  bool held() const { return fd_ >= 0; }
  // Why no slot file could be opened (an errno): waiting would not have
  // helped, the game directory is at fault. 0 when they were only busy.
  int open_error() const { return open_error_; }

 private:
  int fd_ = -1;
  int open_error_ = 0;
};

}  // namespace knowloft::rlogin
