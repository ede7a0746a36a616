/*
 * Blanks control bytes one for one, so the text keeps its length.
 */
#include "game/terminal_safe.h"

#include <cstdint>

namespace knowloft {

namespace {

// Unsigned, since a negative char would count as below 32.
bool TerminalMayObey(uint8_t byte) {
  return byte < 32 || byte == 127 || byte == 0x9b || (byte >= 0x9d && byte <= 0x9f);
}

}  // namespace

std::string BlankControlBytes(std::string text) {
  for (char& c : text)
    if (TerminalMayObey(static_cast<uint8_t>(c))) c = ' ';
  return text;
}

}  // namespace knowloft
