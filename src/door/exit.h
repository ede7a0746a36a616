// Every way out of a running call: goodbye texts, the drop-file write-back,
// the port given back, and the end of the program.
#pragma once

#include <string_view>

#include "core/door.h"

namespace knowloft {

// Whether the caller is sent the goodbye texts before the door ends.
enum class Goodbye { kSkip, kSay };

// Ends the call: goodbye texts when asked, the drop file written back, the
// port given back. Never returns.
[[noreturn]] void ExitDoor(Door& door, Goodbye goodbye);
// The carrier-loss handler: tells the sysop and exits without goodbye.
[[noreturn]] void CarrierLost(Door& door);
// Arms the link's carrier-loss event with CarrierLost for this door, and
// its send-stall event with WatchStalledSend.
void ArmCarrierLossEvent(Door& door);

}  // namespace knowloft
