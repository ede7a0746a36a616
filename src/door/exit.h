// Every way out of a running call: goodbye texts, the drop-file write-back,
// the port given back, and the end of the program.
#pragma once

#include <string_view>

#include "core/door.h"

namespace knowloft {

// "Y" (either case): goodbye texts first. Never returns.
[[noreturn]] void ExitDoor(Door& door, std::string_view goodbye);
// The carrier-loss handler: tells the sysop and exits without goodbye.
[[noreturn]] void CarrierLost(Door& door);
// Arms the link's carrier-loss event with CarrierLost for this door.
void ArmCarrierLossEvent(Door& door);
// True when the command tail holds "LOCAL" (a console start).
bool StartedLocal(const Door& door);

}  // namespace knowloft
