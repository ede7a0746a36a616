// The input routine, fed by the caller's link and the sysop's keyboard of
// the test platform. The first input byte picks the field the game asks
// for first (later fields follow in kFields' order), the second the kind
// of call; the rest is what arrives:
//   0xFF c      the sysop's key c (0xFF 0 s: the extended key of scan s)
//   0xFE n      the next key arrives n seconds later
//   any other   a byte from the caller
// After the last of both the caller hangs up (a local call times out), so
// every input ends. Each field must hold only what a caller can type, and
// no more than its length.
#include <array>
#include <string>
#include <string_view>

#include "door/get_input.h"
#include "fuzz_call.h"
#include "platform/console.h"

namespace knowloft::fuzz {
namespace {

constexpr uint8_t kSysopKeyMark = 0xFF;
constexpr uint8_t kPauseMark = 0xFE;
constexpr size_t kMostFields = 16;
// 20 wrapped lines and the line being typed.
constexpr size_t kWrappingFieldCapacity = 21 * 80;
constexpr size_t kHiddenFieldCapacity = 80;

// The fields the door and the game ask for, and a few lengths they do not.
const std::array<InputOptions, 7> kFields = {{
    {.timeLimit = 120, .echoFg = 14, .autoFinish = 1, .promptFg = 13, .echo = 1},  // menu
    {.timeLimit = 120,
     .echoFg = 14,
     .autoFinish = 1,
     .prompt = "YOUR ANSWER =====> ",
     .promptFg = 13,
     .promptRow = 21,
     .promptCol = 4,
     .echo = 1},                                                      // answer
    {.maxLength = 80, .promptFg = 11},                                // press ENTER
    {.maxLength = 1, .echoFg = 10, .autoFinish = 1, .promptFg = 11},  // yes or no
    {.maxLength = 20, .echoFg = 15, .echo = 1},                       // full: bell
    {.maxLength = 160, .timeLimit = -30, .echoFg = 7, .autoFinish = 1, .echo = 1},
    {.echoFg = 10, .autoFinish = 1, .promptFg = 11, .echo = 1},  // a chat line
}};

enum CallKind : uint8_t { kLocalCall = 1, kFossil = 2, kPlainCaller = 4, kNoLocalDisplay = 8 };

void SetUpCall(FuzzCall& call, uint8_t kind) {
  Door& door = call.door;
  if (kind & kLocalCall) {
    // As at the console: no port is opened, the caller's bytes stay unread.
    door.caller.LocalMode = 1;
    door.caller.BaudRate = "LOCAL";
  } else {
    testing::ConnectTestCaller(door, call.tp.link);
  }
  if (kind & kFossil) door.state.UseFossil = 1;
  if (kind & kPlainCaller) door.caller.AnsiMode = door.caller.ColorEnabled = 0;
  if (kind & kNoLocalDisplay) door.caller.LocalDisplay = 0;
}

void ScriptArrivals(FuzzCall& call, std::string_view bytes) {
  int64_t delay_ms = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t byte = static_cast<uint8_t>(bytes[i]);
    const bool marked = (byte == kSysopKeyMark || byte == kPauseMark) && i + 1 < bytes.size();
    if (!marked) {
      call.tp.link.incoming.Add(std::string(1, bytes[i]), delay_ms);
    } else if (byte == kPauseMark) {
      delay_ms = static_cast<uint8_t>(bytes[++i]) * int64_t{1000};
      continue;
    } else if (bytes[++i] != '\0' || i + 1 == bytes.size()) {
      call.tp.console.keys.AddItem(std::string(1, bytes[i]), delay_ms);
    } else {
      call.tp.console.keys.AddItem(ExtendedKey(static_cast<uint8_t>(bytes[++i])), delay_ms);
    }
    delay_ms = 0;
  }
  // The caller hangs up once both have had their say.
  testing::MemoryLink& link = call.tp.link;
  if (call.tp.console.keys.empty())
    link.hang_up_when_drained = true;
  else
    call.tp.console.on_idle = [&link] { link.hang_up_when_drained = true; };
}

bool TypedOnly(const std::string& text) {
  for (char c : text)
    if (static_cast<uint8_t>(c) < 32 || static_cast<uint8_t>(c) > 127) return false;
  return true;
}

size_t CapacityOf(const InputOptions& field) {
  if (field.maxLength > 0) return static_cast<size_t>(field.maxLength);
  return field.echo == 1 ? kWrappingFieldCapacity : kHiddenFieldCapacity;
}

void CheckField(const Door& door, const InputOptions& field) {
  const std::string& result = door.state.InputResult;
  if (result == "-1" || result == "\x1b") return;  // the time limit; the end of a chat
  FUZZ_CHECK(TypedOnly(result));
  FUZZ_CHECK(result.size() <= CapacityOf(field));
  FUZZ_CHECK(door.screen.CursorRow >= 1 && door.screen.CursorRow <= 23);
  FUZZ_CHECK(door.screen.CursorCol >= 1 && door.screen.CursorCol <= 80);
}

}  // namespace
}  // namespace knowloft::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace knowloft;
  using namespace knowloft::fuzz;
  if (size < 2) return 0;
  FuzzCall call;
  SetUpCall(call, data[1]);
  ScriptArrivals(call, AsText(data + 2, size - 2));
  RunDoorStep([&] {
    for (size_t n = 0; n < kMostFields; ++n) {
      const InputOptions& field = kFields[(data[0] + n) % kFields.size()];
      GetInput(call.door, field);
      CheckField(call.door, field);
    }
  });
  return 0;
}
