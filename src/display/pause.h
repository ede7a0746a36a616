// The door's pause: the local screen is brought up to date, then the door
// sleeps on the clock (never a busy wait). A signal that comes meanwhile
// ends the pause, so the door's next look at its signals acts on it at once.
#pragma once

#include "core/door.h"

namespace knowloft {

// Waits n units of 18 clock ticks (a little under a second each).
void DelaySeconds(Door& door, int n);

}  // namespace knowloft
