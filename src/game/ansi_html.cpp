/*
 * Turns ANSI bulletin text into HTML in one pass over the bytes. AnsiToHtml holds the current
 * colours, which ApplySgr changes as colour sequences arrive, and hands each visible character
 * with those colours to HtmlRuns. HtmlRuns gathers neighbours of one colour into a span, and its
 * Finish must come last because it closes the span still open.
 */
#include "game/ansi_html.h"

#include <cstdint>
#include <vector>

#include "platform/cp437.h"

namespace knowloft {

namespace {

constexpr char kEsc = '\x1b';
// A move right beyond the screen's width is no bulletin's.
constexpr long kWidestMove = 80;
// ANSI numbers its colours red, green, yellow ...; the PC (and the
// stylesheet's classes) blue, green, cyan, red ...
constexpr int kPcColourOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct Colours {
  int fg = 7, bg = 0;
  bool bright = false;
  int Foreground() const { return fg + (bright ? 8 : 0); }
  bool operator==(const Colours&) const = default;
};

// Parameters act from left to right, so their order matters: "0;1;33" resets, turns bright on and
// sets foreground 6, shown as class f14. An empty list resets just as 0 does, and codes not listed
// here change nothing.
void ApplySgr(Colours& colours, const std::vector<long>& params) {
  if (params.empty()) colours = {};
  for (long p : params) {
    if (p == 0)
      colours = {};
    else if (p == 1)
      colours.bright = true;
    else if (p == 22)
      colours.bright = false;
    else if (p >= 30 && p <= 37)
      colours.fg = kPcColourOfAnsi[p - 30];
    else if (p >= 40 && p <= 47)
      colours.bg = kPcColourOfAnsi[p - 40];
  }
}

// A span opens only when text arrives in a new colour, so colour sequences with no text between
// them leave no empty spans.
class HtmlRuns {
 public:
  void Put(const Colours& colours, const std::string& html) {
    if (!open_ || colours != current_) {
      Close();
      out_ += "<span class=\"f" + std::to_string(colours.Foreground()) + " b" +
              std::to_string(colours.bg) + "\">";
      current_ = colours;
      open_ = true;
    }
    out_ += html;
  }
  // Line breaks stand outside the runs, so every line starts afresh.
  void NewLine() {
    Close();
    out_ += "\n";
  }
  std::string Finish() {
    Close();
    return out_;
  }

 private:
  void Close() {
    if (open_) out_ += "</span>";
    open_ = false;
  }
  std::string out_;
  Colours current_;
  bool open_ = false;
};

std::string CharacterHtml(uint8_t byte) {
  switch (byte) {
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '&':
      return "&amp;";
    case '"':
      return "&quot;";
    case '\'':
      return "&#39;";
    default:
      return Utf8Of(Cp437ToUnicode(byte));
  }
}

// Reads the CSI sequence that starts at `at` (after ESC "["): its numbers
// and final byte; `at` ends past it.
char ReadCsi(std::string_view ansi, size_t& at, std::vector<long>& params) {
  long value = 0;
  bool any = false;
  while (at < ansi.size()) {
    const char c = ansi[at++];
    if (c >= '0' && c <= '9') {
      // Digits stop counting once the value reaches 1000000, which keeps it below 10000000 and the
      // long from overflowing on an endless number.
      if (value < 1000000) value = value * 10 + (c - '0');
      any = true;
    } else if (c == ';') {
      params.push_back(any ? value : 0);
      value = 0;
      any = false;
    } else if (c >= 0x40 && c <= 0x7e) {
      // An omitted number counts as 0 once there is a semicolon, so "1;" gives 1 and 0. With no
      // parameters at all the list stays empty, which the callers treat as their default.
      if (any || !params.empty()) params.push_back(any ? value : 0);
      return c;
    }
  }
  // The text ended inside the sequence; 0 matches no final byte, so the numbers read so far have
  // no effect.
  return 0;
}

}  // namespace

std::string HtmlEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    const uint8_t byte = static_cast<uint8_t>(c);
    // Bytes from 0x80 up pass through unchanged, so UTF-8 text is not taken for code page 437.
    out += byte < 0x80 ? CharacterHtml(byte) : std::string(1, c);
  }
  return out;
}

std::string AnsiToHtml(std::string_view ansi) {
  HtmlRuns runs;
  Colours colours;
  for (size_t at = 0; at < ansi.size();) {
    const uint8_t byte = static_cast<uint8_t>(ansi[at++]);
    if (byte == kEsc) {
      if (at < ansi.size() && ansi[at] == '[') {
        ++at;
        std::vector<long> params;
        const char final_byte = ReadCsi(ansi, at, params);
        if (final_byte == 'm') ApplySgr(colours, params);
        if (final_byte == 'C') {
          // A move without a number is one column, and one of 200 is cut to 80. The blanks are put
          // in the current colours, so a background shows through them.
          const long move = params.empty() ? 1 : std::min(params[0], kWidestMove);
          if (move > 0) runs.Put(colours, std::string(static_cast<size_t>(move), ' '));
        }
      }
      continue;
    }
    if (byte == '\n') {
      runs.NewLine();
      continue;
    }
    if (byte < 32 || byte == 127) continue;  // CR and the other controls
    runs.Put(colours, CharacterHtml(byte));
  }
  return runs.Finish();
}

}  // namespace knowloft
