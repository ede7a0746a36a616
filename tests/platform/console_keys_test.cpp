/*
 * Feeds terminal keys, plain characters or curses key codes, to DecodeTerminalKey and checks the
 * PC key text it yields and how many of the keys it used up. A table of cases drives one
 * parameterized test, its keys built by two small helpers. A separate test checks the Alt scan
 * codes, which also turn up in the table where ESC is followed by a letter.
 */
#include "platform/console_keys.h"

#include <gtest/gtest.h>
#include <ncursesw/curses.h>

#include <vector>

#include "platform/console.h"

namespace knowloft {
namespace {

// The flag tells a character from a key code, so the same number can stand for either without a
// clash.
TerminalKey Char(char32_t ch) { return {false, static_cast<int32_t>(ch)}; }
TerminalKey Code(int code) { return {true, code}; }

struct KeyCase {
  const char* name;
  std::vector<TerminalKey> keys;
  std::string text;
  // How many keys from the front belong to the result: 2 when ESC and a letter make one Alt key, 1
  // when the ESC stands alone and the key after it is left over.
  size_t used;
};

class TerminalKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TerminalKeys, DecodeToPcKeyTexts) {
  DecodedKey key = DecodeTerminalKey(GetParam().keys);
  EXPECT_EQ(key.text, GetParam().text);
  EXPECT_EQ(key.used, GetParam().used);
}

// A key with no PC text, such as F11 or the euro sign, gives empty text but still counts as used,
// so a caller that drops the used keys gets past it.
INSTANTIATE_TEST_SUITE_P(
    Console, TerminalKeys,
    ::testing::Values(KeyCase{"Letter", {Char('y')}, "y", 1},
                      KeyCase{"ControlCharacter", {Char(3)}, "\x03", 1},
                      KeyCase{"EnterAsReturn", {Char('\r')}, "\r", 1},
                      KeyCase{"EnterAsLineFeed", {Char('\n')}, "\r", 1},
                      KeyCase{"KeypadEnter", {Code(KEY_ENTER)}, "\r", 1},
                      KeyCase{"BackspaceKey", {Code(KEY_BACKSPACE)}, "\b", 1},
                      KeyCase{"DeleteByteIsBackspace", {Char(127)}, "\b", 1},
                      KeyCase{"ControlH", {Char(8)}, "\b", 1},
                      KeyCase{"AccentedLetterInPcCode", {Char(U'é')}, "\x82", 1},
                      KeyCase{"NoPcGlyph", {Char(U'€')}, "", 1},
                      KeyCase{"F1", {Code(KEY_F(1))}, ExtendedKey(0x3b), 1},
                      KeyCase{"F5", {Code(KEY_F(5))}, ExtendedKey(kScanF5), 1},
                      KeyCase{"F10", {Code(KEY_F(10))}, ExtendedKey(0x44), 1},
                      KeyCase{"F11Unknown", {Code(KEY_F(11))}, "", 1},
                      KeyCase{"Up", {Code(KEY_UP)}, ExtendedKey(0x48), 1},
                      KeyCase{"Down", {Code(KEY_DOWN)}, ExtendedKey(0x50), 1},
                      KeyCase{"Left", {Code(KEY_LEFT)}, ExtendedKey(0x4b), 1},
                      KeyCase{"Right", {Code(KEY_RIGHT)}, ExtendedKey(0x4d), 1},
                      KeyCase{"Home", {Code(KEY_HOME)}, ExtendedKey(0x47), 1},
                      KeyCase{"OtherKeyCode", {Code(KEY_NPAGE)}, "", 1},
                      KeyCase{"LoneEscape", {Char(27)}, "\x1b", 1},
                      KeyCase{"AltX", {Char(27), Char('x')}, ExtendedKey(0x2d), 2},
                      KeyCase{"AltShiftN", {Char(27), Char('N')}, ExtendedKey(0x31), 2},
                      KeyCase{"EscapeThenDigit", {Char(27), Char('5')}, "\x1b", 1},
                      KeyCase{"EscapeThenKeyCode", {Char(27), Code(KEY_UP)}, "\x1b", 1},
                      KeyCase{"EscapeThenEscape", {Char(27), Char(27)}, "\x1b", 1},
                      KeyCase{"LetterIgnoresWhatFollows", {Char('a'), Char('b')}, "a", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AltScanCodes, FollowThePcKeyboardRows) {
  const std::string rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  // Codes rise by one along a row: X is the second letter of the row starting at 0x2c, which gives
  // the 0x2d of the AltX case.
  const uint8_t first_scan[] = {0x10, 0x1e, 0x2c};
  for (int r = 0; r < 3; ++r)
    for (size_t i = 0; i < rows[r].size(); ++i) {
      EXPECT_EQ(AltScanCode(rows[r][i]), first_scan[r] + i) << rows[r][i];
      // Adding 32 turns an ASCII capital into its small letter; both must give the same code.
      EXPECT_EQ(AltScanCode(rows[r][i] + 32), first_scan[r] + i) << rows[r][i];
    }
  EXPECT_EQ(AltScanCode('1'), 0);
  // '@' is the character just before 'A', so it tests the lower edge of the letter range; 0 means
  // no Alt code.
  EXPECT_EQ(AltScanCode('@'), 0);
}

}  // namespace
}  // namespace knowloft
