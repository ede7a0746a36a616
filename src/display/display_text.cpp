/*
 * Builds each text twice, once with colour sequences and once plain; the plain one gives the
 * visible length for centring and cursor movement. DisplayText places the virtual cursor, converts
 * case, lets ApplyMarkup turn tokens into colour runs, then writes locally and sends to the
 * caller. The cursor in ScreenState carries over between calls. BlinkingSequence edits
 * ColorSequence's result by position, so that layout must stay fixed.
 */
#include "display/display_text.h"

#include <algorithm>

#include "display/both_screens.h"
#include "platform/text.h"
#include "serial/com.h"

namespace knowloft {

namespace {

constexpr std::string_view kDelimiters = "@^|{}~`";

// The colour of a markup token by its delimiter.
int TokenColour(char delimiter) {
  switch (delimiter) {
    case '@':
      return 11;
    case '^':
      return 12;
    case '|':
      return 13;
    case '{':
      return 14;
    case '}':
      return 15;
    case '~':
      return 9;
    default:
      return 10;  // grave accent
  }
}

bool IsDelimiter(char c) { return kDelimiters.find(c) != std::string_view::npos; }
bool IsPrefix(char c) { return c == '*' || c == '%'; }

std::string Sequence(const Door& door, int colour, int bg, bool blink) {
  return blink ? BlinkingSequence(door, colour, bg) : ColorSequence(door, colour, bg).Joined();
}

void EraseFirst(std::string& text, char c) {
  size_t at = text.find(c);
  if (at != std::string::npos) text.erase(at, 1);
}

// How a token is drawn: its colour, whether it blinks, and how many prefix
// characters ("*" darker, "%" blinking, both: darker and blinking) stand
// before its opening delimiter at `open`.
struct TokenStyle {
  int colour;
  bool blinks = false;
  size_t prefix_length = 0;
};

TokenStyle StyleOfToken(const std::string& coloured, size_t open) {
  TokenStyle style{TokenColour(coloured[open])};
  // Two prefixes pair up when they differ: "*%@" gives colour 3 blinking, while "**@" uses the
  // nearer star and leaves the other as text. Token colours are 9 to 15, so taking off 8 stays
  // within 1 to 7.
  if (open >= 2 && IsPrefix(coloured[open - 1]) && IsPrefix(coloured[open - 2]) &&
      coloured[open - 1] != coloured[open - 2]) {
    style = {style.colour - 8, true, 2};
  } else if (open >= 1 && coloured[open - 1] == '*') {
    style = {style.colour - 8, false, 1};
  } else if (open >= 1 && coloured[open - 1] == '%') {
    style = {style.colour, true, 1};
  }
  return style;
}

// The index of the next delimiter at or after `from`, or npos.
size_t NextDelimiter(const std::string& text, size_t from) {
  while (from < text.size() && !IsDelimiter(text[from])) ++from;
  return from < text.size() ? from : std::string::npos;
}

// Replaces the token between the delimiters at `open` and `close` (and its
// prefix) by its colour run, followed by the text's own colour again.
void ColourOneToken(const Door& door, std::string& coloured, size_t open, size_t close,
                    const TextOptions& o) {
  // A sequence starting with 1 does not stop blinking and one starting with 5 does not stop
  // brightness, so without the reset either would run on into the next stretch.
  const std::string reset = door.screen.EscChar + "[0m";
  TokenStyle style = StyleOfToken(coloured, open);
  std::string body = Sequence(door, style.colour, o.bg, style.blinks) +
                     coloured.substr(open + 1, close - open - 1);
  std::string tail = Sequence(door, o.fg, o.bg, o.blink != 0) + coloured.substr(close + 1);
  coloured = coloured.substr(0, open - style.prefix_length) + reset + body + reset + tail;
}

// One pass over `coloured` turning each token into its own colour run;
// `plain` loses the token's delimiters.
void ColourTokens(const Door& door, std::string& coloured, std::string& plain,
                  const TextOptions& o) {
  size_t scan = 0;  // the scan goes on after the last delimiter looked at
  for (;;) {
    size_t open = NextDelimiter(coloured, scan);
    if (open == std::string::npos) return;
    // After a replacement this index lies inside the inserted reset sequence, so the token's own
    // text is scanned too and a pair nested in it is coloured.
    scan = open + 1;
    size_t close = coloured.find(coloured[open], open + 1);
    if (close == std::string::npos) continue;
    // Must precede the rewrite, after which coloured[open] is no longer the delimiter. For "*@hi@"
    // StripMarkup has already taken the opener, so the first call removes the closer and the
    // second finds nothing.
    EraseFirst(plain, coloured[open]);
    EraseFirst(plain, coloured[open]);
    ColourOneToken(door, coloured, open, close, o);
  }
}

void ApplyMarkup(Door& door, std::string& coloured, std::string& plain, const TextOptions& o) {
  size_t star = plain.find('*'), percent = plain.find('%');
  if (star != std::string::npos || percent != std::string::npos) {
    size_t start = (star == std::string::npos || percent == std::string::npos)
                       ? 1
                       : std::min(star, percent) + 1;
    // Comes before ColourTokens: once that has erased the delimiters, a prefix in plain could not
    // be told from text.
    StripMarkup(plain, static_cast<int>(start));
  }
  if (door.screen.MarkupOff != 0) return;
  ColourTokens(door, coloured, plain, o);
}

std::string CaseConverted(std::string_view text, int caseMode) {
  if (caseMode == 1) return ToUpper(text);
  if (caseMode == -1) return ToLower(text);
  return std::string(text);
}

}  // namespace

ColorParts ColorSequence(const Door& door, int colour, int bg) {
  // PC colour numbers and ANSI digits order the colours differently: colour 1, blue, is 34 and
  // colour 4, red, is 31.
  static const char* const kForeground[16] = {
      "[0;30;", "[0;34;", "[0;32;", "[0;36;", "[0;31;", "[0;35;", "[0;33;", "[0;37;",
      "[1;30;", "[1;34;", "[1;32;", "[1;36;", "[1;31;", "[1;35;", "[1;33;", "[1;37;"};
  static const char* const kBackground[8] = {"40m", "44m", "42m", "46m",
                                             "41m", "45m", "43m", "47m"};
  const std::string& esc = door.screen.EscChar;
  if (door.caller.ColorEnabled == 0) return {esc + "[1;37;", "40m"};
  std::string fg = (colour >= 0 && colour <= 15) ? kForeground[colour] : "[1;37;";
  std::string back = (bg >= 1 && bg <= 7) ? kBackground[bg] : "40m";
  return {esc + fg, back};
}

std::string BlinkingSequence(const Door& door, int colour, int bg) {
  std::string sequence = ColorSequence(door, colour, bg).Joined();
  // Bright colours need 1 and 5 together, so the first copy sets brightness and the second adds
  // blinking: colour 12 on 0 gives "[1;31;40m" then "[5;31;40m", each after its ESC.
  if (colour > 7) {
    std::string doubled = sequence + sequence;
    doubled[12] = '5';  // intensity digit of the second copy
    return doubled;
  }
  sequence[2] = '5';
  return sequence;
}

void StripMarkup(std::string& plain, int start) {
  const size_t original_length = plain.size();
  // The bound stays at the original length while plain shrinks; the size tests in the body keep
  // the late passes from reading past the end.
  for (size_t d = static_cast<size_t>(std::max(start, 1)) - 1; d < original_length; ++d) {
    if (d + 2 < plain.size() && IsPrefix(plain[d]) && IsPrefix(plain[d + 1]) &&
        plain[d] != plain[d + 1] && IsDelimiter(plain[d + 2]))
      plain.erase(d, 3);
    if (d + 1 < plain.size() && IsPrefix(plain[d]) && IsDelimiter(plain[d + 1])) plain.erase(d, 2);
  }
}

void DisplayText(Door& door, std::string_view text, const TextOptions& o) {
  ScreenState& s = door.screen;
  // Limited to 16 bits before the cast: 65537 would otherwise wrap to row 1, but becomes 32767 and
  // then 23 below.
  if (o.row != 0) s.CursorRow = static_cast<int16_t>(std::clamp(o.row, -32768, 32767));
  if (o.col != 0) s.CursorCol = static_cast<int16_t>(std::clamp(o.col, -32768, 32767));

  // Case changes before any sequence is added, since upper-casing the final "m" would break a
  // colour sequence.
  std::string body = CaseConverted(text, o.caseMode);
  std::string coloured = Sequence(door, o.fg, o.bg, o.blink != 0) + body;
  std::string plain = body;
  if (o.markup != 0) ApplyMarkup(door, coloured, plain, o);

  s.CursorRow = std::clamp<int16_t>(s.CursorRow, 1, 23);
  s.CursorCol = std::clamp<int16_t>(s.CursorCol, 1, 80);
  if (o.centre == 1 && plain.size() < 81) {
    // Five visible characters leave n at 75 and start at column 37; a text of 79 or 80 starts at
    // column 1.
    int n = 80 - static_cast<int>(plain.size());
    s.CursorCol = static_cast<int16_t>(n > 1 ? n / 2 : 1);
  }

  std::string out = plain;
  if (door.caller.AnsiMode == kOn) {
    out = s.EscChar + "[" + std::to_string(s.CursorRow) + ";" + std::to_string(s.CursorCol) + "f" +
          (door.caller.ColorEnabled == kOn ? coloured : plain) + s.EscChar + "[0m";
  }
  LocalScreen& screen = door.platform.screen;
  if (door.caller.LocalDisplay == kOn) {
    // Needed without ANSI, when the text carries no position sequence of its own.
    screen.MoveCursor(s.CursorRow, s.CursorCol);
    screen.Write(out);
  }
  if (door.caller.LocalMode == 0) {
    if (o.bell != 0) out += '\a';
    ComSendString(door.link, out);
  }
  s.CursorCol =
      static_cast<int16_t>(std::min<size_t>(static_cast<size_t>(s.CursorCol) + plain.size(), 80));
  if (o.newline != 0) NewLines(door, 1);
  screen.SetColor(15, 0);
  s.MarkupOff = 0;
}

void NewLines(Door& door, int count) {
  if (count < 1) return;
  ScreenState& s = door.screen;
  for (int i = 0; i < count; ++i) {
    SendToCaller(door, s.CrLf);
    WriteLocal(door, "\r\n");
    ++s.CursorRow;
    // At the bottom the row stays 23 and a remote caller gets a second line end, unless
    // InputResult is a lone carriage return.
    if (s.CursorRow > 23) {
      s.CursorRow = 23;
      if (door.caller.LocalMode == 0 && door.state.InputResult != "\r")
        ComSendString(door.link, s.CrLf);
    }
  }
  s.CursorCol = 1;
}

}  // namespace knowloft
