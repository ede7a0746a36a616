/*
 * Feeds small made-up question pools to FindRepeatedFacts and compares what it reports with the
 * expected findings, both as plain strings. Asked builds one question, FileOf makes a file of
 * several and can pad it with unrelated ones, and Found runs the search and flattens each finding
 * to one line. Files are numbered from 0 in the order a case lists them, while record numbers are
 * the ones given to Asked. The padding is part of the test, since how common a word is in the
 * whole pool decides whether it counts as a shared subject.
 */
#include "questions/repeated_facts.h"

#include <gtest/gtest.h>

namespace knowloft {
namespace {

// A question whose right answer (B) is `answer`.
PoolQuestion Asked(int64_t record, const std::string& text, const std::string& answer) {
  // The three wrong choices are the same in each question built here, so two questions of a case
  // differ only in record, text and right answer. The right letter is lower case and stands for
  // answers[1], the second choice.
  PoolQuestion q;
  q.record = record;
  q.question.number = std::to_string(record);
  q.question.text = text;
  q.question.answers[0] = "Some other thing";
  q.question.answers[1] = answer;
  q.question.answers[2] = "A third thing";
  q.question.answers[3] = "A fourth thing";
  q.question.right = "b";
  return q;
}

// Questions about other things, so that the words of questions in general
// count for little, as in a real pool.
std::vector<PoolQuestion> Others(int64_t first) {
  // The openings repeat on purpose: "Which", "How many" and "Who" turn up several times, so
  // sharing them says little. The first text also speaks of the World Cup, so a padded case on
  // that subject holds one such question more than it lists itself.
  const char* const texts[] = {
      "Which country hosted the 1998 World Cup?",
      "Which country lies south of Canada?",
      "How many players does a team field?",
      "Which river flows through Cairo?",
      "Who painted the Mona Lisa?",
      "Which planet is the largest?",
      "How many strings does a violin have?",
      "In which year did the First World War end?",
      "Which gas do plants take in?",
      "Who wrote the play Hamlet?",
  };
  std::vector<PoolQuestion> out;
  for (const char* text : texts) {
    // Each answer carries its record number, so no two of these questions share one: Others(3)
    // gives "Answer 3" to "Answer 12" for records 3 to 12. With one common answer they could be
    // reported themselves and spoil the expected lists.
    out.push_back(Asked(first, text, "Answer " + std::to_string(first)));
    ++first;
  }
  return out;
}

// "1:12 <problem> (<role> 0:3)": file and record of the finding and of the
// question it points to.
std::vector<std::string> Found(std::vector<PoolFile> files) {
  std::vector<std::string> out;
  // The file index is needed beside the record because records repeat between files: in the first
  // case file 0 is padded with records 2 to 11 and file 1 has a record 7 too, so only "1:7" tells
  // which is meant. The role words, such as "as" or "asked at", come from the finding itself.
  for (const auto& f : FindRepeatedFacts(files))
    out.push_back(std::to_string(f.file) + ":" + std::to_string(f.finding.record) + " " +
                  f.finding.problem + " (" + f.finding.other_role + " " +
                  std::to_string(f.other_file) + ":" + std::to_string(f.finding.other_record) +
                  ")");
  return out;
}

// More questions than kRareSubject that speak of the World Cup, so that its
// words are common in the pool.
std::vector<PoolQuestion> CupQuestions(int64_t first) {
  std::vector<PoolQuestion> out;
  // The bound is inclusive, which makes kRareSubject + 1 questions, one more than the limit. With
  // "<" the count would only reach the limit, and the case that needs "World Cup" to be a common
  // subject would rest on its own two questions.
  for (int64_t n = first; n <= first + kRareSubject; ++n)
    out.push_back(Asked(n, "Which country scored goal " + std::to_string(n) + " at a World Cup?",
                        "Player " + std::to_string(n)));
  return out;
}

std::vector<PoolQuestion> Joined(std::vector<PoolQuestion> a, const std::vector<PoolQuestion>& b) {
  // The first list keeps its place at the front, so a case's own questions come before the bulk
  // added to it.
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

PoolFile FileOf(std::vector<PoolQuestion> questions, int64_t others_from = 0) {
  PoolFile file{std::move(questions)};
  // The number is both a switch and a start: 0 adds nothing, and any positive value adds ten
  // questions numbered from there. Cases pass a number above their own records, as 3 after records
  // 1 and 2, so that a record stays unique within its file.
  if (others_from > 0)
    for (auto& q : Others(others_from)) file.questions.push_back(std::move(q));
  return file;
}

// For a likeness or a mutual giveaway the finding stands at the later question and points back to
// the earlier one, so a pair gives one line and not two. A named answer is reported at the
// question whose text names it, even when that comes first: 0:1 names "China", asked at 1:2, and
// both speak of Hainan. The Yellow River text names China too, but shares no such subject with the
// Great Wall question, so nothing is expected.
TEST(RepeatedFactsTest, FactsAskedTwiceAreFoundWithinAndAcrossFiles) {
  const struct {
    const char* name;
    std::vector<PoolFile> files;
    std::vector<std::string> expected;
  } cases[] = {
      {"same question in other letter case and punctuation, in two files",
       {FileOf({Asked(1, "How many keys does a piano have?", "88")}, 2),
        FileOf({Asked(7, "how many KEYS does a piano have", "76")})},
       {"1:7 asks the same question (as 0:1)"}},
      {"same question written differently within a file",
       {FileOf({Asked(1, "Who was the first man in space?", "Yuri Gagarin"),
                Asked(2, "Who was the first man in space ?!", "Yuri Gagarin")},
               3)},
       {"0:2 asks the same question (as 0:1)"}},
      {"the very same text within a file is the file check's to report",
       {FileOf({Asked(1, "Who was the first man in space?", "Yuri Gagarin"),
                Asked(2, "WHO WAS THE FIRST MAN IN SPACE? ", "Yuri Gagarin")},
               3)},
       {}},
      {"same answer to nearly the same question, with and without an article",
       {FileOf(
            {Asked(3, "Who made the first powered airplane flights in 1903?", "Wright brothers")},
            4),
        FileOf({Asked(9, "Who made the first sustained powered flights in 1903?",
                      "The Wright brothers")})},
       {"1:9 asks for the same answer, \"The Wright brothers\", in nearly the same words (as "
        "0:3)"}},
      {"same answer to a question that holds all the other says",
       {FileOf({Asked(1, "How many keys does a piano have?", "88"),
                Asked(2, "How many black and white keys are on a standard modern piano?", "88")},
               3)},
       {"0:2 asks for the same answer, \"88\", in nearly the same words (as 0:1)"}},
      {"same answer to like questions that each say something of their own",
       {FileOf(
           {Asked(1, "Which country won the first Rugby World Cup?", "New Zealand"),
            Asked(2, "Which country won the 2011 Rugby World Cup on home soil?", "New Zealand")},
           3)},
       {}},
      {"same answer to another question",
       {FileOf({Asked(1, "Which country hosted the 2014 World Cup?", "Brazil"),
                Asked(2, "Which is the largest country in South America?", "Brazil")},
               3)},
       {}},
      {"near-same questions with other answers",
       {FileOf({Asked(1, "How many squares has a chessboard?", "64"),
                Asked(2, "How many squares has a draughts board?", "100")},
               3)},
       {}},
      {"two questions that give each other away, reported once",
       {FileOf({Asked(4, "Which strait runs through Istanbul?", "Bosporus")}, 5),
        FileOf({Asked(2, "Which city lies on both sides of the Bosporus?", "Istanbul")})},
       {"1:2 gives away another question's answer, \"Bosporus\", which gives away its own, "
        "\"Istanbul\" (the other at 0:4)"}},
      {"a year and a name that give each other away",
       {FileOf({Asked(1, "Who was the first human in space, in 1961?", "Yuri Gagarin"),
                Asked(2, "In which year did Yuri Gagarin fly into space?", "1961")},
               3)},
       {"0:2 gives away another question's answer, \"Yuri Gagarin\", which gives away its own, "
        "\"1961\" (the other at 0:1)"}},
      {"two number answers in each other's sums",
       {FileOf({Asked(1, "What is the lowest common multiple of 4 and 6?", "12"),
                Asked(2, "What is the greatest common divisor of 12 and 18?", "6")},
               3)},
       {}},
      {"an answer named in another question that does not name it back",
       {FileOf({Asked(1, "Which strait runs through Istanbul?", "Bosporus"),
                Asked(2, "Which city was once called Constantinople?", "Istanbul")},
               3)},
       {}},
      {"a text that names another question's answer and speaks of its subject",
       {FileOf({Asked(1, "Which gulf lies between northern Vietnam and China's Hainan Island?",
                      "Gulf of Tonkin")},
               3),
        FileOf({Asked(2, "The large island of Hainan belongs to which country?", "China")})},
       {"0:1 names another question's answer, \"China\" (asked at 1:2)"}},
      {"a text that names another question's answer in passing",
       {FileOf({Asked(1, "Which river flows through the north of China?", "Yellow River"),
                Asked(2, "Which country built the Great Wall?", "China")},
               3)},
       {}},
      {"a subject word the two share with many other questions",
       {FileOf(Joined({Asked(1, "Which country hosted the 2014 World Cup?", "Brazil"),
                       Asked(2, "Which country won the 1950 World Cup in Brazil?", "Uruguay")},
                      CupQuestions(3)))},
       {}},
      {"the same two among few questions that speak of the World Cup",
       {FileOf({Asked(1, "Which country hosted the 2014 World Cup?", "Brazil"),
                Asked(2, "Which country won the 1950 World Cup in Brazil?", "Uruguay")},
               3)},
       {"0:2 names another question's answer, \"Brazil\" (asked at 0:1)"}},
      {"an answer that stands in a text as a common word, not a name",
       {FileOf({Asked(1, "Which metal has the chemical symbol Au?", "Gold"),
                Asked(2, "Which metal is the prize for second place, after gold?", "Silver")},
               3)},
       {}},
      {"a yes or a no is not looked for",
       {FileOf({Asked(1, "Is Pluto smaller than the Moon?", "Yes"),
                Asked(2, "Yes or no: is Pluto counted as a planet today?", "No")},
               3)},
       {}},
      {"a pair is reported once, under the strongest likeness",
       {FileOf({Asked(1, "Which city is older, Rome or Paris?", "Rome"),
                Asked(2, "Which city is older: Rome or Paris", "Paris")},
               3)},
       {"0:2 asks the same question (as 0:1)"}},
  };
  // The whole lists are compared, so an extra finding, a missing one or another order fails the
  // case, and an empty list demands silence.
  for (const auto& c : cases) EXPECT_EQ(Found(c.files), c.expected) << c.name;
}

TEST(RepeatedFactsTest, QuestionsWithoutARightAnswerShareNoAnswer) {
  std::vector<PoolQuestion> pair = {
      Asked(1, "Who made the first powered airplane flights in 1903?", "Wright brothers"),
      Asked(2, "Who made the first sustained powered flights in 1903?", "Wright brothers")};
  // Shows first that the pair is found while its right answers stand. Without this the empty
  // result below would prove nothing, since the texts might simply be too unlike.
  EXPECT_EQ(Found({FileOf(pair, 3)}).size(), 1u);
  // No choice has the letter "x", so neither question has a right answer any more, though texts
  // and choices stay as they were. Two missing answers must not count as equal ones.
  for (auto& q : pair) q.question.right = "x";
  EXPECT_EQ(Found({FileOf(pair, 3)}), std::vector<std::string>{});
}

}  // namespace
}  // namespace knowloft
