#include "game/terminal_safe.h"

#include <cstdint>

namespace knowloft {

namespace {

// Every C1 byte goes, not only the sequence starters: on an 8-bit terminal
// 0x84 (IND), 0x85 (NEL) and 0x8D (RI) move the cursor, 0x90 (DCS) and
// 0x9C (ST) open and close strings that swallow what follows.
bool TerminalMayObey(uint8_t byte) { return byte < 32 || (byte >= 0x7f && byte <= 0x9f); }

}  // namespace

std::string BlankControlBytes(std::string text) {
  for (char& c : text)
    if (TerminalMayObey(static_cast<uint8_t>(c))) c = ' ';
  return text;
}

}  // namespace knowloft
