/*
 * Fills rows 8 to 15 and columns 20 to 67 with the banner's grid, after the clear, then writes the
 * message below.
 */
#include "display/error_banner.h"

#include "display/attributes.h"
#include "display/big_letters.h"

namespace knowloft {

void ShowErrorBanner(Door& door, std::string_view message, int fg) {
  LocalScreen& screen = door.platform.screen;
  screen.SetColor(7, 0);
  screen.ClearWindow();
  screen.Beep();
  BigLetters(door, "ERROR!", "#", 8, 20, MakeAttribute(31, 4));
  screen.MoveCursor(20, 20);
  screen.SetColor(fg, 0);
  screen.Write(message);
}

}  // namespace knowloft
