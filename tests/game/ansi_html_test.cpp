/*
 * Converts short ANSI strings with AnsiToHtml and compares the complete HTML, so a change to the
 * span classes, the escaping or the line ends shows up here.
 */
#include "game/ansi_html.h"

#include <gtest/gtest.h>

namespace knowloft {
namespace {

// The classes carry PC colour numbers, not ANSI ones, and bold adds 8: red is ANSI 31 but PC
// colour 4, so 1;31 gives f12, while background 44 is blue, PC colour 1, hence b1.
TEST(AnsiHtmlTest, ColoursMovesAndThePcCharactersBecomeHtml) {
  const struct {
    const char* what;
    std::string ansi;
    std::string html;
  } cases[] = {
      {"bold makes the colour bright", "\x1b[1;31;40mAB", "<span class=\"f12 b0\">AB</span>"},
      {"a move right is blanks in the colour", "\x1b[1;36;40m\x1b[3CX",
       "<span class=\"f11 b0\">   X</span>"},
      {"a new colour closes the run", "\x1b[1;37;40mA\x1b[0;32;44mB",
       "<span class=\"f15 b0\">A</span><span class=\"f2 b1\">B</span>"},
      {"reset and the default colours", "\x1b[0mA\x1b[mB", "<span class=\"f7 b0\">AB</span>"},
      {"code page 437 as Unicode", "\x1b[1;33;40m\xcd\xcd\x82",
       "<span class=\"f14 b0\">══é</span>"},
      {"HTML's own characters escaped", "<b>&\"'",
       "<span class=\"f7 b0\">&lt;b&gt;&amp;&quot;&#39;</span>"},
      {"CR LF ends a line outside the runs", "A\r\nB",
       "<span class=\"f7 b0\">A</span>\n<span class=\"f7 b0\">B</span>"},
      {"other sequences and controls left out", "\x1b[2JA\x07\x1b[10;5HB\x1b",
       "<span class=\"f7 b0\">AB</span>"},
      {"a runaway move held to the screen", "\x1b[99999C",
       "<span class=\"f7 b0\">" + std::string(80, ' ') + "</span>"},
  };
  // A failed case does not stop the rest; what tells which one it was.
  for (const auto& c : cases) EXPECT_EQ(AnsiToHtml(c.ansi), c.html) << c.what;
}

}  // namespace
}  // namespace knowloft
