// Names of the game directory's own files that the door needs below the
// game itself: SYSOP.CFG tells that the working directory is the game's.
#pragma once

namespace knowloft {

inline constexpr const char* kSysopConfigName = "SYSOP.CFG";

}  // namespace knowloft
