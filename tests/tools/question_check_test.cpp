/*
 * Damages a sound question file in one way at a time and compares the full list of findings. The
 * starting point is questions 1 to 5 and an end marker; a lambda edits the records before they
 * become bytes, while the cut file is made by trimming the bytes. Described() gives the findings
 * as text under the fixed name T.DAT, and HasErrors() is checked separately because warnings alone
 * do not make a file bad.
 */
#include "questions/question_check.h"

#include <gtest/gtest.h>

#include "support/question_fixture.h"

namespace knowloft {
namespace {

using testing::EndMarker;
using testing::NumberedQuestion;
using testing::QuestionFileBytes;
using testing::QuestionRange;

std::vector<std::string> Described(std::string_view bytes) {
  std::vector<std::string> out;
  for (const auto& finding : CheckQuestionFile(bytes))
    out.push_back(DescribeFinding(finding, "T.DAT"));
  return out;
}

// Questions 1..5 then an end marker, with one record changed by `damage`.
template <typename Damage>
std::string FiveQuestionsWith(Damage damage) {
  std::vector<QuestionRecord> records = QuestionRange(1, 5);
  records.push_back(EndMarker());
  damage(records);
  return QuestionFileBytes(records);
}

TEST(QuestionCheckTest, ASoundFileHasNoFindings) {
  // Neither the order of the records nor the case of the right letter matters: 3, 1, 2 with a
  // small d is still sound.
  std::vector<QuestionRecord> records = {NumberedQuestion(3), NumberedQuestion(1, 'd'),
                                         NumberedQuestion(2, 'C')};
  // Both texts lie exactly on the limit. Drawn from column 2, 79 characters just fit; the second
  // text fills all 80 places, but its leading space is not counted.
  records[0].text = std::string(kQuestionTextWidth - 1, 'x');        // ends in column 80
  records[1].text = " " + std::string(kQuestionTextWidth - 1, 'y');  // shown trimmed
  records.push_back(EndMarker());
  EXPECT_TRUE(Described(QuestionFileBytes(records)).empty());
}

TEST(QuestionCheckTest, DamageIsReportedWithTheRecordAndTheProblem) {
  const std::string sound = FiveQuestionsWith([](auto&) {});
  // Records are counted from 1 by their place in the file, not by question number. In "gap",
  // removing index 2 leaves questions 1, 2, 4, 5, and the finding names record 3, where question 4
  // now stands. In "cut file", 10 bytes are missing from the sixth record, so 174 of 184 remain
  // and it no longer serves as the end marker.
  const struct {
    const char* name;
    std::string bytes;
    // Order counts as well as wording, since whole lists are compared. One change can bring two
    // findings: renumbering question 4 as 2 makes a duplicate and also leaves 4 missing.
    std::vector<std::string> expected;
    // False for the rows whose findings are all warnings.
    bool error;
  } cases[] = {
      {"cut file",
       sound.substr(0, sound.size() - 10),
       {"T.DAT: warning: no end marker (a record with a blank number): after the last question "
        "the category starts again at 1 and callers never see it finished",
        "T.DAT record 6: cut short: 174 of 184 bytes (the game ignores it)"},
       true},
      {"gap",
       FiveQuestionsWith([](auto& r) { r.erase(r.begin() + 2); }),
       {"T.DAT record 3: no question 3, so the 2 questions numbered 4 to 5 are never reached"},
       true},
      {"no question 1",
       FiveQuestionsWith([](auto& r) { r[0] = NumberedQuestion(9); }),
       {"T.DAT record 2: no question 1, so the 5 questions numbered 2 to 9 are never reached"},
       true},
      {"duplicate number",
       FiveQuestionsWith([](auto& r) { r[3].number = "2"; }),
       {"T.DAT record 4: question 2 again: never asked (first at record 2)",
        "T.DAT record 5: no question 4, so question 5 is never reached"},
       true},
      {"bad letter",
       FiveQuestionsWith([](auto& r) { r[1].right = "E"; }),
       {"T.DAT record 2: right answer \"E\" is not A to D: every answer counts as wrong"},
       true},
      {"no letter",
       FiveQuestionsWith([](auto& r) { r[4].right = " "; }),
       {"T.DAT record 5: no right answer letter: every answer counts as wrong"},
       true},
      {"right answer empty",
       FiveQuestionsWith([](auto& r) {
         // A small c selects answers[2], emptied next, so the same blank is reported twice: as a
         // warning for an empty answer and as an error because it is the right one.
         r[0].right = "c";
         r[0].answers[2] = "";
       }),
       {"T.DAT record 1: warning: answer C is empty",
        "T.DAT record 1: the right answer, C, is empty"},
       true},
      {"no end marker",
       FiveQuestionsWith([](auto& r) { r.pop_back(); }),
       {"T.DAT: warning: no end marker (a record with a blank number): after the last question "
        "the category starts again at 1 and callers never see it finished"},
       false},
      {"questions after the end marker",
       FiveQuestionsWith([](auto& r) { r.insert(r.begin() + 3, EndMarker()); }),
       {"T.DAT record 5: 2 questions come after the end marker: never reached (end marker at "
        "record 4)"},
       true},
      {"non-numeric number",
       FiveQuestionsWith([](auto& r) { r[1].number = "2a"; }),
       {"T.DAT record 2: number \"2a\" is not a question number (1 to 999): never asked",
        "T.DAT record 3: no question 2, so the 3 questions numbered 3 to 5 are never reached"},
       true},
      {"leading zero",
       FiveQuestionsWith([](auto& r) { r[4].number = "05"; }),
       {"T.DAT record 5: number \"05\" never matches: the game compares numbers as text, so "
        "write \"5\""},
       true},
      {"text in column 80",
       FiveQuestionsWith([](auto& r) { r[2].text = std::string(kQuestionTextWidth, 'x'); }),
       {"T.DAT record 3: question text is 80 characters: drawn from column 2 it runs past column "
        "80 and wraps onto the next row (at most 79 fit)"},
       true},
      {"empty question",
       FiveQuestionsWith([](auto& r) { r[2].text = ""; }),
       {"T.DAT record 3: question text is empty"},
       true},
      {"same question twice",
       FiveQuestionsWith([](auto& r) { r[4].text = " question 2? "; }),
       {"T.DAT record 5: warning: same question text (as record 2)"},
       false},
      {"zero-filled field",
       FiveQuestionsWith([](auto& r) { r[1].answers[3] = std::string(3, '\0'); }),
       {"T.DAT record 2: warning: holds control character 0x00"},
       false},
      {"empty file", "", {"T.DAT: the file is empty"}, true},
      {"only an end marker",
       QuestionFileBytes({EndMarker()}),
       {"T.DAT: the file holds no questions"},
       true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Described(c.bytes), c.expected) << c.name;
    EXPECT_EQ(HasErrors(CheckQuestionFile(c.bytes)), c.error) << c.name;
  }
}

TEST(QuestionCheckTest, NumbersFollowTheGamesReading) {
  EXPECT_EQ(QuestionNumberValue("7"), 7);
  // Leading zeros are accepted here and give the plain value, which is how the check can suggest
  // "5" for "05" even though the game, comparing text, never matches it.
  EXPECT_EQ(QuestionNumberValue("007"), 7);
  EXPECT_EQ(QuestionNumberValue("999"), 999);
  // A trailing space is refused too, so padding has to be removed before the call.
  for (const char* bad : {"", "0", "000", "1000", "-1", "+1", "1 ", "x"})
    EXPECT_FALSE(QuestionNumberValue(bad)) << bad;
  EXPECT_TRUE(IsRightLetter("a"));
  EXPECT_TRUE(IsRightLetter("D"));
  for (const char* bad : {"", "E", "AB", " "}) EXPECT_FALSE(IsRightLetter(bad)) << bad;
}

}  // namespace
}  // namespace knowloft
