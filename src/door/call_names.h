// The names a call goes by that the drop file and the door's settings
// decide together: which of the caller's names the player is, and the
// BBS's name the goodbye gives.
#pragma once

#include "core/door.h"

namespace knowloft {

// The BBS's name when neither the door configuration nor the drop file
// gives one.
inline constexpr const char* kUnnamedBbs = "Knowloft BBS";

// After the drop file is read. KNOWLOFT_NAME chooses the caller's name for
// every kind that carries both a real name and an alias: "alias" or "real";
// unset or empty, each kind's own (the real name of DOOR.SYS, USERINFO.DAT
// and USERS.SYS; the alias of DOOR32.SYS and CHAIN.TXT). A caller the file
// gives no alias keeps the real name, and one without a real name the
// alias. Any other value throws StartRefusal: one BBS user would otherwise
// play as two players. An empty BBS name in the configuration is the one
// the drop file carries, else kUnnamedBbs.
void SettleCallNames(Door& door);

}  // namespace knowloft
