// The caller's time: keyboard time-out, time expired and the idle port
// reset, checked on every pass of the input loop.
#pragma once

#include <cstdint>

#include "core/door.h"

namespace knowloft {

// May end the call (ExitDoor or CarrierLost). `lastKeyTime` below 1 is set
// to now.
void CheckTime(Door& door, int32_t& lastKeyTime);

// The two limits of the call: the keyboard time-out since `lastKeyTime` and
// the caller's time (as last worked out). Ends the call when one has run
// out, with the caller told why.
void CheckTimeLimits(Door& door, int32_t lastKeyTime);

}  // namespace knowloft
