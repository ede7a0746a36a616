// The two places a text can go: the caller's line and the sysop's local
// screen. Each is skipped when it is not there: no caller in a local call, no
// local screen while the sysop has the local display off.
#pragma once

#include <string_view>

#include "core/door.h"

namespace knowloft {

// Sends `bytes` to the caller unless the call is local (LocalMode 1).
void SendToCaller(Door& door, std::string_view bytes);
// Writes `text` to the local screen when LocalDisplay is on.
void WriteLocal(Door& door, std::string_view text);

}  // namespace knowloft
