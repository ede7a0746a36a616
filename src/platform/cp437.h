// The PC character set (code page 437) in Unicode, so the local screen's
// cells can be drawn on a modern terminal and the sysop's typed characters
// can be turned back into the bytes the door works with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace knowloft {

// The glyph the PC shows for `code`, including the pictures of 1..31 and
// 127 (smileys, arrows, the house); 0 is shown as a blank.
char32_t Cp437ToUnicode(uint8_t code);

// The PC code for a typed character: ASCII (controls included) as it is,
// otherwise the code whose glyph it is; nullopt when the PC has none.
std::optional<uint8_t> UnicodeToCp437(char32_t ch);
// For a terminal that speaks no Unicode: the letter of the VT100 line-drawing
// set (as terminfo's acsc names it) that draws `code` closest (double and
// mixed box lines as single ones, shades as the checker board); 0 when the
// set has nothing like it.
char Cp437LineDrawing(uint8_t code);
// The UTF-8 bytes of `ch` (one to four).
std::string Utf8Of(char32_t ch);

}  // namespace knowloft
