// Failed log-ins slow an address down: after each failure within a quarter
// of an hour, the next attempt from that address waits its turn behind any
// other attempt from it, then waits 1, 2, 4 ... up to 30 seconds before it
// is looked at. So guessing a board's secret goes one try at a time, ever
// slower. Kept per address in files of a directory of the game directory
// (each connection is a process of its own); a successful log-in forgets
// the address's failures.
#pragma once

#include <ctime>
#include <string>

#include "net_address.h"

namespace knowloft::rlogin {

class FailurePacing {
 public:
  FailurePacing(std::string dir, const NetAddress& address);
  ~FailurePacing();
  FailurePacing(const FailurePacing&) = delete;
  FailurePacing& operator=(const FailurePacing&) = delete;

  // Waits this address's turn and pause. False when they would outlast
  // `most_seconds`: the attempt is to be refused unseen.
  bool WaitTurn(int most_seconds);
  // False when the failure could not be noted (the sysop is to hear of it).
  bool Failed();
  void Succeeded();

  // The pause after `failures` recent failures.
  static int PauseSeconds(int failures);

 private:
  bool Lock(bool create, int most_ms);
  int RecentFailures();

  std::string path_;
  int fd_ = -1;
};

}  // namespace knowloft::rlogin
