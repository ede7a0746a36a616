#include "platform/local_screen.h"

#include <algorithm>

namespace knowloft {

namespace {

constexpr uint8_t kBell = 7, kBackspaceByte = 8, kTab = 9, kLineFeed = 10, kReturn = 13;
constexpr uint8_t kEscapeByte = 27;
constexpr uint8_t kBright = 0x08, kBlink = 0x80;
constexpr int kParamLimit = 9999;

// ANSI colour digit (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta,
// 6 cyan, 7 white) to the PC's colour number.
constexpr uint8_t kPcColourOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// What a byte is to the parser. Bytes 128..255 are the PC's own glyphs, so
// they print even in the middle of a sequence (and end it).
enum ByteClass : uint8_t {
  kControl,       // 0..31 but ESC
  kEscapeClass,   // ESC
  kIntermediate,  // space .. '/'
  kParamByte,     // digits and ';'
  kPrivate,       // ':' and '<' .. '?'
  kCsiOpen,       // '['
  kFinal,         // '@' .. '~' but '['
  kDeleteByte,    // 127, the house glyph
  kHigh,          // 128..255
  kClassCount
};

constexpr ByteClass ClassOfByte(int byte) {
  if (byte == kEscapeByte) return kEscapeClass;
  if (byte < 0x20) return kControl;
  if (byte < 0x30) return kIntermediate;
  if ((byte >= '0' && byte <= '9') || byte == ';') return kParamByte;
  if (byte < 0x40) return kPrivate;
  if (byte == '[') return kCsiOpen;
  if (byte < 0x7f) return kFinal;
  if (byte == 0x7f) return kDeleteByte;
  return kHigh;
}

// Looked up once a byte: the console stream is the door's busiest path.
constexpr std::array<ByteClass, 256> kClassOf = [] {
  std::array<ByteClass, 256> classes{};
  for (int byte = 0; byte < 256; ++byte) classes[byte] = ClassOfByte(byte);
  return classes;
}();

ByteClass ClassOf(uint8_t byte) { return kClassOf[byte]; }

// In text, every byte from the blank up is a character (127 and 128..255
// are the PC's glyphs).
bool PrintsInText(uint8_t byte) { return byte >= 0x20; }

}  // namespace

LocalScreen::Transition LocalScreen::NextTransition(ParseState state, uint8_t byte) {
  using S = ParseState;
  using A = ParseAction;
  // Rows: parse state; columns: byte class, in the order of ByteClass.
  static constexpr Transition kTable[5][kClassCount] = {
      // kText: everything but control bytes and ESC is a character.
      {{A::kExecute, S::kText},
       {A::kBeginSequence, S::kEscape},
       {A::kPrint, S::kText},
       {A::kPrint, S::kText},
       {A::kPrint, S::kText},
       {A::kPrint, S::kText},
       {A::kPrint, S::kText},
       {A::kPrint, S::kText},
       {A::kPrint, S::kText}},
      // kEscape: only ESC [ leads anywhere; other two-byte escapes are dropped.
      {{A::kExecute, S::kEscape},
       {A::kBeginSequence, S::kEscape},
       {A::kIgnore, S::kEscapeIntermediate},
       {A::kIgnore, S::kText},
       {A::kIgnore, S::kText},
       {A::kBeginSequence, S::kCsi},
       {A::kIgnore, S::kText},
       {A::kIgnore, S::kEscape},
       {A::kPrint, S::kText}},
      // kEscapeIntermediate: ESC ( B and the like, consumed up to their final.
      {{A::kExecute, S::kEscapeIntermediate},
       {A::kBeginSequence, S::kEscape},
       {A::kIgnore, S::kEscapeIntermediate},
       {A::kIgnore, S::kText},
       {A::kIgnore, S::kText},
       {A::kIgnore, S::kText},
       {A::kIgnore, S::kText},
       {A::kIgnore, S::kEscapeIntermediate},
       {A::kPrint, S::kText}},
      // kCsi: parameters, then the final byte runs the sequence.
      {{A::kExecute, S::kCsi},
       {A::kBeginSequence, S::kEscape},
       {A::kIgnore, S::kCsiIgnore},
       {A::kParam, S::kCsi},
       {A::kIgnore, S::kCsiIgnore},
       {A::kDispatch, S::kText},
       {A::kDispatch, S::kText},
       {A::kIgnore, S::kCsi},
       {A::kPrint, S::kText}},
      // kCsiIgnore: a private or intermediate form the door never writes.
      {{A::kExecute, S::kCsiIgnore},
       {A::kBeginSequence, S::kEscape},
       {A::kIgnore, S::kCsiIgnore},
       {A::kIgnore, S::kCsiIgnore},
       {A::kIgnore, S::kCsiIgnore},
       {A::kIgnore, S::kText},
       {A::kIgnore, S::kText},
       {A::kIgnore, S::kCsiIgnore},
       {A::kPrint, S::kText}},
  };
  return kTable[static_cast<int>(state)][ClassOf(byte)];
}

LocalScreen::LocalScreen() { cells_.fill(Blank()); }

// Runs of characters and of sequence parameters are taken whole; every
// other byte goes through the parser's table one at a time.
void LocalScreen::Write(std::string_view bytes) {
  const auto* next = reinterpret_cast<const uint8_t*>(bytes.data());
  const uint8_t* end = next + bytes.size();
  while (next < end) {
    if (state_ == ParseState::kText && PrintsInText(*next)) {
      const uint8_t* run = next;
      do ++next;
      while (next < end && PrintsInText(*next));
      PutRun(run, static_cast<size_t>(next - run));
    } else if (state_ != ParseState::kText || !TakeCsi(next, end)) {
      Consume(*next++);
    }
  }
}

// A whole ESC [ parameters final-byte sequence at `next`, run at once as the
// table would run it; false, with nothing taken, for anything else (also a
// sequence cut off by the end of the write), which goes byte by byte.
bool LocalScreen::TakeCsi(const uint8_t*& next, const uint8_t* end) {
  if (end - next < 3 || next[0] != kEscapeByte || next[1] != '[') return false;
  params_[0] = 0;
  param_index_ = 0;
  const uint8_t* at = next + 2;
  for (; at < end && ClassOf(*at) == kParamByte; ++at) CollectParam(*at);
  if (at == end || (ClassOf(*at) != kFinal && ClassOf(*at) != kCsiOpen)) return false;
  RunCsi(static_cast<char>(*at));
  next = at + 1;
  return true;
}

void LocalScreen::Consume(uint8_t byte) {
  Transition t = NextTransition(state_, byte);
  switch (t.action) {
    case ParseAction::kIgnore:
      break;
    case ParseAction::kPrint:
      PutChar(byte);
      break;
    case ParseAction::kExecute:
      Execute(byte);
      break;
    case ParseAction::kBeginSequence:
      params_[0] = 0;  // the others are cleared as the parameters reach them
      param_index_ = 0;
      break;
    case ParseAction::kParam:
      CollectParam(byte);
      break;
    case ParseAction::kDispatch:
      RunCsi(static_cast<char>(byte));
      break;
  }
  state_ = t.next;
}

void LocalScreen::MoveCursor(int row, int col) {
  row_ = std::clamp(row, 1, kRows);
  col_ = std::clamp(col, 1, kCols);
  wrap_pending_ = false;
}

void LocalScreen::SetColor(int fg, int bg) {
  uint8_t blink = (fg & 16) ? kBlink : 0;
  attribute_ = static_cast<uint8_t>(blink | (bg & 7) << 4 | (fg & 15));
}

void LocalScreen::SetWindow(int top, int bottom) {
  top = std::clamp(top, 1, kRows);
  bottom = std::clamp(bottom, 1, kRows);
  if (top > bottom) return;  // an empty window would leave nowhere to scroll
  top_ = top;
  bottom_ = bottom;
}

void LocalScreen::ClearWindow() {
  for (int row = top_; row <= bottom_; ++row) FillRow(row, 1);
  MoveCursor(top_, 1);
}

void LocalScreen::PutCell(int row, int col, uint8_t ch, uint8_t attribute) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return;
  CellRef(row, col) = static_cast<Cell>(attribute << 8 | ch);
}

