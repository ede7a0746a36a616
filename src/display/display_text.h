// The output routine: every text the door shows goes through DisplayText,
// which writes it to the local screen and to the caller, positioned on the
// door's own virtual cursor, coloured, and with the inline colour markup
// interpreted.
#pragma once

#include <string>
#include <string_view>

#include "core/door.h"

namespace knowloft {

// Arguments of DisplayText; a call names only those that are not 0.
struct TextOptions {
  int fg = 0;        // 0..15; any other value gives bright white
  int bg = 0;        // 0..7; any other value gives black
  int blink = 0;     // non-zero: the base colour blinks
  int bell = 0;      // non-zero: bell to the caller only
  int row = 0;       // non-zero: CursorRow set first (clamped to 1..23)
  int col = 0;       // non-zero: CursorCol set first (clamped to 1..80)
  int newline = 0;   // non-zero: one NewLines(1) after the text
  int centre = 0;    // exactly 1: centred on its visible length
  int caseMode = 0;  // 1 upper, -1 lower
  int markup = 0;    // non-zero: colour markup interpreted (unless MarkupOff)
};

// Writes `text` locally (when LocalDisplay is -1) and then to the caller
// (unless LocalMode); moves CursorCol past it (at most 80); resets MarkupOff.
void DisplayText(Door& door, std::string_view text, const TextOptions& options = {});

// The SGR sequence for (colour, bg) as its two halves, always 10 characters
// together: ESC "[i;3c;" and "4bm".
struct ColorParts {
  std::string fgPart, bgPart;
  std::string Joined() const { return fgPart + bgPart; }
};
ColorParts ColorSequence(const Door& door, int colour, int bg);
// The sequence made to blink, as the output routine sends it.
std::string BlinkingSequence(const Door& door, int colour, int bg);

// `count` line feeds on both screens; CursorRow stops at 23, CursorCol = 1.
void NewLines(Door& door, int count);

// Removes the markup openers (prefix characters before a delimiter) from
// `plain` from position `start` (1-based) on.
void StripMarkup(std::string& plain, int start);

}  // namespace knowloft
