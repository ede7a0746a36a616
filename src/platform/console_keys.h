// The sysop's keys as the door knows them: what the terminal reported
// (characters and ncurses key codes) becomes a PC key text, an ordinary
// character in the PC character set or a zero byte and a scan code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace knowloft {

struct TerminalKey {
  bool is_key_code = false;  // an ncurses KEY_ code rather than a character
  int32_t value = 0;         // the key code, or the character's Unicode value
};

struct DecodedKey {
  std::string text;  // "" when the key means nothing to the door
  size_t used = 1;   // how many of the given keys it took
};

// Decodes the first of `keys` (there must be one). An ESC followed in
// `keys` by the rest of an arrow, Home or F-key sequence ("[A", "OP",
// "[21~": the terminal library passes them on as characters when their
// bytes arrived apart) is that key; by a letter, that Alt-letter; a lone
// ESC is 27.
DecodedKey DecodeTerminalKey(std::span<const TerminalKey> keys);

// The PC scan code of Alt with `letter` (either case); 0 for any other
// character.
uint8_t AltScanCode(char32_t letter);

}  // namespace knowloft
