/*
 * Turns what the terminal reported into key texts for the door. Key codes go through KeyCodeText
 * and plain characters through CharacterText; an ESC is tried as a known sequence, then as Alt
 * with a letter, and otherwise stands for itself. Each result says how many input keys it took, so
 * the caller can keep the rest for the next decode. An empty text marks a key with no meaning
 * here.
 */
#include "platform/console_keys.h"

#include <ncursesw/curses.h>

#include <optional>
#include <string_view>
#include <utility>

#include "platform/console.h"
#include "platform/cp437.h"

namespace knowloft {

namespace {

constexpr char32_t kEscape = 27;

// Alt-letter scan codes follow the rows of the PC keyboard (QWERTY...,
// ASDF..., ZXCV...), so they are listed by letter.
constexpr uint8_t kAltScanOfLetter[26] = {
    0x1e, 0x30, 0x2e, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,  // A..M
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1f, 0x14, 0x16, 0x2f, 0x11, 0x2d, 0x15, 0x2c,  // N..Z
};

std::optional<uint8_t> ScanOfKeyCode(int32_t code) {
  // The F-key scan codes follow one another, so the offset carries over: F3 is 0x3b + 2 = 0x3d.
  if (code >= KEY_F(1) && code <= KEY_F(10)) return kScanF1 + (code - KEY_F(1));
  switch (code) {
    case KEY_UP:
      return kScanUp;
    case KEY_DOWN:
      return kScanDown;
    case KEY_LEFT:
      return kScanLeft;
    case KEY_RIGHT:
      return kScanRight;
    case KEY_HOME:
      return kScanHome;
    default:
      return std::nullopt;
  }
}

std::string KeyCodeText(int32_t code) {
  if (code == KEY_ENTER) return "\r";
  if (code == KEY_BACKSPACE) return "\b";
  std::optional<uint8_t> scan = ScanOfKeyCode(code);
  return scan ? ExtendedKey(*scan) : "";
}

std::string CharacterText(char32_t ch) {
  if (ch == '\n' || ch == '\r') return "\r";
  if (ch == 127 || ch == '\b') return "\b";
  std::optional<uint8_t> code = UnicodeToCp437(ch);
  return code ? std::string(1, static_cast<char>(*code)) : "";
}

struct SequenceKey {
  std::string text;
  size_t length;  // characters after the ESC
};

// The key whose sequence (after its ESC) `rest` starts with.
std::optional<SequenceKey> KeyOfSequence(std::string_view rest) {
  static const std::pair<std::string_view, uint8_t> kSequences[] = {
      {"[A", kScanUp},    {"[B", kScanDown}, {"[C", kScanRight}, {"[D", kScanLeft},
      {"OA", kScanUp},    {"OB", kScanDown}, {"OC", kScanRight}, {"OD", kScanLeft},
      {"[H", kScanHome},  {"OH", kScanHome}, {"[1~", kScanHome}, {"OP", kScanF1},
      {"OQ", kScanF2},    {"OR", kScanF3},   {"OS", kScanF4},    {"[15~", kScanF5},
      {"[17~", kScanF6},  {"[18~", kScanF7}, {"[19~", kScanF8},  {"[20~", kScanF9},
      {"[21~", kScanF10},
  };
  // No listed sequence is the start of another, so the first match is the only one; an entry that
  // breaks this must stand before its shorter relative.
  for (const auto& [sequence, scan] : kSequences)
    if (rest.starts_with(sequence)) return SequenceKey{ExtendedKey(scan), sequence.size()};
  return std::nullopt;
}

}  // namespace

uint8_t AltScanCode(char32_t letter) {
  if (letter >= 'a' && letter <= 'z') return kAltScanOfLetter[letter - 'a'];
  if (letter >= 'A' && letter <= 'Z') return kAltScanOfLetter[letter - 'A'];
  return 0;
}

DecodedKey DecodeTerminalKey(std::span<const TerminalKey> keys) {
  const TerminalKey& first = keys[0];
  if (first.is_key_code) return {KeyCodeText(first.value), 1};
  char32_t ch = static_cast<char32_t>(first.value);
  if (ch == kEscape) {
    std::string rest;
    // Stops at a key code or a value outside ASCII, which the cast to char could turn into a false
    // match.
    for (size_t i = 1; i < keys.size() && !keys[i].is_key_code && keys[i].value < 128; ++i)
      rest += static_cast<char>(keys[i].value);
    // Sequences are tried before Alt-letters because O is a letter too: ESC O A is the up arrow,
    // not Alt-O. ESC [21~ takes 1 + 4 = 5 keys.
    if (std::optional<SequenceKey> key = KeyOfSequence(rest)) return {key->text, 1 + key->length};
  }
  if (ch == kEscape && keys.size() > 1 && !keys[1].is_key_code) {
    uint8_t scan = AltScanCode(static_cast<char32_t>(keys[1].value));
    if (scan != 0) return {ExtendedKey(scan), 2};
  }
  return {CharacterText(ch), 1};
}

}  // namespace knowloft
