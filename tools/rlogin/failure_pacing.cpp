/*
 * Keeps a failure count and the time of the last failure in one file per address, with an flock on
 * that file as the queue between processes. WaitTurn takes the lock, where there is a file, and
 * sleeps out the pause while holding it. The lock then stays until the object goes, so Failed can
 * rewrite the record under it; Succeeded removes the file.
 */
#include "failure_pacing.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace knowloft::rlogin {

namespace {

constexpr int kRememberSeconds = 15 * 60;
constexpr int kLongestPause = 30;

std::string FileName(const NetAddress& address) {
  std::string name = AddressText(address);
  // An IPv6 address such as 2001:db8::1 becomes the file name 2001-db8--1.
  for (char& c : name)
    if (c == ':') c = '-';
  return name;
}

}  // namespace

FailurePacing::FailurePacing(std::string dir, const NetAddress& address)
    : path_(dir + "/" + FileName(address)) {
  ::mkdir(dir.c_str(), 0750);
}

FailurePacing::~FailurePacing() {
  if (fd_ >= 0) ::close(fd_);
}

int FailurePacing::PauseSeconds(int failures) {
  if (failures <= 0) return 0;
  // One to five failures give 1, 2, 4, 8 and 16 seconds; from the sixth on it is 30, which also
  // keeps the shift small.
  return failures > 5 ? kLongestPause : 1 << (failures - 1);
}

bool FailurePacing::Lock(bool create, int most_ms) {
  if (fd_ < 0) fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0640);
  if (fd_ < 0) return !create;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(most_ms);
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

int FailurePacing::RecentFailures() {
  char text[64] = "";
  ssize_t n = ::pread(fd_, text, sizeof text - 1, 0);
  long failures = 0, last = 0;
  if (n <= 0 || std::sscanf(text, "%ld %ld", &failures, &last) != 2) return 0;
  if (std::time(nullptr) - last > kRememberSeconds) return 0;
  return static_cast<int>(failures);
}

bool FailurePacing::WaitTurn(int most_seconds) {
  auto start = std::chrono::steady_clock::now();
  // An address without failures has no file: nothing to wait for.
  if (!Lock(false, most_seconds * 1000)) return false;
  if (fd_ < 0) return true;
  int pause = PauseSeconds(RecentFailures());
  auto waited = std::chrono::steady_clock::now() - start;
  // Lock time and pause share one limit: with 60 seconds allowed, 40 spent on the lock and a pause
  // of 30 make 70, so the attempt is refused at once instead of sleeping first.
  if (waited + std::chrono::seconds(pause) > std::chrono::seconds(most_seconds)) return false;
  std::this_thread::sleep_for(std::chrono::seconds(pause));
  return true;
}

bool FailurePacing::Failed() {
  if (!Lock(true, 5000) || fd_ < 0) return false;
  char text[64];
  int length = std::snprintf(text, sizeof text, "%d %ld\n", RecentFailures() + 1,
                             static_cast<long>(std::time(nullptr)));
  // A count that starts again at 1 after 10 makes a shorter line, so the tail of the old one has
  // to be cut off.
  return ::pwrite(fd_, text, static_cast<size_t>(length), 0) == length &&
         ::ftruncate(fd_, length) == 0;
}

void FailurePacing::Succeeded() { ::unlink(path_.c_str()); }

}  // namespace knowloft::rlogin
