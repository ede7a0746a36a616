/*
 * Tests adding a question pack to one category file of a game directory, and the index that
 * records which packs were added. A pack is source text with a header that names the category.
 * Adding it yields the new bytes of that file, the messages and one index line. Nothing is stored
 * between calls, so a case that adds two packs must put the first result into the file list itself
 * before the second call. Refusals leave the output empty and say why in the messages.
 */
#include "questions/question_pack.h"

#include <gtest/gtest.h>

#include "game/game_state.h"
#include "platform/text.h"
#include "support/question_fixture.h"

namespace knowloft {
namespace {

using testing::EndMarker;
using testing::QuestionFileBytes;
using testing::QuestionRange;

const char kHeader[] =
    "# A pack\n"
    "Title: Swiss towns\nAuthor: Jane Doe\nLicence: CC BY 4.0\nLanguage: en\n"
    "Category: geography\n\n";

// A pack of `count` questions on `stem`.
std::string Pack(int count, const std::string& header = kHeader,
                 const std::string& stem = "Swiss town") {
  std::string text = header;
  for (int n = 1; n <= count; ++n) {
    const std::string id = stem + " " + std::to_string(n);
    // The number 500 is the same for every question on purpose: adding must ignore it and count on
    // from the file. The right letter goes round, B for question 1, C for 2, D for 3 and A for 4,
    // and n % 4 stays within the four letters.
    text += "Number: 500\nQ: Which is " + id + "?\nA: " + id + " a\nB: " + id + " b\nC: " + id +
            " c\nD: " + id + " d\nRight: " + "ABCD"[n % 4] + "\n\n";
  }
  return text;
}

// The five category files of a game directory, GEOGRAPY.DAT holding
// questions 1 to `geography` and an end marker (none when 0).
std::vector<QuestionInput> GameFiles(int geography) {
  std::vector<QuestionInput> files;
  for (const auto& category : kCategories)
    files.push_back({std::string("game/") + category.question_file,
                     QuestionFileBytes({testing::NumberedQuestion(1), EndMarker()})});
  std::vector<QuestionRecord> records = QuestionRange(1, geography);
  records.push_back(EndMarker());
  // GEOGRAPY.DAT is the fifth category, so index 4 replaces the one-question file made in the
  // loop.
  files[4].bytes = QuestionFileBytes(records);
  // An entry with neither name nor bytes stands for a file the directory does not have.
  if (geography == 0) files[4] = {};
  return files;
}

TEST(QuestionPackTest, AddingAppendsAfterTheQuestionsThereAndKeepsTheirBytes) {
  std::vector<QuestionInput> files = GameFiles(10);
  files[4].bytes += FormatQuestionRecord(EndMarker());  // a second end marker, as some files have
  PackResult added = AddQuestionPack(Pack(3), "swiss.txt", files, {.date = "12-31-2026"});
  ASSERT_EQ(added.result.exit_code, kToolSucceeded) << added.result.messages;
  EXPECT_EQ(added.category, 4u);
  const std::string& bytes = added.result.output;
  // Ten old questions, three new ones and one end marker make 14 records; the second marker is not
  // carried over.
  ASSERT_EQ(bytes.size(), 14u * kQuestionRecordLength);
  EXPECT_EQ(bytes.substr(0, 10 * kQuestionRecordLength),
            files[4].bytes.substr(0, 10 * kQuestionRecordLength));
  for (int n = 11; n <= 13; ++n) {
    // Question n lies at record n - 1 counted from zero, so question 11 starts after ten records.
    // It is the pack's question n - 10.
    const QuestionRecord record =
        ParseQuestionRecord(bytes.substr((n - 1) * kQuestionRecordLength, kQuestionRecordLength));
    EXPECT_EQ(record.number, PadRight(std::to_string(n), 3))
        << "the pack's Number lines are not used";
    EXPECT_EQ(Trim(record.text), "Which is Swiss town " + std::to_string(n - 10) + "?");
  }
  EXPECT_TRUE(IsEndMarker(ParseQuestionRecord(bytes.substr(13 * kQuestionRecordLength))));
  EXPECT_EQ(added.index_line,
            "GEOGRAPY | 11-13 | Swiss towns | Jane Doe | CC BY 4.0 | en | 12-31-2026");
  EXPECT_EQ(added.result.messages,
            "game/GEOGRAPY.DAT: 3 questions from swiss.txt, numbered 11 to 13; 13 questions in "
            "all\n");
}

TEST(QuestionPackTest, ReplacingWaitsForTheMonthlyClear) {
  const std::vector<QuestionInput> files = GameFiles(10);
  // Three callers hold places and force is not given, so the replacement is refused although the
  // pack itself is sound.
  PackResult refused =
      AddQuestionPack(Pack(2), "swiss.txt", files, {.replace = true, .player_records = 3});
  EXPECT_EQ(refused.result.exit_code, kToolRefused);
  EXPECT_EQ(refused.result.output, "");
  EXPECT_EQ(refused.result.messages,
            "swiss.txt: not added: PLAYERS.DAT holds 3 player records, whose places would name "
            "other questions; replace right after the monthly clear, or add --force\n");

  // Either condition is enough: no player records, or force while there are some.
  for (const PackRequest& request :
       {PackRequest{.replace = true},
        PackRequest{.replace = true, .force = true, .player_records = 3}}) {
    PackResult replaced = AddQuestionPack(Pack(2), "swiss.txt", files, request);
    ASSERT_EQ(replaced.result.exit_code, kToolSucceeded) << replaced.result.messages;
    // Two questions and the end marker: the ten old questions are gone, and numbering starts again
    // at 1.
    EXPECT_EQ(replaced.result.output.size(), 3u * kQuestionRecordLength);
    EXPECT_EQ(ParseQuestionRecord(replaced.result.output).text.substr(0, 21),
              "Which is Swiss town 1");
    EXPECT_EQ(replaced.index_line.substr(0, 16), "GEOGRAPY | 1-2 |");
  }
  // Appending never moves a place: callers may hold places meanwhile.
  EXPECT_EQ(AddQuestionPack(Pack(2), "swiss.txt", files, {.player_records = 3}).result.exit_code,
            kToolSucceeded);
}

TEST(QuestionPackTest, WhatCannotBeAddedIsRefusedAndSaysWhy) {
  std::vector<QuestionInput> broken = GameFiles(10);
  // Numbers 1 and 3 leave a gap at 2, the one error the refusal counts. The end marker is missing
  // too, but that does not add to the errors.
  broken[4].bytes = QuestionFileBytes({testing::NumberedQuestion(1), testing::NumberedQuestion(3)});
  // Language is left out as well, yet the refusal names only the licence, because a pack may go
  // without a language.
  const std::string header_without_licence =
      "Title: Swiss towns\nAuthor: Jane Doe\nCategory: GEOGRAPY\n\n";
  const struct {
    const char* what;
    std::string pack;
    std::vector<QuestionInput> files;
    std::string message;
  } cases[] = {
      {"no header", Pack(2, ""), GameFiles(10),
       "swiss.txt: not added: no header: a pack begins with a block of Title:, Author:, "
       "Licence:, Language: and Category: lines\n"},
      {"a header without licence", Pack(2, header_without_licence), GameFiles(10),
       "swiss.txt: not added: the header has no Licence\n"},
      {"a header without anything but its title", Pack(2, "Title: T\n\n"), GameFiles(10),
       "swiss.txt: not added: the header has no Author, Licence or Category\n"},
      {"an unknown category", Pack(2, "Title: T\nAuthor: A\nLicence: L\nCategory: Maths\n\n"),
       GameFiles(10),
       "swiss.txt: not added: Category \"Maths\" is none of SPORTS, ENTMNT, HISTORY, GENERAL and "
       "GEOGRAPY (or entertainment, geography)\n"},
      {"no questions", kHeader, GameFiles(10),
       "swiss.txt: not added: the pack holds no questions\n"},
      {"the category's file is missing", Pack(2), GameFiles(0),
       "swiss.txt: not added: the game directory has no GEOGRAPY.DAT\n"},
      {"the category's file has errors", Pack(2), broken,
       "swiss.txt: not added: game/GEOGRAPY.DAT has 1 error; mend it first (knowloft-questions "
       "check)\n"},
      {"past 999 questions", Pack(3), GameFiles(997),
       "swiss.txt: not added: game/GEOGRAPY.DAT holds 997 questions; the pack's 3 would make 1000, "
       "more than 999\n"},
      {"a pack with errors", Pack(1) + "Q: No answers?\n", GameFiles(10),
       "swiss.txt line 16: this question has no A: line\n"},
  };
  for (const auto& c : cases) {
    PackResult added = AddQuestionPack(c.pack, "swiss.txt", c.files, {});
    EXPECT_EQ(added.result.exit_code, kToolRefused) << c.what;
    EXPECT_EQ(added.result.output, "") << c.what;
    // Only the start is compared, since a pack with errors brings more messages after the first:
    // its last question lacks every answer.
    EXPECT_EQ(added.result.messages.substr(0, c.message.size()), c.message) << c.what;
  }
  // The limit itself is allowed: 997 and 2 make 999, while the 3 questions in the case above would
  // make 1000.
  EXPECT_EQ(AddQuestionPack(Pack(2), "swiss.txt", GameFiles(997), {}).result.exit_code,
            kToolSucceeded)
      << "999 questions fit";
}

TEST(QuestionPackTest, TheCrossFileCheckNamesWhatThePackBrings) {
  std::vector<QuestionInput> files = GameFiles(10);
  // SPORTS.DAT asks a question the pack asks too; HISTORY.DAT repeats
  // GEOGRAPY.DAT's own question 1, which is not the pack's business.
  std::vector<QuestionRecord> sports = QuestionRange(1, 2);
  // The pack's second question has the same text. Appended after ten questions it becomes record
  // 12, the place the warning names.
  sports[1].text = "Which is Swiss town 2?";
  sports.push_back(EndMarker());
  files[0].bytes = QuestionFileBytes(sports);
  PackResult added = AddQuestionPack(Pack(2), "swiss.txt", files, {});
  // A question repeated across files is only a warning, so the pack is added all the same.
  ASSERT_EQ(added.result.exit_code, kToolSucceeded);
  EXPECT_EQ(added.result.messages,
            "game/GEOGRAPY.DAT record 12: warning: asks the same question (as game/SPORTS.DAT "
            "record 2)\n"
            "game/GEOGRAPY.DAT: 2 questions from swiss.txt, numbered 11 to 12; 12 questions in "
            "all\n");
}

TEST(QuestionPackTest, TheIndexRemembersPacksAndListShowsThem) {
  const std::vector<QuestionInput> files = GameFiles(10);
  PackResult first = AddQuestionPack(Pack(3), "swiss.txt", files, {.date = "12-01-2026"});
  std::string index = IndexWithPack("", first, false);
  std::vector<QuestionInput> after = files;
  // The second pack must see the file with the first one in it. Without this step it would be
  // numbered 11 to 12 instead of 14 to 15.
  after[4].bytes = first.result.output;
  PackResult second = AddQuestionPack(
      Pack(2, "Title: Lakes | rivers\nAuthor: Ann\nLicence: CC0\nCategory: GEOGRAPY.DAT\n\n",
           "Lake"),
      "lakes.txt", after, {.date = "12-31-2026"});
  ASSERT_EQ(second.result.exit_code, kToolSucceeded) << second.result.messages;
  index = IndexWithPack(index, second, false);
  // The index separates its fields with bars, so the bar in the second title is written as a
  // slash; kept as it was, it would split the title into two fields. The missing language stays as
  // an empty field, so the date keeps its place.
  EXPECT_EQ(index,
            "GEOGRAPY | 11-13 | Swiss towns | Jane Doe | CC BY 4.0 | en | 12-01-2026\n"
            "GEOGRAPY | 14-15 | Lakes / rivers | Ann | CC0 |  | 12-31-2026\n");

  after[4].bytes = second.result.output;
  // Emptying HISTORY.DAT shows that the list reports a missing file and goes on with the others.
  after[2] = {};
  // The 15 questions are the ten there at first and the packs' 3 and 2. For a pack without a
  // language only the licence stands in the brackets.
  EXPECT_EQ(ListGameDirectory(after, index).output,
            "SPORTS.DAT: 1 question\n"
            "ENTMNT.DAT: 1 question\n"
            "HISTORY.DAT: missing\n"
            "GENERAL.DAT: 1 question\n"
            "GEOGRAPY.DAT: 15 questions, 5 of them from 2 packs\n"
            "Packs added:\n"
            "  GEOGRAPY 11-13: \"Swiss towns\" by Jane Doe (CC BY 4.0, en), added 12-01-2026\n"
            "  GEOGRAPY 14-15: \"Lakes / rivers\" by Ann (CC0), added 12-31-2026\n");

  // An index a sysop's DOS editor saved, with blank lines: read as the same packs.
  std::string edited;
  for (const char* line :
       {"GEOGRAPY | 11-13 | Swiss towns | Jane Doe | CC BY 4.0 | en | 12-01-2026", "", "   ",
        "GEOGRAPY | 14-15 | Lakes / rivers | Ann | CC0 |  | 12-31-2026"})
    edited += std::string(line) + "\r\n";
  EXPECT_EQ(ListGameDirectory(after, edited).output, ListGameDirectory(after, index).output);

  // A replacement forgets the packs the category held before.
  PackResult replaced = AddQuestionPack(Pack(2), "swiss.txt", files, {.replace = true});
  // The last argument says that the pack replaced the file's contents. Both earlier lines were for
  // the same category, so only the new one is left.
  EXPECT_EQ(IndexWithPack(index, replaced, true), replaced.index_line + "\n");
  const std::string listed = ListGameDirectory(files, "").output;
  EXPECT_TRUE(listed.ends_with("GEOGRAPY.DAT: 10 questions\nNo packs added.\n")) << listed;
}

}  // namespace
}  // namespace knowloft
