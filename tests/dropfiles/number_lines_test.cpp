/*
 * Covers the helpers that turn number lines of a drop file into fields of limited width and later
 * give back the right text. Two tests check plain conversions from a table. The others load lines
 * into DropLines, read or keep them by line number, counted from 1, and then ask the caller record
 * what should be written.
 */
#include "dropfiles/number_lines.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "support/drop_file_test.h"

namespace knowloft::testing {
namespace {

TEST(NumberClampedInTest, HoldsTheNumberWithinTheLimits) {
  struct Case {
    const char* text;
    int64_t value;
    bool clamped;
  };
  // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Rounding does not set the
  // clamped flag; passing a limit does.
  for (auto [text, value, clamped] :
       {Case{"32767", 32767, false}, Case{"32768", 32767, true}, Case{"4294967295", 32767, true},
        Case{"-32768", -32768, false}, Case{"-99999", -32768, true},
        Case{"  12 minutes", 12, false}, Case{"2.5", 2, false}, Case{"3.5", 4, false},
        Case{"", 0, false}, Case{"x9", 0, false}, Case{"1e400", 1, false},
        Case{"99999999999999999999999", 32767, true}}) {
    ClampedNumber n = NumberClampedIn(text, INT16_MIN, INT16_MAX);
    EXPECT_EQ(n.value, value) << text;
    EXPECT_EQ(n.clamped, clamped) << text;
  }
}

TEST(MinutesOfSecondsTest, CountsWholeMinutesHeldWithinTheField) {
  struct Case {
    const char* seconds;
    int16_t minutes;
  };
  // Part minutes are dropped, not rounded: 119.99 seconds are 1 minute. Negative time counts as 0,
  // and 4294967295 / 60 is far over 32767, so it stops there.
  for (auto [seconds, minutes] :
       {Case{"2725.50", 45}, Case{"59.9", 0}, Case{"119.99", 1}, Case{"120", 2}, Case{"", 0},
        Case{"-300", 0}, Case{"4294967295", 32767}, Case{"x", 0}})
    EXPECT_EQ(MinutesOfSeconds(seconds), minutes) << seconds;
}

class NumberLinesTest : public DropFileTest {
 protected:
  DropLines Lines(const std::vector<std::string>& lines) {
    Put("lines.txt", "LINES.TXT", lines);
    return DropLines("LINES.TXT", 10, 0);
  }
};

TEST_F(NumberLinesTest, ANumberTooWideGoesBackAsReadWhileTheDoorHoldsItsLimit) {
  DropLines lines = Lines({"4294967295", "-70000", "120"});
  CallerRecord& c = door.caller;
  EXPECT_EQ(UsedInt16(c, lines, 1), 32767);
  EXPECT_EQ(UsedInt16(c, lines, 2), -32768);
  EXPECT_EQ(UsedInt32(c, lines, 3), 120);
  // The text as read returns while the door's value still equals the limit it was held to; 32766
  // shows a change, so the number itself is written.
  EXPECT_EQ(UsedNumberText(c, 1, 32767), "4294967295");
  EXPECT_EQ(UsedNumberText(c, 1, 32766), "32766") << "a value the door changed goes back";
  EXPECT_EQ(UsedNumberText(c, 2, -32768), "-70000");
  EXPECT_EQ(UsedNumberText(c, 3, 120), "120");
  EXPECT_EQ(UsedInt32(c, lines, 2), -70000) << "32 bits hold it";
  EXPECT_EQ(UsedNumberText(c, 2, -32768), "-32768") << "line 2 now fits its field";
}

TEST_F(NumberLinesTest, KeptLinesGoBackAsReadAndAnEmptyNumberAsZero) {
  DropLines lines = Lines({"4294967295", "", "2.5", "  C:\\BBS\\  "});
  CallerRecord& c = door.caller;
  for (int n = 1; n <= 5; ++n) KeepLine(c, lines, n);
  EXPECT_EQ(KeptNumberLine(c, 1), "4294967295");
  EXPECT_EQ(KeptNumberLine(c, 2), "0");
  EXPECT_EQ(KeptNumberLine(c, 3), "2.5");
  EXPECT_EQ(KeptLine(c, 4), "C:\\BBS\\") << "trimmed as every line is";
  EXPECT_EQ(KeptNumberLine(c, 5), "0") << "a line the file lacks";
  EXPECT_EQ(KeptLine(c, 5), "");
  ForgetKeptLines(c);
  EXPECT_EQ(KeptLine(c, 1), "");
}

}  // namespace
}  // namespace knowloft::testing
