/*
 * Logs the text, then, with the local display on, writes it cell by cell to the local screen.
 */
#include "game/local_notice.h"

#include "display/pause.h"
#include "display/sysop_log.h"

namespace knowloft {

namespace {

constexpr int kNoticeRow = 23;
constexpr int kNoticeSeconds = 3;

}  // namespace

void LocalNotice(Door& door, const std::string& text) {
  LogForSysop(door, SystemLog::Level::kWarning, text);
  if (door.caller.LocalDisplay != kOn) return;
  LocalScreen& screen = door.platform.screen;
  std::string shown = text.substr(0, LocalScreen::kCols - 1);
  // The blanks overwrite whatever the row held past the end of a shorter text; the last column is
  // left alone.
  shown.resize(LocalScreen::kCols - 1, ' ');
  for (int col = 1; col < LocalScreen::kCols; ++col)
    screen.PutCell(kNoticeRow, col, static_cast<uint8_t>(shown[col - 1]), 0x0c);  // light red
  DelaySeconds(door, kNoticeSeconds);
  screen.MoveCursor(door.screen.CursorRow, door.screen.CursorCol);
}

}  // namespace knowloft
