/*
 * Checks that question sources turn into numbered records and back, and that bad sources give
 * messages naming the line. Text goes through ParseQuestionText into a QuestionSource, which holds
 * the questions, the errors and a pack's header side by side. The records go back out through
 * FormatQuestionText or, to compare bytes, FormatQuestionRecord. The tests share no state that
 * changes, so their order does not matter. The expected line and column numbers follow from the
 * source literals, so a line added to a literal shifts the numbers after it.
 */
#include "questions/question_text.h"

#include <gtest/gtest.h>

#include "support/question_fixture.h"

namespace knowloft {
namespace {

using testing::NumberedQuestion;

// Drops what the parser keeps beside a record, such as its line and topic, because
// FormatQuestionText is given bare records.
std::vector<QuestionRecord> Records(const QuestionSource& source) {
  std::vector<QuestionRecord> out;
  for (const auto& q : source.questions) out.push_back(q.record);
  return out;
}

// Records are compared by their formatted bytes, not field by field: one side may hold
// blank-padded fields where the other holds trimmed ones, and formatting brings both to the same
// width.
std::string Bytes(const QuestionRecord& record) { return FormatQuestionRecord(record); }

// Serves as both input and expected output, so it must stay in the exact form the writer produces:
// an empty answer is "B:" with no blank after it, and a lower-case right letter stays lower-case.
const char kTwoQuestions[] =
    "Number: 1\n"
    "Q: In which city were the 1992 Summer Olympics held?\n"
    "A: Barcelona\n"
    "B: Seoul\n"
    "C: Atlanta\n"
    "D: Los Angeles\n"
    "Right: A\n"
    "\n"
    "Number: 7\n"
    "Q: Which answer is empty?\n"
    "A: This one is not\n"
    "B:\n"
    "C: Nor this\n"
    "D: Nor this one either now\n"
    "Right: c\n";

TEST(QuestionTextTest, ExportedTextParsesAndWritesBackTheSame) {
  QuestionSource source = ParseQuestionText(kTwoQuestions, "T.txt");
  ASSERT_TRUE(source.errors.empty()) << source.errors[0];
  ASSERT_EQ(source.questions.size(), 2u);
  EXPECT_EQ(source.questions[1].line, 9);
  EXPECT_EQ(source.questions[1].record.answers[3], "Nor this one either now");
  EXPECT_EQ(FormatQuestionText(Records(source)), kTwoQuestions);
}

TEST(QuestionTextTest, RecordsReadFromAFileSurviveTheTextForm) {
  // As read from a file: every field blank-padded to its width.
  std::vector<QuestionRecord> read;
  // Numbers of one, two and three digits with gaps between them: the numbers written in the text
  // must win over counting on.
  for (int n : {3, 12, 999})
    read.push_back(ParseQuestionRecord(FormatQuestionRecord(NumberedQuestion(n, 'B'))));
  // Fields filled to the limit have no padding left, so a value of exactly the greatest length
  // must still be accepted.
  read[1].text = std::string(kMaxQuestionTextLength, 'x');
  read[2].answers[2] = std::string(kAnswerWidth, 'y');
  // Only the first colon of a line ends the key, a # inside a value starts no comment, and double
  // blanks within a value are kept.
  read[0].text = "What: this or that?  Costs $5 #1";

  QuestionSource back = ParseQuestionText(FormatQuestionText(read), "T.txt");
  ASSERT_TRUE(back.errors.empty()) << back.errors[0];
  ASSERT_EQ(back.questions.size(), read.size());
  for (size_t i = 0; i < read.size(); ++i)
    EXPECT_EQ(Bytes(back.questions[i].record), Bytes(read[i])) << "question " << i;
}

TEST(QuestionTextTest, HandWrittenSourceIsNumberedOnFromTheLastNumber) {
  const char source_text[] =
      "# Sports, first draft\r\n"
      "q:   First?  \r\n"
      "a: 1\r\nb: 2\r\nc: 3\r\nd: 4\r\nRIGHT: d\r\n"
      "\r\n\r\n  \r\n"
      "Q: Second?\nA: 1\nB: 2\n# a comment inside the block\nC: 3\nD: 4\nRight: A\n"
      "\n"
      "Number: 10\nQ: Tenth?\nA: 1\nB: 2\nC: 3\nD: 4\nRight: B\n"
      "\n"
      "Q: Eleventh: the one after ten?\nA: 1\nB: 2\nC: 3\nD: 4\nRight: C";
  QuestionSource source = ParseQuestionText(source_text, "S.txt");
  ASSERT_TRUE(source.errors.empty()) << source.errors[0];
  ASSERT_EQ(source.questions.size(), 4u);
  // A question without a Number line takes the number before it plus one: 1, 2, then the written
  // 10, then 11.
  const char* const numbers[] = {"1", "2", "10", "11"};
  const int lines[] = {2, 11, 19, 27};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(source.questions[i].record.number, numbers[i]);
    EXPECT_EQ(source.questions[i].line, lines[i]);
  }
  EXPECT_EQ(source.questions[0].record.text, "First?");
  // Keys match in any letter case, but the value is kept as typed.
  EXPECT_EQ(source.questions[0].record.right, "d");
  EXPECT_EQ(source.questions[3].record.text, "Eleventh: the one after ten?");
}

TEST(QuestionTextTest, ATopicLineNamesTheTopicOfTheQuestionAfterIt) {
  const char source_text[] =
      "# Knowloft trivia questions: Sports\n"
      "# topic: Football\n"
      "Q: First?\nA: 1\nB: 2\nC: 3\nD: 4\nRight: A\n"
      "\n"
      "# a note, not a topic\n"
      "Q: Second?\nA: 1\nB: 2\nC: 3\nD: 4\nRight: A\n"
      "\n"
      "# topic: chess\n"
      "  #  TOPIC :  golf  \n"
      "Q: Third?\nA: 1\nB: 2\n#topic:tennis\nC: 3\nD: 4\nRight: A\n"
      "\n"
      "Q: Fourth?\nA: 1\nB: 2\nC: 3\nD: 4\nRight: A\n";
  QuestionSource source = ParseQuestionText(source_text, "S.txt");
  ASSERT_TRUE(source.errors.empty()) << source.errors[0];
  std::vector<std::string> topics;
  for (const auto& q : source.questions) topics.push_back(q.topic);
  // The last topic line before a question names it; one inside a block
  // names the next question.
  EXPECT_EQ(topics, (std::vector<std::string>{"Football", "", "golf", "tennis"}));
}

// A good question of seven lines starting at line 3, after a comment and a
// blank line; each case changes one line of it.
std::string SourceWith(const std::string& replace, const std::string& with) {
  std::string text =
      "# fixture\n\nQ: Good question?\nA: one\nB: two\nC: three\nD: four\nRight: A\n";
  // The text to replace must occur in the fixture: otherwise find gives npos and replace throws
  // std::out_of_range. Only the first occurrence changes, and an empty `replace` returns the good
  // source as it is.
  if (!replace.empty()) text.replace(text.find(replace), replace.size(), with);
  return text;
}

TEST(QuestionTextTest, BadSourcesAreRefusedWithTheLine) {
  // The limits count the value without its key: 80 is one past the 79 a question may have, and 27
  // is two past the 25 of an answer.
  const std::string long_question = "Q: " + std::string(80, 'q') + "\n";
  const std::string long_answer = "B: " + std::string(27, 'b') + "\n";
  const struct {
    const char* name;
    std::string source;
    std::string error;
  } cases[] = {
      {"long question", SourceWith("Q: Good question?\n", long_question),
       "T.txt line 3: question is 80 characters, at most 79"},
      {"long answer", SourceWith("B: two\n", long_answer),
       "T.txt line 5: answer B is 27 characters, at most 25"},
      {"bad letter", SourceWith("Right: A", "Right: E"),
       "T.txt line 8: Right must be A, B, C or D, not \"E\""},
      {"two letters", SourceWith("Right: A", "Right: AB"),
       "T.txt line 8: Right must be A, B, C or D, not \"AB\""},
      {"missing answer", SourceWith("C: three\n", ""),
       "T.txt line 3: this question has no C: line"},
      {"missing right", SourceWith("Right: A\n", ""),
       "T.txt line 3: this question has no Right: line"},
      {"unknown key", SourceWith("D: four", "D: four\nHint: Spain"),
       "T.txt line 8: unknown key \"Hint\" (the keys are Number, Q, A, B, C, D and Right)"},
      {"no key", SourceWith("D: four", "D: four\nBarcelona"),
       "T.txt line 8: expected a \"Key: value\" line, found \"Barcelona\""},
      {"blocks run together", SourceWith("Right: A\n", "Right: A\nQ: Next?\n"),
       "T.txt line 9: second Q: line in this question (first on line 3); questions are "
       "separated by blank lines"},
      {"empty question", SourceWith("Q: Good question?", "Q:   "),
       "T.txt line 3: question text is empty"},
      {"number zero", SourceWith("Q: Good", "Number: 0\nQ: Good"),
       "T.txt line 3: Number must be 1 to 999, not \"0\""},
      {"number too long", SourceWith("Q: Good", "Number: 1000\nQ: Good"),
       "T.txt line 3: Number must be 1 to 999, not \"1000\""},
      {"number past 999",
       SourceWith("Q: Good", "Number: 999\nQ: Good") +
           "\nQ: Next?\nA: 1\nB: 2\nC: 3\nD: 4\nRight: A\n",
       "T.txt line 11: question number 1000 has more than three digits (at most 999 questions)"},
      {"a Latin-1 letter, not UTF-8", SourceWith("A: one", "A: caf\xe9"),
       "T.txt line 4: column 7: byte 0xE9 is not UTF-8 (save the file as UTF-8)"},
      {"a letter code page 437 does not hold", SourceWith("A: one", "A: Gda\u0144sk"),
       "T.txt line 4: column 7: \"\u0144\" (U+0144) is not in code page 437, the character set the "
       "game shows"},
      {"a tab", SourceWith("A: one", "A:\tone"),
       "T.txt line 4: column 3: control character U+0009 (a tab, say) cannot be shown"},
      {"a picture that stands for a control code", SourceWith("A: one", "A: \u263a"),
       "T.txt line 4: column 4: \"\u263a\" (U+263A) stands for control code 0x01"},
  };
  // The unchanged fixture must parse, or an error in a case below could not be put down to its one
  // change.
  ASSERT_TRUE(ParseQuestionText(SourceWith("", ""), "T.txt").errors.empty());
  for (const auto& c : cases) {
    QuestionSource source = ParseQuestionText(c.source, "T.txt");
    // Exactly one error: a fault must not set off further messages about the same question. The
    // assertion also guards errors[0] below.
    ASSERT_EQ(source.errors.size(), 1u) << c.name;
    // Only the start of the message is compared, so a case may leave off its end.
    EXPECT_EQ(source.errors[0].substr(0, c.error.size()), c.error) << c.name;
  }
}

TEST(QuestionTextTest, EveryFaultIsReportedInLineOrder) {
  QuestionSource source = ParseQuestionText(
      "Q: One?\nA: 1\nB: 2\nC: 3\nD: 4\nRight: X\n\nQ: Two?\nA: " + std::string(26, 'a') +
          "\nB: 2\nC: 3\nRight: A\n\nQ: Three?\nA: 1\nB: 2\nC: 3\nD: 4\nRight: A\n",
      "T.txt");
  ASSERT_EQ(source.errors.size(), 3u);
  EXPECT_NE(source.errors[0].find("line 6:"), std::string::npos) << source.errors[0];
  EXPECT_EQ(source.errors[1], "T.txt line 8: this question has no D: line");
  EXPECT_NE(source.errors[2].find("line 9:"), std::string::npos) << source.errors[2];
  // The good question keeps its number although the ones before it failed.
  ASSERT_EQ(source.questions.size(), 1u);
  EXPECT_EQ(source.questions[0].record.number, "3");
}

TEST(QuestionTextTest, APacksHeaderIsReadAndKeptOutOfTheQuestions) {
  QuestionSource source = ParseQuestionText(
      "# comments may come first\n"
      "Title: Swiss towns\nauthor: Jane Doe\nLicense: CC BY 4.0\nLanguage: de\n"
      "Category: GEOGRAPY\n\n" +
          std::string(kTwoQuestions),
      "P.txt");
  ASSERT_TRUE(source.errors.empty()) << source.errors[0];
  EXPECT_EQ(source.header.line, 2);
  EXPECT_EQ(source.header.title, "Swiss towns");
  EXPECT_EQ(source.header.author, "Jane Doe");
  EXPECT_EQ(source.header.licence, "CC BY 4.0");
  EXPECT_EQ(source.header.language, "de");
  EXPECT_EQ(source.header.category, "GEOGRAPY");
  ASSERT_EQ(source.questions.size(), 2u);
  EXPECT_EQ(source.questions[0].line, 8);
  EXPECT_EQ(FormatQuestionText(Records(source)), kTwoQuestions);
  EXPECT_EQ(ParseQuestionText(kTwoQuestions, "T.txt").header.line, 0);
}

TEST(QuestionTextTest, HeaderLinesOutOfPlaceAreRefused) {
  const std::string question = "Q: Good?\nA: 1\nB: 2\nC: 3\nD: 4\nRight: A\n";
  const struct {
    const char* what;
    std::string source;
    std::string error;
  } cases[] = {
      {"in a question", "Q: Good?\nTitle: Mine\nA: 1\nB: 2\nC: 3\nD: 4\nRight: A\n",
       "T.txt line 2: Title: belongs in the pack's header, the first block of the file"},
      {"after the first question", question + "\nAuthor: Me\n",
       "T.txt line 8: Author: belongs in the pack's header, the first block of the file"},
      {"an unknown key in the header", "Title: Mine\nSource: a book\n\n" + question,
       "T.txt line 2: unknown header key \"Source\" (the header's keys are Title, Author, "
       "Licence, Language and Category; a blank line ends it)"},
      {"a question key in the header", "Title: Mine\n" + question,
       "T.txt line 2: unknown header key \"Q\""},
      {"twice", "Title: Mine\nTitle: Yours\n\n" + question,
       "T.txt line 2: second Title: line in the header"},
  };
  for (const auto& c : cases) {
    QuestionSource source = ParseQuestionText(c.source, "T.txt");
    // More errors may follow the first one here, so their number is left open and only the first
    // is compared.
    ASSERT_FALSE(source.errors.empty()) << c.what;
    EXPECT_EQ(source.errors[0].substr(0, c.error.size()), c.error) << c.what;
  }
}

}  // namespace
}  // namespace knowloft
