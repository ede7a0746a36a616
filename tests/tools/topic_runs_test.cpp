/*
 * Checks which question lists CheckTopicRuns reports for staying too long on one topic, and the
 * exact words it uses. Each case in a table gives topics and the expected lines. WithTopics turns
 * the topics into a PoolFile and Runs flattens each finding into one string, so that one
 * comparison covers the first record, the wording and the end of the run.
 */
#include "questions/topic_runs.h"

#include <gtest/gtest.h>

namespace knowloft {
namespace {

// Questions with these topics, in this order, as records 1, 2, 3 ...
PoolFile WithTopics(const std::vector<std::string>& topics) {
  PoolFile file;
  for (const auto& topic : topics)
    file.questions.push_back({static_cast<int64_t>(file.questions.size()) + 1, {}, topic});
  return file;
}

// For a run over records 2 to 8 the string starts with "2: " and ends in "8)", since other_record
// holds the last record of the run.
std::vector<std::string> Runs(const PoolFile& file) {
  std::vector<std::string> out;
  for (const auto& f : CheckTopicRuns(file))
    out.push_back(std::to_string(f.record) + ": " + f.problem + " (" + f.other_role + " " +
                  std::to_string(f.other_record) + ")");
  return out;
}

TEST(TopicRunsTest, RunsOfMoreThanFiveOnOneTopicAreReported) {
  const std::vector<std::string> five(5, "football"), six(6, "football");
  const std::string six_from_1 =
      "1: a run of 6 questions on the topic \"football\"; keep runs to 5 at most (the run ends "
      "at 6)";
  const struct {
    const char* name;
    std::vector<std::string> topics;
    // Empty means that no finding may come back.
    std::vector<std::string> expected;
  } cases[] = {
      {"five in a row", five, {}},
      {"six in a row", six, {six_from_1}},
      {"in any letter case",
       {"football", "Football", "FOOTBALL", "football", "football", "football "},
       {six_from_1}},
      {"a run at the end",
       {"film", "tennis", "tennis", "tennis", "tennis", "tennis", "tennis", "tennis"},
       {"2: a run of 7 questions on the topic \"tennis\"; keep runs to 5 at most (the run ends at "
        "8)"}},
      {"broken by another topic",
       {"golf", "golf", "golf", "golf", "golf", "chess", "golf", "golf", "golf", "golf", "golf"},
       {}},
      {"broken by a question without a topic",
       {"golf", "golf", "golf", "", "golf", "golf", "golf"},
       {}},
      {"no topics at all", std::vector<std::string>(12, ""), {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Runs(WithTopics(c.topics)), c.expected) << c.name;
}

}  // namespace
}  // namespace knowloft
