/*
 * Runs the build, export, check and shuffle commands on in-memory question files and compares
 * their exit codes, output and messages. Build turns source text into fixed-length records, and
 * export turns records back into source, so several cases send one through the other and compare
 * bytes. Findings name a source line or a record number, so the expected texts depend on the exact
 * length of the blocks and the order of the records built here. Errors refuse a file, while
 * warnings are only passed on.
 */
#include "questions/question_commands.h"

#include <gtest/gtest.h>

#include "questions/question_check.h"
#include "support/question_fixture.h"

namespace knowloft {
namespace {

using testing::EndMarker;
using testing::QuestionFileBytes;
using testing::QuestionRange;

// One question in source form: seven lines with the closing blank line, eight when a number is
// given. Expected line numbers below are counted from these lengths, so a line added here moves
// them all.
std::string Block(const std::string& question, const std::string& number = "") {
  return (number.empty() ? "" : "Number: " + number + "\n") + "Q: " + question +
         "\nA: a\nB: b\nC: c\nD: d\nRight: B\n\n";
}

TEST(QuestionCommandsTest, BuildLaysOutTheQuestionsAndOneEndMarker) {
  ToolResult built = BuildQuestionFile(Block("First?") + Block("Second?"), "S.txt");
  ASSERT_EQ(built.exit_code, kToolSucceeded) << built.messages;
  EXPECT_EQ(built.messages, "");
  // Two questions and the end marker make three records.
  ASSERT_EQ(built.output.size(), 3u * kQuestionRecordLength);
  QuestionRecord second = ParseQuestionRecord(built.output.substr(kQuestionRecordLength));
  // The blocks carry no number, so the second takes 2 from its place, padded with blanks to three
  // characters.
  EXPECT_EQ(second.number, "2  ");
  EXPECT_EQ(second.text.substr(0, 8), "Second? ");
  EXPECT_EQ(second.right, "B");
  EXPECT_TRUE(IsEndMarker(ParseQuestionRecord(built.output.substr(2 * kQuestionRecordLength))));
}

TEST(QuestionCommandsTest, BuildNamesTheSourceLinesOfProblemsBetweenQuestions) {
  // Blocks start on lines 1, 8 and 16.
  ToolResult built =
      BuildQuestionFile(Block("One?") + Block("Two?", "3") + Block("one?", "3"), "S.txt");
  EXPECT_EQ(built.exit_code, kToolRefused);
  EXPECT_EQ(built.output, "");
  // The first block counts as question 1, so a jump to 3 leaves 2 missing. "one?" matches "One?"
  // although the case differs, but that is a warning, so the three findings make 2 errors.
  EXPECT_EQ(built.messages,
            "S.txt line 8: no question 2, so question 3 is never reached\n"
            "S.txt line 16: warning: same question text (as line 1)\n"
            "S.txt line 16: question 3 again: never asked (first at line 8)\n"
            "S.txt: not built: 2 errors\n");
}

TEST(QuestionCommandsTest, BuildRefusesABadSourceAndSaysWhere) {
  ToolResult built = BuildQuestionFile(Block("Fine?") + "Q: Broken?\nA: a\n", "S.txt");
  EXPECT_EQ(built.exit_code, kToolRefused);
  EXPECT_EQ(built.output, "");
  EXPECT_NE(built.messages.find("S.txt line 8: this question has no B: line\n"), std::string::npos)
      << built.messages;
  // The second block stops after its A line. Its missing B, C, D and Right lines count as one
  // error each, which makes four.
  EXPECT_NE(built.messages.find("S.txt: not built: 4 errors\n"), std::string::npos)
      << built.messages;
}

TEST(QuestionCommandsTest, BuildWithOnlyWarningsWritesTheFileAndPassesThemOn) {
  ToolResult built = BuildQuestionFile(Block("Same?") + Block("Same?"), "S.txt");
  EXPECT_EQ(built.exit_code, kToolSucceeded);
  EXPECT_EQ(built.output.size(), 3u * kQuestionRecordLength);
  EXPECT_EQ(built.messages, "S.txt line 8: warning: same question text (as line 1)\n");
}

TEST(QuestionCommandsTest, ExportedFileBuildsBackToTheSameBytes) {
  std::vector<QuestionRecord> records = QuestionRange(1, 4);
  // A lower-case letter has to come back as it was; turning it into a capital on the way would
  // break the byte comparison at the end.
  records[2].right = "d";
  records.push_back(EndMarker());
  const std::string file = QuestionFileBytes(records);

  ToolResult exported = ExportQuestionFile(file, "T.DAT");
  ASSERT_EQ(exported.exit_code, kToolSucceeded);
  EXPECT_EQ(exported.messages, "");
  ToolResult rebuilt = BuildQuestionFile(exported.output, "T.txt");
  ASSERT_EQ(rebuilt.exit_code, kToolSucceeded) << rebuilt.messages;
  EXPECT_EQ(rebuilt.output, file);
}

// Every letter and symbol of code page 437 (blank to tilde, and 128 to 255)
// goes out as UTF-8 and comes back as the same byte.
TEST(QuestionCommandsTest, EveryCodePage437LetterAndSymbolSurvivesExportAndBuild) {
  std::string all;
  // The counter is an int because a char could not reach 256 and the loop would not end. Codes 33
  // to 255 are 223 values, and leaving out 127 makes 222.
  for (int code = 33; code < 256; ++code)
    if (code != 127) all += static_cast<char>(code);
  // The blank goes inside the first question's text. At the end of a field it could not be told
  // from the padding.
  all.insert(40, " ");
  ASSERT_EQ(all.size(), 223u);
  std::vector<QuestionRecord> records = QuestionRange(1, 2);
  records[0].text = all.substr(0, 79);
  // The 223 characters are shared out without a gap: 79 in the first text, four answers of 25 up
  // to 179, and the last 44 in the second text. That text ends with byte 255, a no-break space,
  // which must not be trimmed as if it were padding.
  for (int i = 0; i < 4; ++i) records[0].answers[i] = all.substr(79 + 25 * i, 25);
  records[1].text = all.substr(179);
  records.push_back(EndMarker());
  const std::string file = QuestionFileBytes(records);

  ToolResult exported = ExportQuestionFile(file, "T.DAT");
  ASSERT_EQ(exported.exit_code, kToolSucceeded);
  EXPECT_NE(exported.output.find("\u00c7\u00fc\u00e9"), std::string::npos)  // 128 to 130: Çüé
      << exported.output;
  EXPECT_NE(exported.output.find("\u2591\u2592\u2593"), std::string::npos);  // the shades
  ToolResult rebuilt = BuildQuestionFile(exported.output, "T.txt");
  ASSERT_EQ(rebuilt.exit_code, kToolSucceeded) << rebuilt.messages;
  EXPECT_EQ(rebuilt.output, file);
}

TEST(QuestionCommandsTest, BuildTakesAccentedLettersAndCountsThemAsOneCharacter) {
  // The last D answer is 24 letters and one accented letter: 25 characters, but 26 bytes in UTF-8.
  // Measured in bytes it would be too long for the 25-character field.
  const std::string source =
      "Q: In which Swiss city is FIFA based?\nA: Z\u00fcrich\nB: Gen\u00e8ve\nC: Bern\n"
      "D: Basel\nRight: A\n\nQ: Who is known as O Rei?\nA: Pel\u00e9\nB: Garrincha\n"
      "C: Zico\nD: " +
      std::string(24, 'e') + "\u00e9\nRight: A\n";
  ToolResult built = BuildQuestionFile(source, "S.txt");
  ASSERT_EQ(built.exit_code, kToolSucceeded) << built.messages;
  const QuestionRecord first = ParseQuestionRecord(built.output.substr(0, kQuestionRecordLength));
  // In code page 437 the accented letter is one byte, so the seventh character is already padding.
  EXPECT_EQ(first.answers[0].substr(0, 7), "Z\x81rich ");
  EXPECT_EQ(first.answers[1].substr(0, 7), "Gen\x8ave ");
  const QuestionRecord second =
      ParseQuestionRecord(built.output.substr(kQuestionRecordLength, kQuestionRecordLength));
  EXPECT_EQ(second.answers[0].substr(0, 5), "Pel\x82 ");
  EXPECT_EQ(second.answers[3], std::string(24, 'e') + "\x82");
}

TEST(QuestionCommandsTest, ExportKeepsQuestionsTheGameCannotReachAndSaysWhy) {
  std::vector<QuestionRecord> records = QuestionRange(1, 2);
  // The marker now lies between the two questions, so question 2 is record 3, behind the end. The
  // three loose bytes added below count as record 4.
  records.insert(records.begin() + 1, EndMarker());
  ToolResult exported = ExportQuestionFile(QuestionFileBytes(records) + "cut", "T.DAT");
  EXPECT_EQ(exported.exit_code, kToolSucceeded);
  EXPECT_NE(exported.output.find("Number: 2\nQ: Question 2?\n"), std::string::npos)
      << exported.output;
  EXPECT_EQ(exported.messages,
            "T.DAT record 3: 1 question comes after the end marker: never reached (end marker at "
            "record 2)\n"
            "T.DAT record 4: cut short: 3 of 184 bytes (the game ignores it)\n");
}

TEST(QuestionCommandsTest, CheckReportsFindingsAndASummary) {
  // There is no end marker yet, which is the one warning expected here; it is gone from the second
  // report, after the marker is appended.
  std::vector<QuestionRecord> records = QuestionRange(1, 3);
  ToolResult warned = CheckQuestionFileReport(QuestionFileBytes(records), "T.DAT");
  EXPECT_EQ(warned.exit_code, kToolSucceeded);
  EXPECT_NE(warned.output.find("T.DAT: 3 questions, 0 errors, 1 warning\n"), std::string::npos)
      << warned.output;

  records[1].right = "x";
  records.push_back(EndMarker());
  ToolResult refused = CheckQuestionFileReport(QuestionFileBytes(records), "T.DAT");
  EXPECT_EQ(refused.exit_code, kToolRefused);
  // A finding goes into the output here, not into the messages, because the report is what this
  // command produces.
  EXPECT_EQ(refused.output,
            "T.DAT record 2: right answer \"x\" is not A to D: every answer counts as wrong\n"
            "T.DAT: 3 questions, 1 error, 0 warnings\n");
}

TEST(QuestionCommandsTest, CheckOfSeveralFilesLooksAtThemTogether) {
  std::vector<QuestionRecord> records = QuestionRange(1, 3);
  // The other file asks this with KEYS in capitals and without the question mark, and it still has
  // to count as the same question.
  records[1].text = "How many keys does a piano have?";
  records.push_back(EndMarker());
  // By number the six film questions run together; in the source a music
  // question stands between them.
  auto film = [](const std::string& question, const std::string& number = "") {
    return "# topic: film\n" + Block(question, number);
  };
  const std::string source = film("Jaws?") + film("Alien?") + film("Heat?") + "# topic: music\n" +
                             Block("How many KEYS does a piano have", "7") + film("Psycho?", "4") +
                             film("Vertigo?", "5") + film("Rocky?", "6");
  ToolResult report =
      CheckQuestionFilesReport({{"A.DAT", QuestionFileBytes(records)}, {"B.txt", source}});
  EXPECT_EQ(report.exit_code, kToolSucceeded);
  EXPECT_EQ(report.output,
            "A.DAT: 3 questions, 0 errors, 0 warnings\n"
            "B.txt line 2: warning: a run of 6 questions on the topic \"film\"; keep runs to 5 at "
            "most (the run ends at line 53)\n"
            "B.txt line 26: warning: asks the same question (as A.DAT record 2)\n"
            "B.txt: 7 questions, 0 errors, 2 warnings\n"
            "all 2 files: 10 questions, 0 errors, 2 warnings\n");
}

TEST(QuestionCommandsTest, CheckOfSeveralFilesIsRefusedWhenAnyHasErrors) {
  // The cut block lacks A, B, C, D and Right, hence five errors, and it is not counted as a
  // question. The first file has no end marker, which gives the one warning in the total.
  ToolResult report = CheckQuestionFilesReport(
      {{"A.DAT", QuestionFileBytes(QuestionRange(1, 2))}, {"B.TXT", Block("Fine?") + "Q: Cut?\n"}});
  EXPECT_EQ(report.exit_code, kToolRefused);
  EXPECT_NE(report.output.find("B.TXT line 8: this question has no A: line\n"), std::string::npos)
      << report.output;
  EXPECT_NE(report.output.find("\nB.TXT: 1 question, 5 errors, 0 warnings\n"
                               "all 2 files: 3 questions, 5 errors, 1 warning\n"),
            std::string::npos)
      << report.output;
}

TEST(QuestionCommandsTest, ShuffleRefusesWhileCallersHoldPlacesOrTheFileHasErrors) {
  std::vector<QuestionRecord> records = QuestionRange(1, 4);
  records.push_back(EndMarker());
  const std::string sound = QuestionFileBytes(records);
  // The numbers are now 1, 2, 9 and 4. Question 3 is missing, so 4 and 9 are out of reach, and the
  // finding names record 4, which holds the lower of the two. The sound bytes were taken before
  // this change.
  records[2].number = "9";
  const std::string gap = QuestionFileBytes(records);
  // Designated initializers must follow the order in which the request declares its members, so
  // player_records stands before force. Members left out keep their defaults.
  const struct {
    const char* name;
    std::string bytes;
    ShuffleRequest request;
    std::string messages;
  } cases[] = {
      {"places held",
       sound,
       {.seed = 1, .player_records = 3},
       "T.DAT: not shuffled: PLAYERS.DAT holds 3 player records, whose places a new order would "
       "move to other questions; shuffle right after the monthly clear, or add --force\n"},
      {"errors, even when forced",
       gap,
       {.seed = 1, .force = true},
       "T.DAT record 4: no question 3, so the 2 questions numbered 4 to 9 are never reached\n"
       "T.DAT: not shuffled: 1 error\n"},
  };
  for (const auto& c : cases) {
    ToolResult result = ShuffleQuestionFile(c.bytes, "T.DAT", c.request);
    EXPECT_EQ(result.exit_code, kToolRefused) << c.name;
    EXPECT_EQ(result.output, "") << c.name;
    EXPECT_EQ(result.messages, c.messages) << c.name;
  }
  // With no player records a shuffle needs no force; with some it does. Force lifts only that
  // objection, not the one against errors.
  for (const ShuffleRequest& allowed :
       {ShuffleRequest{.seed = 1}, ShuffleRequest{.seed = 1, .player_records = 3, .force = true}})
    EXPECT_EQ(ShuffleQuestionFile(sound, "T.DAT", allowed).exit_code, kToolSucceeded);
}

TEST(QuestionCommandsTest, ShuffleGivesASoundFileWithTheEndMarkersKeptLast) {
  std::vector<QuestionRecord> records = QuestionRange(1, 12);
  QuestionRecord marker = EndMarker();
  // Leftover text must not turn the marker into a question: the message below still counts 12.
  marker.text = "left here by another editor";
  records.push_back(marker);
  records.push_back(EndMarker());
  const std::string file = QuestionFileBytes(records);
  const size_t markers = 2 * kQuestionRecordLength;

  ToolResult shuffled = ShuffleQuestionFile(file, "T.DAT", {.seed = 9});
  ASSERT_EQ(shuffled.exit_code, kToolSucceeded) << shuffled.messages;
  EXPECT_EQ(shuffled.messages, "T.DAT: 12 questions shuffled with seed 9\n");
  ASSERT_EQ(shuffled.output.size(), file.size());
  // This holds only as long as seed 9 does not happen to give the original order.
  EXPECT_NE(shuffled.output, file);
  // The last two records must match byte for byte, leftover text included, so the markers are
  // neither moved nor rewritten.
  EXPECT_EQ(shuffled.output.substr(file.size() - markers), file.substr(file.size() - markers));
  EXPECT_TRUE(CheckQuestionFile(shuffled.output).empty());
  EXPECT_EQ(ShuffleQuestionFile(file, "T.DAT", {.seed = 9}).output, shuffled.output);
}

}  // namespace
}  // namespace knowloft
