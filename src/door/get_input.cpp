#include "door/get_input.h"

#include <cstdlib>
#include <vector>

#include "display/both_screens.h"
#include "display/display_text.h"
#include "display/local_backspace.h"
#include "display/status_line.h"
#include "door/check_time.h"
#include "door/exit.h"
#include "door/sysop_keys.h"
#include "serial/com.h"

namespace knowloft {

namespace {

constexpr char kBackspace = 8;
constexpr char kDelete = 127;
constexpr char kEnter = 13;
constexpr size_t kMaxWrappedLines = 20;

// The per-call working data of one field.
struct Field {
  const InputOptions& options;
  int32_t entry_time;
  int start_col;  // where typing began, after the prompt
  std::vector<std::string> wrapped;
  size_t wrapped_length = 0;
  bool refreshed_this_slot = false;
};

bool Printable(unsigned char c) { return c >= 32; }

void RefreshStatusOncePerSlot(Door& door, Field& field, int32_t now) {
  if (now % 30 == 0) {
    if (!field.refreshed_this_slot) ShowStatusLine(door);
    field.refreshed_this_slot = true;
  } else {
    field.refreshed_this_slot = false;
  }
}

// The caller's byte of this pass, or 0.
uint8_t ReceiveFromCaller(Door& door) {
  if (door.caller.LocalMode != 0) return 0;
  if (ComCarrierLost(door.link)) CarrierLost(door);
  uint8_t byte = door.state.CallerSequences.Filter(ComReadChar(door.link));
  if (door.state.UseFossil == 1 && byte == '*') return 0;
  if (byte == kDelete) return kBackspace;  // most terminals send DEL for backspace
  return byte;
}

void PlaceCursor(Door& door, int row, int col) {
  DisplayText(door, "", {.fg = 15, .row = row, .col = col});
  door.platform.screen.MoveCursor(door.screen.CursorRow, door.screen.CursorCol);
  door.platform.screen.SetCursorVisible(true);
}

void Backspace(Door& door, Field& field) {
  std::string& buffer = door.state.InputResult;
  ScreenState& s = door.screen;
  if (!buffer.empty()) {
    if (door.caller.LocalDisplay == kOn) {
      int row, col;
      LocalBackspace(door, row, col);
    }
    SendToCaller(door, "\b \b");
    buffer.pop_back();
    if (s.CursorCol > 1) {
      --s.CursorCol;
    } else if (s.CursorRow > 1) {
      --s.CursorRow;
      s.CursorCol = 80;
    }
    door.platform.screen.MoveCursor(s.CursorRow, s.CursorCol);
    door.platform.screen.SetCursorVisible(true);
  }
  if (buffer.empty() && !field.wrapped.empty()) {
    buffer = field.wrapped.back();
    field.wrapped.pop_back();
    field.wrapped_length -= buffer.size();
    int col = field.wrapped.empty() ? field.start_col + static_cast<int>(buffer.size())
                                    : static_cast<int>(buffer.size()) + 1;
    PlaceCursor(door, s.CursorRow - 1, col);
  }
}

void WordWrap(Door& door, Field& field) {
  std::string& buffer = door.state.InputResult;
  size_t blank = buffer.rfind(' ');
  // With the store full the text stays on its line, where the next
  // character is refused.
  if (blank == std::string::npos || field.wrapped.size() >= kMaxWrappedLines) return;
  std::string tail = buffer.substr(blank + 1);
  field.wrapped.push_back(buffer.substr(0, blank + 1));
  field.wrapped_length += blank + 1;
  const InputOptions& o = field.options;
  int col = door.screen.CursorCol - static_cast<int>(buffer.size()) + static_cast<int>(blank) + 1;
  door.screen.MarkupOff = 1;
  DisplayText(door, std::string(tail.size(), ' '),
              {.fg = o.echoFg, .bg = o.echoBg, .col = col, .newline = 1});
  door.screen.MarkupOff = 1;
  DisplayText(door, tail, {.fg = o.echoFg, .bg = o.echoBg});
  buffer = tail;
}

size_t TypedLength(const Door& door, const Field& field) {
  return door.state.InputResult.size() + field.wrapped_length;
}

void RingBell(Door& door) { DisplayText(door, "", {.fg = 15, .bell = 1}); }

// Returns true when the field is finished by this character.
bool AcceptCharacter(Door& door, Field& field, char c) {
  const InputOptions& o = field.options;
  door.screen.MarkupOff = 1;
  bool full = o.maxLength > 0 && TypedLength(door, field) == static_cast<size_t>(o.maxLength) &&
              o.autoFinish != 1;
  bool no_room_to_wrap =
      o.echo == 1 && door.screen.CursorCol >= 80 && field.wrapped.size() >= kMaxWrappedLines;
  if (full || no_room_to_wrap) {
    RingBell(door);
    return false;
  }
  if (o.echo == 1) DisplayText(door, std::string(1, c), {.fg = o.echoFg, .bg = o.echoBg});
  door.screen.MarkupOff = 0;
  door.state.InputResult += c;
  if (o.echo == 1 && door.screen.CursorCol >= 80) WordWrap(door, field);
  return o.maxLength > 0 && TypedLength(door, field) >= static_cast<size_t>(o.maxLength) &&
         o.autoFinish == 1;
}

void Finish(Door& door, Field& field) {
  if (door.state.NoFinalNewline == 1)
    door.state.NoFinalNewline = 0;
  else
    NewLines(door, 1);
  if (field.wrapped.empty()) return;
  std::string text;
  for (const auto& line : field.wrapped) text += line;
  door.state.InputResult = text + door.state.InputResult;
}

int16_t KeyCodeOf(const std::string& key) {
  unsigned char low = static_cast<unsigned char>(key[0]);
  unsigned char high = key.size() > 1 ? static_cast<unsigned char>(key[1]) : 0;
  return static_cast<int16_t>(low | (high << 8));
}

}  // namespace

void WaitForActivity(Door& door) {
  // A byte the link already holds does not wake a wait on its descriptor.
  if (door.link.Port && door.link.Port->CharReady()) return;
  door.platform.console.Present(door.platform.screen);
  door.platform.waiter.WaitForActivity(door.link.Port);
}

void GetInput(Door& door, const InputOptions& o) {
  Clock& clock = door.platform.clock;
  door.state.InputResult.clear();
  door.state.LastKeyTime = SecondsOfDay(clock);
  DisplayText(
      door, o.prompt,
      {.fg = o.promptFg, .bg = o.promptBg, .row = o.promptRow, .col = o.promptCol, .markup = 1});
  Field field{o, door.state.LastKeyTime, door.screen.CursorCol, {}, 0, false};

  for (;;) {
    CheckTime(door, door.state.LastKeyTime);
    int32_t now = SecondsOfDay(clock);
    RefreshStatusOncePerSlot(door, field, now);
    uint8_t remote = ReceiveFromCaller(door);
    std::string local = door.platform.console.ReadKey();
    unsigned char key = local.empty() ? 0 : static_cast<unsigned char>(local[0]);

    if (remote == kBackspace || (local.size() == 1 && key == kBackspace)) {
      Backspace(door, field);
    } else if (remote == kEnter || (local.size() == 1 && key == kEnter)) {
      Finish(door, field);
      return;
    } else if (Printable(remote) || Printable(key)) {
      if (remote < 128 && key < 128) {
        door.state.LastKeyTime = now;
        // An extended local key is not a character: the caller's byte counts.
        char c = Printable(key) ? static_cast<char>(key) : static_cast<char>(remote);
        if (AcceptCharacter(door, field, c)) {
          Finish(door, field);
          return;
        }
      }
    }

    if (!local.empty()) {
      door.state.LastKeyTime = now;
      door.state.KeyCode = KeyCodeOf(local);
      DispatchSysopKey(door);
      if (door.state.ChatActive == 1 && door.state.InputResult == "\x1b") return;
    }
    if (o.timeLimit != 0 &&
        SecondsSince(field.entry_time, SecondsOfDay(clock)) > std::abs(o.timeLimit)) {
      door.state.InputResult = "-1";
      return;
    }
    if (remote == 0 && local.empty()) WaitForActivity(door);
  }
}

}  // namespace knowloft
