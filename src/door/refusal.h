// The one way a start the door will not go on with ends: the reason logged
// for the sysop, the message on the local screen, and the refused-start
// exit code.
#pragma once

#include "core/door.h"
#include "platform/failure.h"

namespace knowloft {

[[noreturn]] void RefuseStart(Door& door, const StartRefusal& refusal);

}  // namespace knowloft
