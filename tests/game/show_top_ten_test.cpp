/*
 * Checks what a caller sees of the Top Ten List, from the optional question to the closing ENTER.
 * The fixture writes a score file and has UpdateTopTen make the bulletins, since ShowTopTen
 * displays KNLFT1.BLT and does not build it. Each test queues its keys, runs ShowTopTen to its
 * end, and then examines the caller's screen or the raw bytes sent. The last tests damage one of
 * the files first.
 */
#include "game/show_top_ten.h"

#include <gtest/gtest.h>

#include "game/top_ten.h"
#include "support/door_fixture.h"

namespace knowloft {
namespace {

using testing::CallerTerminal;
using testing::DoorTest;

const std::string kQuestion = "                Would you like to see the Top Ten List? [Y/n] > ";

class ShowTopTenTest : public DoorTest {
 protected:
  ShowTopTenTest() {
    ConnectCaller();
    door.caller.TimeLeftAtStart = 999;
    // Bob's name is full of characters that mean colours in markup, to prove that names are
    // displayed literally. With his 0 he comes second once 125 is entered.
    std::string places = "KNLFT1.BLT\r\n 0 ,Bob @red@ *^X^ %~Y~\r\n";
    for (int i = 0; i < 9; ++i) places += " 0 ,NO NAME\r\n";
    dir.Put("KNLFT1.BUL", places);
    UpdateTopTen(door, 125);  // as the game does before showing the list
    // Drops what was sent during the set-up, so that searches of the sent bytes cover only the
    // call under test.
    tp.link.sent.clear();
  }

  // The keys must be queued first, because ShowTopTen returns only when it is done; a key left
  // over means it asked for less input than expected.
  void Show(TopTenAsk ask, const std::string& keys) {
    tp.link.incoming.Add(keys);
    ShowTopTen(door, ask);
    EXPECT_TRUE(tp.link.incoming.empty()) << "keys left over";
  }

  bool ListShown() {
    CallerTerminal& screen = CallerScreen();
    for (int row = 1; row <= 25; ++row)
      if (screen.Row(row).find("Top Ten Scores") != std::string::npos) return true;
    return false;
  }
};

TEST_F(ShowTopTenTest, NoAtTheQuestionShowsNothingMore) {
  for (const char* key : {"N", "n"}) {
    tp.link.sent.clear();
    // One key answers the question, with no ENTER after it.
    Show(TopTenAsk::kAskFirst, key);
    CallerTerminal& screen = CallerScreen();
    EXPECT_EQ(screen.Row(11), kQuestion + key);
    EXPECT_EQ(screen.Foreground(11, 17), 14);
    // The question is 64 characters long, so the key is echoed in column 65.
    EXPECT_EQ(screen.Foreground(11, 65), 10);  // the echoed key
    EXPECT_FALSE(ListShown());
  }
}

TEST_F(ShowTopTenTest, AnyOtherAnswerShowsTheListInItsColours) {
  for (const char* key : {"Y", "\r", "x"}) {
    tp.link.sent.clear();
    Show(TopTenAsk::kAskFirst, std::string(key) + "\r");  // the answer, then ENTER at the end
    CallerTerminal& screen = CallerScreen();
    EXPECT_EQ(screen.Row(1), std::string(28, ' ') + "KNOWLOFT  Top Ten Scores") << key;
    EXPECT_EQ(screen.Row(2), std::string(22, ' ') + "Last updated on 03-15-1994 at 14:30");
    EXPECT_EQ(screen.Row(3), std::string(79, '='));
    // Place n stands on row n + 3, below three heading rows, so place 10 is on row 13.
    EXPECT_EQ(screen.Text(4, 11, 12), " 1. John Doe");
    EXPECT_EQ(screen.Text(4, 57, 10), "       125");
    EXPECT_EQ(screen.Text(5, 11, 24), " 2. Bob @red@ *^X^ %~Y~ ");  // markup shown as typed
    EXPECT_EQ(screen.Text(13, 10, 12), " 10. NO NAME");
    EXPECT_EQ(screen.Row(14), std::string(79, '='));
    const std::pair<int, int> colours[] = {{1, 15}, {2, 10},  {3, 14}, {4, 12},
                                           {5, 11}, {13, 11}, {14, 14}};
    for (const auto& [row, colour] : colours) EXPECT_EQ(screen.Foreground(row, 30), colour) << row;
    // Column 27 is the X of Bob's name, which must have the same colour as the rest of the row.
    EXPECT_EQ(screen.Foreground(5, 27), 11);  // "*^X^" would be red as markup
    EXPECT_EQ(screen.Row(11).find("Would you like"), std::string::npos);
  }
}

TEST_F(ShowTopTenTest, WithoutAskingTheListComesAtOnce) {
  Show(TopTenAsk::kShow, "\r");
  EXPECT_TRUE(ListShown());
  EXPECT_EQ(tp.link.sent.find("Would you like"), std::string::npos);
}

TEST_F(ShowTopTenTest, TooShortScoreFileIsRemovedAndReported) {
  // Nine bytes is one too few for a score file. The bulletin made by the fixture is still there,
  // but the list must not be shown from it.
  dir.Put("KNLFT1.BUL", "123456789");
  Show(TopTenAsk::kShow, "\r");
  EXPECT_FALSE(dir.Has("KNLFT1.BUL"));
  CallerTerminal& screen = CallerScreen();
  EXPECT_EQ(screen.Row(3), std::string(20, ' ') + "Sorry, couldn't find the Top Ten List!");
  EXPECT_EQ(screen.Foreground(3, 21), 12);
  EXPECT_NE(tp.link.sent.find('\a'), std::string::npos);
  EXPECT_FALSE(ListShown());
}

TEST_F(ShowTopTenTest, ControlBytesOfAHandEditedBulletinReachTheCallerAsBlanks) {
  std::string bulletin;
  // Fourteen lines make a full bulletin. The escape byte in each would start a cursor movement;
  // replaced by a blank, it leaves "[99C!" as plain text.
  for (int line = 1; line <= 14; ++line)
    bulletin += "line " + std::to_string(line) + "\x1b[99C!\r\n";
  dir.Put("KNLFT1.BLT", bulletin);
  Show(TopTenAsk::kShow, "\r");
  EXPECT_EQ(CallerScreen().Row(1), "line 1 [99C!");
  EXPECT_EQ(tp.link.sent.find("\x1b[99C"), std::string::npos);
}

TEST_F(ShowTopTenTest, MissingOrShortBulletinIsARunTimeFailure) {
  const std::pair<std::string, int> cases[] = {{"", kFileNotFound}, {"13 lines", kInputPastEnd}};
  for (const auto& [content, code] : cases) {
    // The fixture has already made a bulletin, so it must go before the missing-file case. An
    // empty content writes none, and the other case writes 13 lines, one short of the 14 needed.
    std::remove("KNLFT1.BLT");
    if (!content.empty()) {
      std::string bulletin;
      for (int line = 1; line <= 13; ++line) bulletin += "line\r\n";
      dir.Put("KNLFT1.BLT", bulletin);
    }
    try {
      ShowTopTen(door, TopTenAsk::kShow);
      ADD_FAILURE() << "no failure for " << content;
    } catch (const RunTimeFailure& failure) {
      EXPECT_EQ(failure.code(), code);
    }
  }
}

}  // namespace
}  // namespace knowloft
