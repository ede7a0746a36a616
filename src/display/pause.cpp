#include "display/pause.h"

namespace knowloft {

void DelaySeconds(Door& door, int n) {
  if (n <= 0) return;
  door.platform.console.Present(door.platform.screen);
  // n units of 18 ticks at 18.2 ticks per second.
  door.platform.clock.SleepMillis(static_cast<int>(n * 18 * 10000LL / 182));
}

}  // namespace knowloft
