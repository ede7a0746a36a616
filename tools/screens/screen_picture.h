// The local screen drawn as a picture the way a PC shows it: 8x16 pixels a
// cell in the sixteen text colours, letters from the door's font, blocks,
// shades and box-drawing lines from their shapes, so that art can be judged
// by eye.
#pragma once

#include "platform/local_screen.h"
#include "png_file.h"

namespace knowloft {

RgbImage DrawScreenPicture(const LocalScreen& screen);

}  // namespace knowloft
