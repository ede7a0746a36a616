// Small routines around the output routine: clearing both screens, clearing
// to the end of a line, copying the local screen, attribute arithmetic,
// block letters, the local destructive backspace, pauses and the system
// version.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/door.h"

namespace knowloft {

using SavedScreen = std::array<uint16_t, 2000>;

// Clears both screens to background `bg` (folded into 0..7 in place);
// CursorRow and CursorCol become 1; redraws the status rows.
void ClearScreen(Door& door, int& bg);
void ClearScreen(Door& door);  // background 0
// Clears from (row, col) to the end of the line on both screens; nothing
// unless row is 1..23 and col 1..80.
void ClearToEol(Door& door, int row, int col, int bg = 0);
// Copies the 2000 cells of the local screen (rows 1..25).
void SaveScreen(Door& door, SavedScreen& cells, int page = 0, int fast = 1);
// fgOut = (16 when blinking) + bits 0-3; bgOut = bits 4-6.
void SplitAttribute(int& fgOut, int& bgOut, int attribute);
// (bg & 15) * 16 + (128 when fg has bit 4) + (fg & 15).
int MakeAttribute(int fg, int bg);
// Draws `text` in 8x8 block letters made of `fill` (full block when empty)
// with direct cell writes at (row, col); clear bits leave cells alone.
void BigLetters(Door& door, std::string_view text, std::string_view fill, int row, int col,
                int attribute);
// Moves the local cursor one cell back, blanks that cell and reports it.
void LocalBackspace(Door& door, int& rowOut, int& colOut);
// Waits n units of 18 clock ticks (a little under a second each).
void DelaySeconds(Door& door, int n);
// The operating system's version as the door checks it (never below 3 here).
void DosVersion(int& majorOut, int& minorOut);

// The 8x8 bitmap of character code `ch` (0..127; rows top first, bit 7 is
// the leftmost column). Codes outside 32..127 are blank.
const std::array<uint8_t, 8>& FontGlyph(uint8_t ch);

}  // namespace knowloft
