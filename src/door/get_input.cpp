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
// A field without a length that never wraps (hidden input) holds one screen
// line; one that wraps holds what its wrap lines can.
constexpr size_t kUnwrappedCapacity = 80;

// The per-call working data of one field.
struct Field {
  const InputOptions& options;
  int32_t entry_time;
  int start_col;  // where typing began, after the prompt
  std::vector<std::string> wrapped;
  size_t wrapped_length = 0;
  bool refreshed_this_slot = false;
  // A refused key's bell waits until the keys arriving together are taken:
  // one bell for a burst, not a send for every key of it.
  bool bell_owed = false;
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

// Takes the last character of the line being typed off both screens.
void EraseLastCharacter(Door& door) {
  ScreenState& s = door.screen;
  if (door.caller.LocalDisplay == kOn) {
    int row, col;
    LocalBackspace(door, row, col);
  }
  SendToCaller(door, "\b \b");
  door.state.InputResult.pop_back();
  if (s.CursorCol > 1) {
    --s.CursorCol;
  } else if (s.CursorRow > 1) {
    --s.CursorRow;
    s.CursorCol = 80;
  }
  door.platform.screen.MoveCursor(s.CursorRow, s.CursorCol);
  door.platform.screen.SetCursorVisible(true);
}

// With the line emptied, the line wrapped before it becomes the one being
// typed again, the cursor at its end.
void ReturnToWrappedLine(Door& door, Field& field) {
  std::string& buffer = door.state.InputResult;
  buffer = field.wrapped.back();
  field.wrapped.pop_back();
  field.wrapped_length -= buffer.size();
  int col = field.wrapped.empty() ? field.start_col + static_cast<int>(buffer.size())
                                  : static_cast<int>(buffer.size()) + 1;
  PlaceCursor(door, door.screen.CursorRow - 1, col);
}

void Backspace(Door& door, Field& field) {
  if (!door.state.InputResult.empty()) EraseLastCharacter(door);
  if (door.state.InputResult.empty() && !field.wrapped.empty()) ReturnToWrappedLine(door, field);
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

// The caller's bell for refused keys: the bell alone, the cursor and the
// colours stay as they are.
void PayBell(Door& door, Field& field) {
  if (!field.bell_owed) return;
  field.bell_owed = false;
  SendToCaller(door, "\a");
}

// True when the field can take no further character: its length is reached,
// or the typed line stands at the last column and cannot wrap (the wrap
// store is full, or the line holds no blank to wrap at). Each key costs the
// same work however much was typed before it.
bool FieldFull(const Door& door, const Field& field) {
  const InputOptions& o = field.options;
  size_t typed = TypedLength(door, field);
  if (o.maxLength > 0 && typed == static_cast<size_t>(o.maxLength) && o.autoFinish != 1)
    return true;
  if (o.maxLength <= 0 && o.echo != 1 && typed >= kUnwrappedCapacity) return true;
  if (o.echo != 1 || door.screen.CursorCol < 80) return false;
  return field.wrapped.size() >= kMaxWrappedLines ||
         door.state.InputResult.find(' ') == std::string::npos;
}

// Returns true when the field is finished by this character.
bool AcceptCharacter(Door& door, Field& field, char c) {
  const InputOptions& o = field.options;
  if (FieldFull(door, field)) {
    field.bell_owed = true;
    return false;
  }
  PayBell(door, field);
  // Typed markup characters are echoed as they are; the switch is one-shot,
  // so a refused key must not leave it on for the next text of the door.
  door.screen.MarkupOff = 1;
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

// What arrived in one pass: the caller's byte (0 for none) and the sysop's
// key text (empty for none; two bytes for an extended key).
struct Keys {
  uint8_t remote = 0;
  std::string local;
  unsigned char LocalFirst() const { return local.empty() ? 0 : static_cast<uint8_t>(local[0]); }
  bool Is(char c) const {
    return remote == static_cast<uint8_t>(c) || (local.size() == 1 && local[0] == c);
  }
  bool None() const { return remote == 0 && local.empty(); }
};

Keys ReadKeys(Door& door) {
  Keys keys;
  keys.remote = ReceiveFromCaller(door);
  keys.local = door.platform.console.ReadKey();
  return keys;
}

// Edits the field with the pass's typing key, if any; true when the field
// is finished by it.
bool TypeKey(Door& door, Field& field, const Keys& keys) {
  unsigned char key = keys.LocalFirst();
  if (keys.Is(kBackspace)) {
    Backspace(door, field);
    return false;
  }
  if (keys.Is(kEnter)) return true;
  if (!Printable(keys.remote) && !Printable(key)) return false;
  if (keys.remote >= 128 || key >= 128) return false;
  // An extended local key is not a character: the caller's byte counts.
  char c = Printable(key) ? static_cast<char>(key) : static_cast<char>(keys.remote);
  return AcceptCharacter(door, field, c);
}

int16_t KeyCodeOf(const std::string& key) {
  unsigned char low = static_cast<unsigned char>(key[0]);
  unsigned char high = key.size() > 1 ? static_cast<unsigned char>(key[1]) : 0;
  return static_cast<int16_t>(low | (high << 8));
}

// Hands the sysop's key to the sysop-key dispatcher; true when it was the
// Escape that ends a chat.
bool SysopKeyEndsChat(Door& door, const std::string& local) {
  door.state.KeyCode = KeyCodeOf(local);
  DispatchSysopKey(door);
  return door.state.ChatActive == 1 && door.state.InputResult == "\x1b";
}

bool TimeLimitPassed(Door& door, const Field& field) {
  int limit = field.options.timeLimit;
  return limit != 0 &&
         SecondsSince(field.entry_time, SecondsOfDay(door.platform.clock)) > std::abs(limit);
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
  // The keyboard time-out counts from the last key, not from this prompt: a
  // prompt asked again after its time limit must not hold the node for a
  // caller who walked away.
  DisplayText(
      door, o.prompt,
      {.fg = o.promptFg, .bg = o.promptBg, .row = o.promptRow, .col = o.promptCol, .markup = 1});
  Field field{o, SecondsOfDay(clock), door.screen.CursorCol, {}, 0, false};

  for (;;) {
    CheckTime(door, door.state.LastKeyTime);
    int32_t now = SecondsOfDay(clock);
    RefreshStatusOncePerSlot(door, field, now);
    Keys keys = ReadKeys(door);
    // Any key shows that somebody is there, whether the field takes it or not.
    if (!keys.None()) door.state.LastKeyTime = now;
    if (keys.remote == 0) PayBell(door, field);
    if (TypeKey(door, field, keys)) {
      PayBell(door, field);
      Finish(door, field);
      return;
    }
    if (!keys.local.empty() && SysopKeyEndsChat(door, keys.local)) return;
    if (TimeLimitPassed(door, field)) {
      door.state.InputResult = "-1";
      return;
    }
    if (keys.None()) WaitForActivity(door);
  }
}

}  // namespace knowloft