LocalScreen::Cell LocalScreen::At(int row, int col) const {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return 0;
  return cells_[(row - 1) * kCols + (col - 1)];
}

std::string LocalScreen::RowText(int row) const {
  std::string text;
  if (row < 1 || row > kRows) return text;
  for (int col = 1; col <= kCols; ++col) text += static_cast<char>(CharAt(row, col));
  return text;
}

// Characters in the current attribute, a row's worth at a time, wrapping
// as PutChar does.
void LocalScreen::PutRun(const uint8_t* chars, size_t count) {
  const Cell attribute = static_cast<Cell>(attribute_ << 8);
  while (count > 0) {
    if (wrap_pending_) {
      col_ = 1;
      LineFeed();
    }
    size_t room = static_cast<size_t>(kCols - col_ + 1);
    size_t now = std::min(count, room);
    Cell* cell = &CellRef(row_, col_);
    for (size_t i = 0; i < now; ++i) cell[i] = attribute | chars[i];
    chars += now;
    count -= now;
    if (now == room) {
      col_ = kCols;
      wrap_pending_ = true;
    } else {
      col_ += static_cast<int>(now);
    }
  }
}

// A character at column 80 leaves the cursor there with a wrap owed, so
// that a line end right after a full row does not give an empty row.
void LocalScreen::PutChar(uint8_t ch) {
  if (wrap_pending_) {
    col_ = 1;
    LineFeed();
  }
  CellRef(row_, col_) = static_cast<Cell>(attribute_ << 8 | ch);
  if (col_ < kCols)
    ++col_;
  else
    wrap_pending_ = true;
}

