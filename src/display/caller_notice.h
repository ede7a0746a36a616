// The caller's one line when the door ends without a goodbye, sent however
// far start-up got: on the open link, or on the endpoint the sysop or the
// drop file named, opened for the line alone.
#pragma once

#include "core/door.h"

namespace knowloft {

inline constexpr const char* kNotSetUpLine =
    "Sorry, this door is not set up right. The sysop has been told.";

// Sends kNotSetUpLine to a remote caller, and gives back what opening the
// endpoint changed. Never opens an endpoint nobody named (the default serial
// device), and never raises the carrier-loss event; a line that cannot go
// out is said in the system log.
void TellCallerNotSetUp(Door& door);

}  // namespace knowloft
