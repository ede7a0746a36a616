// The one way a start the door will not go on with ends: the reason in the
// system log and the door's own log, the message on the local screen, the
// caller's plain line, and the refused-start exit code.
#pragma once

#include "core/door.h"
#include "platform/failure.h"

namespace knowloft {

[[noreturn]] void RefuseStart(Door& door, const StartRefusal& refusal);

}  // namespace knowloft
