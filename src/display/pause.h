// The door's pause: the local screen is brought up to date, then the door
// sleeps on the clock (never a busy wait).
#pragma once

#include "core/door.h"

namespace knowloft {

// Waits n units of 18 clock ticks (a little under a second each).
void DelaySeconds(Door& door, int n);

}  // namespace knowloft
