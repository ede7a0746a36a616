/*
 * Packs and splits attributes: 31 on 4 becomes 0xCF, which splits back into 31 and 4.
 */
#include "display/attributes.h"

namespace knowloft {

void SplitAttribute(int& fgOut, int& bgOut, int attribute) {
  fgOut = ((attribute & 0x80) ? 16 : 0) + (attribute & 0x0f);
  bgOut = (attribute >> 4) & 0x07;
}

int MakeAttribute(int fg, int bg) { return (bg & 15) * 16 + ((fg & 16) ? 128 : 0) + (fg & 15); }

}  // namespace knowloft
