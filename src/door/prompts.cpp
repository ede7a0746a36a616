#include "door/prompts.h"

#include <algorithm>
#include <functional>

#include "display/both_screens.h"
#include "display/clearing.h"
#include "display/display_text.h"
#include "display/pause.h"
#include "display/sysop_log.h"
#include "door/animated_file.h"
#include "door/get_input.h"
#include "platform/file_reader.h"
#include "platform/files.h"
#include "platform/text.h"
#include "serial/com.h"

namespace knowloft {

namespace {

constexpr int kPageLines = 21;
constexpr size_t kBlockSize = 256;
// Blocks gathered into one send: a send the link takes at once is one system
// call, and the sysop's keyboard is still looked at once a block.
constexpr size_t kBlocksPerSend = 256;
// How long the sysop's copy of a screen file waits for the caller to take
// the file first.
constexpr int kCallerFirstMillis = 50;

bool AnsiCaller(const Door& door) { return door.caller.AnsiMode == kOn; }

// The caller sees the old notice; the sysop is told which file to put back.
void ReportMissingFile(Door& door, const std::string& name) {
  LogForSysop(door, SystemLog::Level::kError,
              "the screen file " + FullPath(name) + " is missing from the game directory");
  NewLines(door, 1);
  DisplayText(door, "File not found!", {.fg = 12, .bell = 1, .newline = 1, .centre = 1});
  DelaySeconds(door, 2);
}

// A headless door draws its local screen nowhere and takes no sysop keys,
// so nothing can save or replay it: a screen file is not worth parsing there.
bool LocalScreenShown(const Door& door) {
  return door.caller.LocalDisplay == kOn && !door.platform.console.headless();
}

// The sysop's copy comes after the caller's: the local screen is drawn only
// at the next wait, so the order cannot be seen, and the caller does not
// wait while the file is parsed (not even a reader that shares the door's
// processor: the door lets it take the file first).
void LetTheCallerTakeItFirst(Door& door) {
  if (door.caller.LocalMode == 0) ComWaitUntilTaken(door.link, kCallerFirstMillis);
}

// The caller's copy first, with the zero byte after the text; then the
// sysop's, with a line end.
void ShowAnimated(Door& door, FileReader& reader) {
  size_t lines = ForEachJoinedPiece(reader, [&](std::string& piece, bool last) {
    if (last) piece += '\0';
    if (!piece.empty()) SendToCaller(door, piece);
  });
  if (LocalScreenShown(door)) {
    LetTheCallerTakeItFirst(door);
    ForEachJoinedPiece(reader,
                       [&](std::string& piece, bool) { door.platform.screen.Write(piece); });
    door.platform.screen.Write("\r\n");
  }
  door.screen.CursorRow = static_cast<int16_t>(std::clamp<size_t>(lines, 1, 23));
}

void ShowPaged(Door& door, const std::vector<std::string>& lines) {
  int counter = 1;
  for (const std::string& line : lines) {
    if (door.caller.LocalDisplay == kOn) {
      door.platform.screen.SetColor(15, 0);
      door.platform.screen.Write(line);
      door.platform.screen.Write("\r\n");
    }
    SendToCaller(door, line + std::string(1, '\0') + door.screen.CrLf);
    door.screen.CursorRow = static_cast<int16_t>(std::min(door.screen.CursorRow + 1, 23));
    door.screen.CursorCol = 1;
    if (++counter > kPageLines) {
      PressEnterOrExit(door);
      if (ToUpper(door.state.InputResult) == "E") return;
      counter = 1;
      ClearScreen(door);
    }
  }
}

// The original's loop never sends the final byte of a screen file (its last
// block stops one short), so a file of one byte or none sends nothing.
uint64_t SentLength(uint64_t length) { return length == 0 ? 0 : length - 1; }

// The blocks that loop made, each with its key check: the last one may be
// short or even empty.
size_t BlockCount(uint64_t length) {
  return length <= 1 ? 1 : static_cast<size_t>((length - 1) / kBlockSize + 1);
}

// Before each block the original read one key from the local keyboard and
// threw it away; once none is waiting, the checks left for this send would
// find none either.
void DropTypedKeys(Door& door, size_t blocks) {
  for (size_t i = 0; i < blocks; ++i)
    if (door.platform.console.ReadKey().empty()) return;
}

// The part of the file the original sent, from the start, one send's worth
// at a time: `take` gets the bytes and the number of the original's blocks
// they stand for.
void ForEachSend(FileReader& reader, const std::function<void(std::string_view, size_t)>& take) {
  reader.Rewind();
  uint64_t unsent = SentLength(reader.length());
  size_t blocks = BlockCount(reader.length());
  std::string buffer(std::min<uint64_t>(unsent, kBlocksPerSend * kBlockSize), '\0');
  do {
    size_t wanted = static_cast<size_t>(std::min<uint64_t>(unsent, buffer.size()));
    std::string_view bytes = reader.Read({buffer.data(), wanted});
    unsent = bytes.size() < wanted ? 0 : unsent - wanted;  // a file cut short ends here
    size_t blocks_now = unsent == 0 ? blocks : kBlocksPerSend;
    blocks -= blocks_now;
    take(bytes, blocks_now);
  } while (unsent > 0);
}

// The caller's copy, with the key check of every block.
void SendFileToCaller(Door& door, FileReader& reader) {
  ForEachSend(reader, [&](std::string_view bytes, size_t blocks) {
    DropTypedKeys(door, blocks);
    if (door.caller.LocalMode == 0 && !bytes.empty()) ComSendScreenFile(door.link, bytes);
  });
}

void ShowFileLocally(Door& door, FileReader& reader) {
  LetTheCallerTakeItFirst(door);
  ForEachSend(reader, [&](std::string_view bytes, size_t) { door.platform.screen.Write(bytes); });
}

}  // namespace

void PressEnter(Door& door) {
  ScreenState& s = door.screen;
  if (s.CursorRow == 23) NewLines(door, 1);
  int16_t row = s.CursorRow, col = s.CursorCol;
  if (AnsiCaller(door)) {
    ClearToEol(door, 23, 1);
    DisplayText(door, " Press (%}ENTER}) to Continue ",
                {.fg = 12, .row = 23, .col = 1, .centre = 1, .markup = 1});
  } else {
    if (s.CursorRow < 23) NewLines(door, 1);
    DisplayText(door, std::string(27, ' ') + " Press (ENTER) to Continue ", {.fg = 15});
  }
  door.state.NoFinalNewline = 1;
  GetInput(door, {.maxLength = 80, .promptFg = 11});
  if (AnsiCaller(door)) {
    ClearToEol(door, 23, 1);
    s.CursorRow = row;
    s.CursorCol = col;
  }
}

void PressEnterOrExit(Door& door) {
  ScreenState& s = door.screen;
  if (s.CursorRow == 23)
    NewLines(door, 1);
  else
    ClearToEol(door, 23, 1);
  int16_t row = s.CursorRow, col = s.CursorCol;
  if (AnsiCaller(door)) {
    DisplayText(door, " Press (%}ENTER}) to Continue or (%}E}) to Exit ",
                {.fg = 12, .row = 23, .col = 1, .centre = 1, .markup = 1});
  } else {
    if (s.CursorRow < 23) NewLines(door, 1);
    DisplayText(door, std::string(20, ' ') + "Press (ENTER) to Continue or (E) to Exit",
                {.fg = 15, .newline = 1});
  }
  door.state.NoFinalNewline = 1;
  GetInput(door, {.maxLength = 1, .echoFg = 10, .autoFinish = 1, .promptFg = 11});
  if (AnsiCaller(door)) {
    ClearToEol(door, 23, 1);
    s.CursorRow = row;
    s.CursorCol = col;
  }
}

void ShowTextFile(Door& door, std::string_view name) {
  std::string file = Trim(name);
  if (!FileExists(file)) {
    ReportMissingFile(door, file);
    return;
  }
  DisplayText(door, "", {.fg = 15, .row = 1, .col = 1});
  FileReader reader(file);
  if (IsAnimated(reader)) {
    ShowAnimated(door, reader);
  } else {
    ShowPaged(door, ReadTextLines(file));
  }
}

void SendRawFile(Door& door, std::string_view name) {
  std::string file = Trim(name);
  if (!FileExists(file)) {
    ReportMissingFile(door, file);
    return;
  }
  LocalScreen& screen = door.platform.screen;
  screen.SetWindow(1, 25);
  FileReader reader(file);
  SendFileToCaller(door, reader);
  if (LocalScreenShown(door)) ShowFileLocally(door, reader);
  screen.SetWindow(1, 23);
}

}  // namespace knowloft
