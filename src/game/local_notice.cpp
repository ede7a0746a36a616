#include "game/local_notice.h"

namespace knowloft {

void LocalNotice(Door& door, const std::string& text) {
  if (door.caller.LocalDisplay != kOn) return;
  LocalScreen& screen = door.platform.screen;
  screen.SetColor(7, 0);
  screen.Write(text + "\r\n");
  screen.SetColor(15, 0);
}

}  // namespace knowloft
