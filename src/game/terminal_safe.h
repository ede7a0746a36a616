// Text that came from a caller (a name) and goes where other people's
// terminals show it: other callers' screens, the bulletins, the sysop's log.
#pragma once

#include <string>

namespace knowloft {

// `text` with every byte a terminal may take as a control made a blank: the
// C0 controls (below 32), DEL, and the 8-bit forms of CSI, OSC, PM and APC
// (0x9B, 0x9D-0x9F), which start sequences on terminals in 8-bit mode. The
// accented letters of code page 437 stay.
std::string BlankControlBytes(std::string text);

}  // namespace knowloft
