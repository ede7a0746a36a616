// Text that came from a caller (a name) and goes where other people's
// terminals show it: other callers' screens, the bulletins, the sysop's log.
#pragma once

#include <string>

namespace knowloft {

// `text` with every byte a terminal may take as a control made a blank: the
// C0 controls (below 32), DEL, and the C1 controls (0x80-0x9F), which act on
// terminals in 8-bit mode. That costs the code page 437 letters in the same
// range (Ç ü é ... Ü ¢ £ ¥ ƒ) their place in what other people see; the
// caller's own record and screens keep them. The letters from 0xA0 up stay.
std::string BlankControlBytes(std::string text);

}  // namespace knowloft
