/*
 * Parses hall-of-fame text with ParseHallOfFame, then renders months with PlainHallText and
 * AnsiHallText and compares where the expected words stand. A HallMonth is written here as its
 * year and month, the board's places and the league's places, in that order. The months go in
 * oldest first and must come out newest first, and both renderings face the same checks.
 */
#include "game/hall_of_fame.h"

#include <gtest/gtest.h>

#include "support/test_platform.h"

namespace knowloft {
namespace {

TEST(HallOfFameTest, LinesOfAnotherShapeArePassedOverAndNamesKeepTheirCommas) {
  // Six lines give two months: a month of 13 and a two-digit year are rejected like plain garbage,
  // while the last line counts without a line end.
  const std::string text =
      "2026-11,1,90,Ann, the Great\r\n"
      "garbage\r\n"
      "2026-13,1,5,No Such Month\r\n"
      "2026-11,2,abc,Bob\n"  // a damaged score counts as 0; LF alone ends a line too
      "26-12,1,5,Short Year\r\n"
      "2026-12,1,70,Cy";
  const std::vector<HallMonth> months = ParseHallOfFame(text);
  ASSERT_EQ(months.size(), 2u);
  // Only the first three commas separate fields. Bob joins Ann's month although rejected lines
  // stand between them.
  EXPECT_EQ(months[0], (HallMonth{{2026, 11}, {{90, "Ann, the Great"}, {0, "Bob"}}, {}}));
  EXPECT_EQ(months[1], (HallMonth{{2026, 12}, {{70, "Cy"}}, {}}));
}

TEST(HallOfFameTest, TheLeaguesPlacesReadApartFromTheBoardsAndTheBulletinsShowThemUnderTheirMonth) {
  const std::string text =
      "2026-11,1,90,Ann\r\n"
      "L,2026-11,1,120,Dora (HRB)\r\n"
      "L,2026-11,2,90,Ann (LAK)\r\n"
      "L,2026-13,1,5,No Such Month (HRB)\r\n"
      "L,garbage\r\n"
      "L,2026-12,1,40,Eli (HRB)\r\n";  // a month the board had no player in
  const std::vector<HallMonth> months = ParseHallOfFame(text);
  ASSERT_EQ(months.size(), 2u);
  EXPECT_EQ(months[0],
            (HallMonth{{2026, 11}, {{90, "Ann"}}, {{120, "Dora (HRB)"}, {90, "Ann (LAK)"}}}));
  EXPECT_EQ(months[1], (HallMonth{{2026, 12}, {}, {{40, "Eli (HRB)"}}}));

  testing::TestPlatform tp;
  Door door(tp.platform);
  door.program = {"KNOWLOFT ", "Version 1.0B", "KNLFT1"};
  for (const std::string& shown : {PlainHallText(door, months), AnsiHallText(door, months)}) {
    const size_t november = shown.find("November 2026");
    // The search starts at November because December, shown earlier, has a league heading of its
    // own. A missing "1. Ann" gives npos, the largest size_t, so the order check below fails.
    const size_t board_place = shown.find("1. Ann", november);
    const size_t league = shown.find("In the league", november);
    ASSERT_NE(november, std::string::npos) << shown;
    ASSERT_NE(league, std::string::npos) << shown;
    EXPECT_LT(board_place, league) << shown;
    EXPECT_LT(league, shown.find("1. Dora (HRB)", league));
    EXPECT_LT(shown.find("1. Dora (HRB)", league), shown.find("2. Ann (LAK)", league));
    // December has the league alone; November, older, stands after it.
    EXPECT_LT(shown.find("1. Eli (HRB)"), november);
  }
}

TEST(HallOfFameTest, TheBulletinsShowTheLastTwelveMonthsNewestFirst) {
  testing::TestPlatform tp;
  Door door(tp.platform);
  door.program = {"KNOWLOFT ", "Version 1.0B", "KNLFT1"};
  std::vector<HallMonth> months;
  // With January 2026 this makes thirteen months, one more than the bulletins show.
  for (int m = 1; m <= 12; ++m) months.push_back({{2025, m}, {{m, "Player"}}, {}});
  months.push_back({{2026, 1}, {{100, "Newest"}}, {}});
  for (const std::string& text : {PlainHallText(door, months), AnsiHallText(door, months)}) {
    EXPECT_EQ(text.find("January 2025"), std::string::npos);  // the thirteenth month back
    const size_t newest = text.find("January 2026");
    const size_t oldest_kept = text.find("February 2025");
    ASSERT_NE(newest, std::string::npos);
    ASSERT_NE(oldest_kept, std::string::npos);
    EXPECT_LT(newest, text.find("December 2025"));
    EXPECT_LT(text.find("December 2025"), oldest_kept);
    EXPECT_NE(text.find("KNOWLOFT  Hall of Fame"), std::string::npos);
  }
  EXPECT_NE(PlainHallText(door, {}).find("No month has ended yet."), std::string::npos);
}

}  // namespace
}  // namespace knowloft
