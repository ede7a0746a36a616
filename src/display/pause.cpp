#include "display/pause.h"

#include <algorithm>

namespace knowloft {

namespace {

// How often a pause looks for a signal: a BBS stopping the node must not
// wait for the pause to run out.
constexpr int kSignalLookMillis = 50;

}  // namespace

void DelaySeconds(Door& door, int n) {
  if (n <= 0) return;
  door.platform.console.Present(door.platform.screen);
  // n units of 18 ticks at 18.2 ticks per second.
  int left = static_cast<int>(n * 18 * 10000LL / 182);
  while (left > 0 && !door.platform.signals.Pending()) {
    int slice = std::min(left, kSignalLookMillis);
    door.platform.clock.SleepMillis(slice);
    left -= slice;
  }
}

}  // namespace knowloft
