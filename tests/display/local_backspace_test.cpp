/*
 * Steps the local cursor back one cell from several positions, and checks the reported position
 * and the erased cell.
 */
#include "display/local_backspace.h"

#include <gtest/gtest.h>

#include "support/door_fixture.h"

namespace knowloft {
namespace {

using testing::DoorTest;

class LocalBackspaceTest : public DoorTest {
 protected:
  LocalBackspaceTest() { ConnectCaller(); }
};

TEST_F(LocalBackspaceTest, LocalBackspaceStepsBackAcrossRows) {
  struct Case {
    int row, col, want_row, want_col;
  } cases[] = {{5, 1, 4, 80}, {1, 1, 1, 1}, {7, 12, 7, 11}};
  for (const auto& c : cases) {
    // The x makes the final blank proof of erasure. At row 1, column 1 the cursor stays put but
    // the cell is still cleared.
    tp.screen.PutCell(c.want_row, c.want_col, 'x', 7);
    tp.screen.MoveCursor(c.row, c.col);
    int row = 0, col = 0;
    LocalBackspace(door, row, col);
    EXPECT_EQ(row, c.want_row);
    EXPECT_EQ(col, c.want_col);
    EXPECT_EQ(tp.screen.CharAt(row, col), ' ');
  }
}

}  // namespace
}  // namespace knowloft
