// The local screen's console text stream. The first two input bytes set
// the text window (any value: the window clamps them), the third where the
// rest is cut in two writes. The parser keeps its place across writes, so
// the screen must come out the same as from one byte at a time, and the
// cursor always stays on the screen.
#include <string_view>

#include "fuzz_call.h"
#include "platform/local_screen.h"

namespace knowloft::fuzz {
namespace {

// What the cells leave out: the cursor, the colour, the beeps.
struct ScreenValue {
  int cursor_row, cursor_col;
  uint8_t attribute;
  int beeps;
  bool operator==(const ScreenValue&) const = default;
};

ScreenValue ValueOf(const LocalScreen& screen) {
  return {screen.cursor_row(), screen.cursor_col(), screen.attribute(), screen.beeps()};
}

bool CursorOnScreen(const LocalScreen& screen) {
  return screen.cursor_row() >= 1 && screen.cursor_row() <= LocalScreen::kRows &&
         screen.cursor_col() >= 1 && screen.cursor_col() <= LocalScreen::kCols;
}

}  // namespace
}  // namespace knowloft::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace knowloft;
  using namespace knowloft::fuzz;
  if (size < 3) return 0;
  const int top = static_cast<int8_t>(data[0]), bottom = static_cast<int8_t>(data[1]);
  std::string_view text = AsText(data + 3, size - 3);
  const size_t cut = data[2] % (text.size() + 1);

  LocalScreen in_two, bytewise;
  for (LocalScreen* screen : {&in_two, &bytewise}) screen->SetWindow(top, bottom);
  in_two.Write(text.substr(0, cut));
  in_two.Write(text.substr(cut));
  for (char byte : text) bytewise.Write(std::string_view(&byte, 1));

  FUZZ_CHECK(in_two == bytewise);
  FUZZ_CHECK(ValueOf(in_two) == ValueOf(bytewise));
  FUZZ_CHECK(CursorOnScreen(in_two));
  return 0;
}
