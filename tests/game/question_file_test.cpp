#include "game/question_file.h"

#include <gtest/gtest.h>

#include "game/question_screen.h"
#include "platform/failure.h"
#include "platform/text.h"
#include "support/door_fixture.h"
#include "support/question_fixture.h"

namespace knowloft {
namespace {

using namespace testing;

class QuestionFileTest : public DoorTest {
 protected:
  QuestionFileTest() { game.QuestionFile = "SPORTS.DAT"; }
  // The question number after `current`, or 0 when the category ends.
  int After(const std::string& current) {
    // NextQuestion starts from CurrentNumber and moves it on, so on success it must agree with the
    // number in the loaded record.
    game.CurrentNumber = current;
    if (NextQuestion(door, game) == NextResult::kCategoryFinished) return 0;
    EXPECT_EQ(Trim(game.Question.number), game.CurrentNumber);
    return std::stoi(game.CurrentNumber);
  }
  GameState game;
};

TEST_F(QuestionFileTest, QuestionsComeInNumberOrderWhereverTheyStand) {
  auto records = QuestionRange(1, 6);
  std::swap(records[2], records[6 - 1]);  // 6 stored where 3 was
  // The bytes after the last whole record must not be taken for a question.
  dir.Put("SPORTS.DAT", QuestionFileBytes(records) + "partial record");
  EXPECT_EQ(After("2"), 3);
  EXPECT_EQ(After("5"), 6);
  EXPECT_EQ(After("6"), 1);  // no end marker: round again
  EXPECT_EQ(After(""), 1);
}

// A question file removed during the call is an error, never an empty file
// made in its place (the caller would have "answered every question").
TEST_F(QuestionFileTest, AMissingFileFailsWithItsNameAndIsNotMade) {
  game.CurrentNumber = "1";
  try {
    NextQuestion(door, game);
    ADD_FAILURE() << "no failure";
  } catch (const RunTimeFailure& failure) {
    EXPECT_EQ(failure.code(), kFileNotFound);
    EXPECT_NE(std::string(failure.what()).find(dir.path() + "/SPORTS.DAT"), std::string::npos)
        << failure.what();
  }
  EXPECT_FALSE(dir.Has("SPORTS.DAT"));
}

TEST_F(QuestionFileTest, EndMarkerOrNothingToAskFinishesTheCategory) {
  auto records = QuestionRange(1, 3);
  records.push_back(EndMarker());
  dir.Put("SPORTS.DAT", QuestionFileBytes(records));
  EXPECT_EQ(After("2"), 3);
  // With questions 1 to 3 alone the search would start again at 1; the marker after them ends the
  // category instead.
  EXPECT_EQ(After("3"), 0);

  dir.Put("SPORTS.DAT", "");
  EXPECT_EQ(After("1"), 0);
  dir.Put("SPORTS.DAT", QuestionFileBytes({NumberedQuestion(5), NumberedQuestion(7)}));
  EXPECT_EQ(After("5"), 0);  // a gap and no question 1: nothing reachable
}

TEST_F(QuestionFileTest, FindQuestionKeepsThePreviousQuestionWhenNothingMatches) {
  dir.Put("SPORTS.DAT", QuestionFileBytes(QuestionRange(1, 2)));
  // Padded as a player record stores it, the number must still match.
  game.CurrentNumber = "2  ";
  EXPECT_TRUE(FindQuestion(door, game));
  game.CurrentNumber = "9";
  EXPECT_FALSE(FindQuestion(door, game));
  EXPECT_EQ(Trim(game.Question.text), "Question 2?");
}

TEST_F(QuestionFileTest, RightLetterIsCompared) {
  ConnectCaller();
  // An empty score counts as 0, so one right answer makes it "5"; wrong answers take nothing off.
  game.Score = "";
  // The lower-case letter in the file must match the caller's "C".
  game.Question = NumberedQuestion(3, 'c');
  CheckAnswer(door, game, "C");
  EXPECT_EQ(game.Score, "5");
  CheckAnswer(door, game, "A");
  EXPECT_EQ(game.Score, "5");
  EXPECT_NE(tp.link.sent.find("WRONG"), std::string::npos);
  EXPECT_NE(tp.link.sent.find('\a'), std::string::npos);
  game.Question.right = "X";  // a damaged letter: every answer is wrong
  for (const char* letter : {"A", "B", "C", "D"}) CheckAnswer(door, game, letter);
  EXPECT_EQ(game.Score, "5");
  testing::CallerTerminal& caller = CallerScreen();
  EXPECT_EQ(caller.Text(19, 51, 5), "WRONG");
  EXPECT_TRUE(caller.Blink(19, 51));
  EXPECT_EQ(caller.Foreground(19, 51), 14);
}

}  // namespace
}  // namespace knowloft