void LocalScreen::Execute(uint8_t control) {
  switch (control) {
    case kBell:
      Beep();
      break;
    case kBackspaceByte:
      MoveCursor(row_, col_ - 1);
      break;
    case kTab:
      MoveCursor(row_, (col_ - 1) / 8 * 8 + 9);
      break;
    case kLineFeed:
      LineFeed();
      break;
    case kReturn:
      MoveCursor(row_, 1);
      break;
    default:
      break;  // the console shows no other control byte
  }
}

// Below the window (the status rows) a line feed moves down without
// scrolling anything, and stops at the last row.
void LocalScreen::LineFeed() {
  wrap_pending_ = false;
  if (row_ == bottom_)
    ScrollWindowUp();
  else if (row_ < kRows)
    ++row_;
}

void LocalScreen::ScrollWindowUp() {
  auto first = cells_.begin() + (top_ - 1) * kCols;
  auto last = cells_.begin() + bottom_ * kCols;
  std::copy(first + kCols, last, first);
  FillRow(bottom_, 1);
}

void LocalScreen::FillRow(int row, int from_col) {
  for (int col = from_col; col <= kCols; ++col) CellRef(row, col) = Blank();
}

// Numbers saturate, and parameters past the last one kept are dropped, so
// no sequence can overflow anything.
void LocalScreen::CollectParam(uint8_t byte) {
  if (byte == ';') {
    param_index_ = std::min(param_index_ + 1, kMaxParams);
    if (param_index_ < kMaxParams) params_[param_index_] = 0;
    return;
  }
  if (param_index_ >= kMaxParams) return;
  int& value = params_[param_index_];
  value = std::min(value * 10 + (byte - '0'), kParamLimit);
}

// Parameters the sequence did not give count as 0.
int LocalScreen::Param(int index, int if_zero) const {
  int value = index <= param_index_ && index < kMaxParams ? params_[index] : 0;
  return value == 0 ? if_zero : value;
}

void LocalScreen::RunCsi(char final) {
  switch (final) {
    case 'm':
      Sgr();
      break;
    case 'H':
    case 'f':
      MoveCursor(Param(0, 1), Param(1, 1));
      break;
    case 'A':
      MoveCursor(row_ - Param(0, 1), col_);
      break;
    case 'B':
      MoveCursor(row_ + Param(0, 1), col_);
      break;
    case 'C':
      MoveCursor(row_, col_ + Param(0, 1));
      break;
    case 'D':
      MoveCursor(row_, col_ - Param(0, 1));
      break;
    case 'J':
      if (params_[0] == 2) ClearWindow();
      break;
    case 'K':
      if (params_[0] == 0) {
        FillRow(row_, col_);
        wrap_pending_ = false;
      }
      break;
    case 's':
      saved_row_ = row_;
      saved_col_ = col_;
      break;
    case 'u':
      MoveCursor(saved_row_, saved_col_);
      break;
    default:
      break;  // not one the door writes
  }
}

void LocalScreen::Sgr() {
  int count = std::min(param_index_ + 1, kMaxParams);
  for (int i = 0; i < count; ++i) {
    int p = params_[i];
    if (p == 0) {
      attribute_ = 0x07;
    } else if (p == 1) {
      attribute_ |= kBright;
    } else if (p == 5) {
      attribute_ |= kBlink;
    } else if (p >= 30 && p <= 37) {
      attribute_ = static_cast<uint8_t>((attribute_ & ~0x07) | kPcColourOfAnsi[p - 30]);
    } else if (p >= 40 && p <= 47) {
      attribute_ = static_cast<uint8_t>((attribute_ & ~0x70) | kPcColourOfAnsi[p - 40] << 4);
    }
  }
}

}  // namespace knowloft
