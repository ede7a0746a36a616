/*
 * Draws block letters for a connected caller and checks which cells of the local screen change,
 * then looks at the font pictures themselves.
 */
#include "display/big_letters.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "display/attributes.h"
#include "display/font8x8.h"
#include "support/door_fixture.h"

namespace knowloft {
namespace {

using testing::DoorTest;

class BigLettersTest : public DoorTest {
 protected:
  BigLettersTest() { ConnectCaller(); }
};

// Each character takes an 8 by 8 block, so "E E" from column 20 covers 20-27, 28-35 and 36-43. The
// dots laid down first on row 12 show that the middle block is skipped, not painted over.
TEST_F(BigLettersTest, BigLettersCoverTheirBlocksAndLeaveBlanksAlone) {
  for (int col = 1; col <= 80; ++col) tp.screen.PutCell(12, col, '.', 7);
  BigLetters(door, "E E", "#", 8, 20, MakeAttribute(31, 4));
  int leftmost = 81, rightmost = 0;
  for (int row = 8; row <= 15; ++row)
    for (int col = 1; col <= 80; ++col)
      if (tp.screen.CharAt(row, col) == '#') {
        leftmost = std::min(leftmost, col);
        rightmost = std::max(rightmost, col);
        // 207 is 128 for blink, 4 * 16 for the background and 15 for the foreground; 31 is 16
        // (blink) + 15.
        EXPECT_EQ(tp.screen.AttributeAt(row, col), 207);
      }
  EXPECT_GE(leftmost, 20);
  EXPECT_LE(rightmost, 43);
  for (int col = 28; col <= 35; ++col) EXPECT_EQ(tp.screen.CharAt(12, col), '.');  // the blank
  EXPECT_EQ(MakeAttribute(31, 4), 207);
  int fg, bg;
  SplitAttribute(fg, bg, 207);
  EXPECT_EQ(fg, 31);
  EXPECT_EQ(bg, 4);
}

TEST(FontGlyph, EveryPrintableCodeButTheBlankHasAPicture) {
  for (int ch = 33; ch <= 127; ++ch) {
    const auto& glyph = FontGlyph(static_cast<uint8_t>(ch));
    bool any = false;
    for (uint8_t row : glyph) any = any || row != 0;
    EXPECT_TRUE(any) << ch;
  }
  EXPECT_EQ(FontGlyph('O'), (std::array<uint8_t, 8>{0x3c, 0x66, 0x66, 0x66, 0x66, 0x66, 0x3c, 0}));
  EXPECT_NE(FontGlyph('O'), FontGlyph('0'));
}

}  // namespace
}  // namespace knowloft
