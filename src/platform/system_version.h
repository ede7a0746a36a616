// The operating system's version as the door asks for it at start-up.
#pragma once

namespace knowloft {

// The version the door checks (never below 3 here).
void DosVersion(int& majorOut, int& minorOut);

}  // namespace knowloft
