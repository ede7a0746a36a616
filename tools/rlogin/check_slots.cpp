/*
 * Takes one of a few slot files by an exclusive flock and keeps it until destruction, so the limit
 * holds between processes that share the directory.
 */
#include "check_slots.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace knowloft::rlogin {

CheckSlot::CheckSlot(const std::string& dir, int most_seconds) {
  ::mkdir(dir.c_str(), 0750);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(most_seconds);
  while (true) {
    bool opened = false;
    int error = 0;  // of a slot file that could not be opened
    for (int slot = 0; slot < kSlots; ++slot) {
      std::string path = dir + "/check-slot-" + std::to_string(slot);
      int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0640);
      if (fd < 0) {
        error = errno;
        continue;
      }
      opened = true;
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        // The descriptor stays open on purpose: the lock lives as long as it does, and the
        // destructor's close gives the slot back.
        return;
      }
      ::close(fd);
    }
    // One file that opens is enough to keep waiting. When none does, the errno of the last one
    // tried is kept.
    if (!opened) {
      open_error_ = error;
      return;
    }
    if (std::chrono::steady_clock::now() >= deadline) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

CheckSlot::~CheckSlot() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace knowloft::rlogin
