// PC text attributes (blink bit, background in bits 4-6, foreground in bits
// 0-3) and the door's colour numbers (0..15, plus 16 for blinking).
#pragma once

namespace knowloft {

// fgOut = (16 when blinking) + bits 0-3; bgOut = bits 4-6.
void SplitAttribute(int& fgOut, int& bgOut, int attribute);
// (bg & 15) * 16 + (128 when fg has bit 4) + (fg & 15).
int MakeAttribute(int fg, int bg);

}  // namespace knowloft
