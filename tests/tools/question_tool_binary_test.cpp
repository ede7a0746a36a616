// Runs the real knowloft-questions binary, as the build and the sysop do.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>

#include "support/test_platform.h"

// POSIX leaves this declaration to the program. RunTool passes it on so that the tool sees the
// test's own environment.
extern char** environ;

namespace knowloft {
namespace {

using testing::TempGameDir;

// The exit code stays -1 when the tool could not be started or did not exit by itself, for
// instance when a signal ended it. A real exit status is 0 to 255, so the two cannot be confused.
struct ToolRun {
  int exit_code = -1;
  std::string out, err;
};

// The tool is looked up relative to the game binary: for build/knowloft this gives
// build/tools/knowloft-questions.
std::string ToolPath() {
  return (std::filesystem::path(KNOWLOFT_BINARY).parent_path() / "tools" / "knowloft-questions")
      .string();
}

// Runs the tool in `dir` with its output streams caught in files there;
// arguments go to it as they are, never through a shell.
ToolRun RunTool(const TempGameDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), ToolPath());
  // These pointers lead into the strings of `args`, which must not be changed or resized until the
  // tool has been started. The list has to end with a null pointer.
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptors 1 and 2 are opened in the child only, so the test's own output is untouched. The
  // names are relative: they reach `dir` only while it is the current directory, as do the bare
  // file names that the tests pass as arguments.
  posix_spawn_file_actions_addopen(&actions, 1, "tool.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "tool.err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ToolRun run;
  pid_t pid = 0;
  int status = 0;
  // posix_spawn returns 0 on success and an error number otherwise. The order matters: the status
  // is valid only after waitpid has returned this child, and WEXITSTATUS only after WIFEXITED.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
      waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    run.exit_code = WEXITSTATUS(status);
  posix_spawn_file_actions_destroy(&actions);
  run.out = dir.Get("tool.out");
  run.err = dir.Get("tool.err");
  // Both files are removed once they are read, so that tests which count or list the directory see
  // only their own files and the tool's.
  std::filesystem::remove(dir.path() + "/tool.out");
  std::filesystem::remove(dir.path() + "/tool.err");
  return run;
}

// Has no Number lines, so the tool does the numbering. It is 14 lines long, which the line number
// expected for BAD.txt relies on.
const char kSource[] =
    "# Two questions\n"
    "Q: In which city were the 1992 Summer Olympics held?\n"
    "A: Barcelona\nB: Seoul\nC: Atlanta\nD: Los Angeles\nRight: A\n"
    "\n"
    "Q: How many players does a football team field?\n"
    "A: Nine\nB: Ten\nC: Eleven\nD: Twelve\nRight: C\n";

class QuestionToolBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(ToolPath())) << "build knowloft-questions first";
    dir.Put("SMALL.txt", kSource);
  }
  TempGameDir dir;
};

TEST_F(QuestionToolBinaryTest, BuildsChecksAndExportsAFile) {
  ToolRun build = RunTool(dir, {"build", "SMALL.txt", "SMALL.DAT"});
  ASSERT_EQ(build.exit_code, 0) << build.err;
  EXPECT_EQ(build.err, "");
  // A built file is one 184-byte record longer than its questions: two questions make 552 bytes.
  EXPECT_EQ(dir.Get("SMALL.DAT").size(), 3u * 184);

  ToolRun check = RunTool(dir, {"check", "SMALL.DAT"});
  EXPECT_EQ(check.exit_code, 0);
  EXPECT_EQ(check.out, "SMALL.DAT: 2 questions, 0 errors, 0 warnings\n");

  ToolRun to_stdout = RunTool(dir, {"export", "SMALL.DAT"});
  EXPECT_EQ(to_stdout.exit_code, 0);
  // rfind with position 0 can match only at the very start, so this tests for a prefix. The Number
  // line comes from the build, as the source has none.
  EXPECT_EQ(to_stdout.out.rfind("Number: 1\nQ: In which city were the 1992 Summer Olympics held?\n"
                                "A: Barcelona\n",
                                0),
            0u)
      << to_stdout.out;
  ToolRun to_file = RunTool(dir, {"export", "SMALL.DAT", "SMALL-2.txt"});
  EXPECT_EQ(to_file.exit_code, 0);
  EXPECT_EQ(to_file.out, "");
  // With a file named, standard output stays empty and the file gets the same bytes that would
  // have gone there.
  EXPECT_EQ(dir.Get("SMALL-2.txt"), to_stdout.out);
}

TEST_F(QuestionToolBinaryTest, ARefusedBuildLeavesTheOldFileAlone) {
  dir.Put("SMALL.DAT", "the old file");
  dir.Put("BAD.txt", std::string(kSource) + "\nQ: No answers?\n");
  ToolRun build = RunTool(dir, {"build", "BAD.txt", "SMALL.DAT"});
  EXPECT_EQ(build.exit_code, 1);
  EXPECT_NE(build.err.find("BAD.txt line 16: this question has no A: line\n"), std::string::npos)
      << build.err;
  EXPECT_EQ(dir.Get("SMALL.DAT"), "the old file");
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
    ++files;
  // The three are SMALL.txt from SetUp, SMALL.DAT and BAD.txt.
  EXPECT_EQ(files, 3u) << "no temporary file left behind";
}

TEST_F(QuestionToolBinaryTest, BadArgumentsAndUnusableFilesAreRefused) {
  // One whole record of 184 bytes and 16 bytes of a second, hence "16 of 184 bytes" for record 2.
  dir.Put("CUT.DAT", std::string(200, ' '));
  // Exit code 2 means that the command line was wrong and the usage went to the error stream; 1
  // means that the command was understood but its file could not be used. Help that was asked for
  // exits with 0 and goes to standard output.
  const struct {
    std::vector<std::string> args;
    int exit_code;
    std::string in_err, in_out;
  } cases[] = {
      {{}, 2, "usage: knowloft-questions export", ""},
      {{"build", "SMALL.txt"}, 2, "usage:", ""},
      {{"check"}, 2, "usage:", ""},
      {{"shuffle"}, 2, "usage:", ""},
      {{"shuffle", "SMALL.DAT", "--seed", "-1"}, 2, "usage:", ""},
      {{"shuffle", "SMALL.DAT", "--seed"}, 2, "usage:", ""},
      {{"shuffle", "SMALL.DAT", "OTHER.DAT"}, 2, "usage:", ""},
      {{"shuffle", "SMALL.DAT", "--quiet"}, 2, "usage:", ""},
      {{"edit", "SMALL.txt"}, 2, "usage:", ""},
      {{"add"}, 2, "usage:", ""},
      {{"add", "PACK.txt", ".", "--force"}, 2, "usage:", ""},
      {{"add", "PACK.txt", ".", "other"}, 2, "usage:", ""},
      {{"list", ".", "other"}, 2, "usage:", ""},
      {{"add", "MISSING.txt"}, 1, "knowloft-questions: ", ""},
      {{"--help"}, 0, "", "usage:"},
      {{"check", "MISSING.DAT"}, 1, "knowloft-questions: ", ""},
      {{"shuffle", "MISSING.DAT"}, 1, "knowloft-questions: ", ""},
      {{"check", "CUT.DAT"}, 1, "", "CUT.DAT record 2: cut short: 16 of 184 bytes"},
  };
  for (const auto& c : cases) {
    ToolRun run = RunTool(dir, c.args);
    const std::string name = c.args.empty() ? "(no arguments)" : c.args[0];
    EXPECT_EQ(run.exit_code, c.exit_code) << name;
    // An empty expected string is found in any output, so "" in the table means that the stream is
    // not checked, not that it must be empty.
    EXPECT_NE(run.err.find(c.in_err), std::string::npos) << name << ": " << run.err;
    EXPECT_NE(run.out.find(c.in_out), std::string::npos) << name << ": " << run.out;
  }
}

// A source of `count` questions whose right letters go round A to D.
std::string NumberedSource(int count, const std::string& stem = "Question") {
  std::string text;
  for (int n = 1; n <= count; ++n) {
    // The stem and the number go into the question and all its answers, so sources with different
    // stems share no question. The right letter is "ABCD"[n % 4]: B for question 1, C for 2, D for
    // 3 and A for 4. Each block ends with a blank line, so another source can be joined on
    // directly.
    const std::string id = stem + " " + std::to_string(n);
    text += "Q: Which is " + id + "?\nA: " + id + " a\nB: " + id + " b\nC: " + id + " c\nD: " + id +
            " d\nRight: " + "ABCD"[n % 4] + "\n\n";
  }
  return text;
}

std::vector<std::string> FilesIn(const TempGameDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  // A directory is read in no particular order. Sorting by bytes puts capitals first, so "BIG.DAT"
  // comes before "BIG.txt" in an expected list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(QuestionToolBinaryTest, ShuffleWaitsForTheMonthlyClearAndCanBeRepeated) {
  dir.Put("BIG.txt", NumberedSource(30));
  ASSERT_EQ(RunTool(dir, {"build", "BIG.txt", "BIG.DAT"}).exit_code, 0);
  const std::string built = dir.Get("BIG.DAT");

  dir.Put("players.dat", std::string(64, ' '));  // one caller's places, in DOS's letter case
  ToolRun refused = RunTool(dir, {"shuffle", "BIG.DAT", "--seed", "5"});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.err.find("BIG.DAT: not shuffled: PLAYERS.DAT holds 1 player record,"),
            std::string::npos)
      << refused.err;
  // A refused shuffle must not have touched the questions.
  EXPECT_EQ(dir.Get("BIG.DAT"), built);

  // An empty file counts as no callers, just like the missing one further down.
  dir.Put("players.dat", "");  // the monthly clear
  // The option may come before the file name as well as after it.
  ToolRun seeded = RunTool(dir, {"shuffle", "--seed", "5", "BIG.DAT"});
  EXPECT_EQ(seeded.exit_code, 0);
  EXPECT_EQ(seeded.err, "BIG.DAT: 30 questions shuffled with seed 5\n");
  const std::string shuffled = dir.Get("BIG.DAT");
  EXPECT_EQ(shuffled.size(), built.size());
  // The same size with other bytes shows that the order changed and nothing was lost; the check
  // that follows finds all 30 questions still valid.
  EXPECT_NE(shuffled, built);
  EXPECT_EQ(RunTool(dir, {"check", "BIG.DAT"}).out,
            "BIG.DAT: 30 questions, 0 errors, 0 warnings\n");

  // Without a seed the tool picks one and says which, so the shuffle can be
  // repeated.
  std::filesystem::remove(dir.path() + "/players.dat");
  // The shuffle rewrites the file in place, so the built bytes are put back before each run: a
  // seed gives the same result only from the same starting order.
  dir.Put("BIG.DAT", built);
  ToolRun fresh = RunTool(dir, {"shuffle", "BIG.DAT"});
  ASSERT_EQ(fresh.exit_code, 0) << fresh.err;
  // The seed is the last word of the message and still carries the newline, as in "5\n". The next
  // run cuts that character off.
  const std::string seed = fresh.err.substr(fresh.err.rfind(' ') + 1, std::string::npos);
  const std::string fresh_bytes = dir.Get("BIG.DAT");
  dir.Put("BIG.DAT", built);
  EXPECT_EQ(
      RunTool(dir, {"shuffle", "BIG.DAT", "--seed", seed.substr(0, seed.size() - 1)}).exit_code, 0);
  EXPECT_EQ(dir.Get("BIG.DAT"), fresh_bytes);

  // Two records now, and --force goes ahead despite them. The result must equal the earlier run
  // with seed 5, so forcing has no effect on the order.
  dir.Put("PLAYERS.DAT", std::string(128, ' '));
  dir.Put("BIG.DAT", built);
  EXPECT_EQ(RunTool(dir, {"shuffle", "BIG.DAT", "--force", "--seed", "5"}).exit_code, 0);
  EXPECT_EQ(dir.Get("BIG.DAT"), shuffled);
  // PLAYERS.DAT.LCK is expected to remain after the runs.
  EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"BIG.DAT", "BIG.txt", "PLAYERS.DAT",
                                                    "PLAYERS.DAT.LCK", "SMALL.txt"}))
      << "no temporary file left behind";
}

TEST_F(QuestionToolBinaryTest, CheckOfADirectoryTakesItsCategoryFiles) {
  // The three numbered questions come first, so the two of kSource are questions 4 and 5 in both
  // files. Those two repeats are the 2 warnings in the total.
  dir.Put("SPORTS.txt", NumberedSource(3, "Sport") + kSource);
  dir.Put("history.txt", NumberedSource(3, "Event") + kSource);
  ASSERT_EQ(RunTool(dir, {"build", "SPORTS.txt", "SPORTS.DAT"}).exit_code, 0);
  ASSERT_EQ(RunTool(dir, {"build", "history.txt", "history.dat"}).exit_code, 0);
  // Neither this file nor the .txt sources in the directory may be counted: the summary speaks of
  // 2 files.
  dir.Put("0002.DAT", "a screen, not questions");

  ToolRun files = RunTool(dir, {"check", "."});
  // The door refuses to start without a category's file.
  EXPECT_EQ(files.exit_code, 1) << files.err;
  // One error for each of the three missing categories makes the 3 in the total and the exit code
  // of 1. SPORTS and history are found in either letter case.
  for (const char* lacking : {"ENTMNT", "GENERAL", "GEOGRAPY"})
    EXPECT_NE(files.out.find("./" + std::string(lacking) +
                             ".DAT: error: missing: the door refuses to start without it\n"),
              std::string::npos)
        << files.out;
  EXPECT_NE(files.out.find("./SPORTS.DAT: 5 questions, 0 errors, 0 warnings\n"), std::string::npos)
      << files.out;
  EXPECT_NE(files.out.find("./history.dat record 4: warning: asks the same question (as "
                           "./SPORTS.DAT record 4)\n"),
            std::string::npos)
      << files.out;
  EXPECT_NE(files.out.find("all 2 files: 10 questions, 3 errors, 2 warnings\n"), std::string::npos)
      << files.out;

  std::filesystem::create_directory(dir.path() + "/sources");
  std::filesystem::rename(dir.path() + "/SPORTS.txt", dir.path() + "/sources/SPORTS.txt");
  // A directory with only text sources is checked as sources, and the categories it lacks are not
  // errors there.
  ToolRun sources = RunTool(dir, {"check", "sources"});
  EXPECT_EQ(sources.exit_code, 0);
  EXPECT_EQ(sources.out, "sources/SPORTS.txt: 5 questions, 0 errors, 0 warnings\n");

  std::filesystem::create_directory(dir.path() + "/empty");
  // Finding nothing to check counts as a failure, so a mistyped directory cannot pass as a good
  // one.
  ToolRun none = RunTool(dir, {"check", "empty"});
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_NE(none.err.find("empty: no question files"), std::string::npos) << none.err;
}

TEST_F(QuestionToolBinaryTest, APackIsAddedToItsCategoryAndListed) {
  dir.Put("GEOGRAPY.txt", NumberedSource(3, "Place"));
  dir.Put("sports.txt", NumberedSource(2, "Sport"));
  ASSERT_EQ(RunTool(dir, {"build", "GEOGRAPY.txt", "GEOGRAPY.DAT"}).exit_code, 0);
  ASSERT_EQ(RunTool(dir, {"build", "sports.txt", "sports.dat"}).exit_code, 0);
  dir.Put("PLAYERS.DAT", std::string(64, ' '));  // a caller holds places: appending is fine
  dir.Put("ALPS.txt",
          "Title: Alpine passes\nAuthor: Jane Doe\nLicence: CC BY 4.0\nLanguage: en\n"
          "Category: Geography\n\n" +
              NumberedSource(2, "Pass"));

  // With no directory given, the pack goes to the current one, hence "./" in the message. The
  // header's "Geography" selects GEOGRAPY.DAT, and the new questions follow its three as 4 and 5.
  ToolRun add = RunTool(dir, {"add", "ALPS.txt"});
  ASSERT_EQ(add.exit_code, 0) << add.err;
  EXPECT_EQ(add.err,
            "./GEOGRAPY.DAT: 2 questions from ALPS.txt, numbered 4 to 5; 5 questions in all\n");
  ToolRun check = RunTool(dir, {"check", "GEOGRAPY.DAT"});
  EXPECT_EQ(check.out, "GEOGRAPY.DAT: 5 questions, 0 errors, 0 warnings\n");

  ToolRun list = RunTool(dir, {"list"});
  EXPECT_EQ(list.exit_code, 0);
  // The first 72 characters run up to "GENERAL". Categories are listed in a fixed order, not by
  // name, under their capital names even where the file is sports.dat.
  EXPECT_EQ(list.out.substr(0, 72),
            "SPORTS.DAT: 2 questions\nENTMNT.DAT: missing\nHISTORY.DAT: missing\nGENERAL");
  // The expected text stops after "added ", so what follows it is left open.
  EXPECT_NE(list.out.find("GEOGRAPY.DAT: 5 questions, 2 of them from 1 pack\nPacks added:\n"
                          "  GEOGRAPY 4-5: \"Alpine passes\" by Jane Doe (CC BY 4.0, en), added "),
            std::string::npos)
      << list.out;
  EXPECT_EQ(dir.Get("PACKS.LST").substr(0, 55),
            "GEOGRAPY | 4-5 | Alpine passes | Jane Doe | CC BY 4.0 |");

  // Replacing waits for the monthly clear and leaves everything as it was.
  const std::string before = dir.Get("GEOGRAPY.DAT");
  ToolRun replace = RunTool(dir, {"add", "ALPS.txt", ".", "--replace"});
  EXPECT_EQ(replace.exit_code, 1);
  EXPECT_NE(replace.err.find("PLAYERS.DAT holds 1 player record"), std::string::npos)
      << replace.err;
  EXPECT_EQ(dir.Get("GEOGRAPY.DAT"), before);
  ASSERT_EQ(RunTool(dir, {"add", "ALPS.txt", ".", "--replace", "--force"}).exit_code, 0);
  // Two pack questions and the one additional record: the three "Place" questions are gone.
  EXPECT_EQ(dir.Get("GEOGRAPY.DAT").size(), 3u * 184);
  const std::string index = dir.Get("PACKS.LST");
  // One line in all: the entry of the replaced pack must not remain beside the new one.
  EXPECT_EQ(std::count(index.begin(), index.end(), '\n'), 1) << index;
}

// The check's lines of findings on what the build ships and on the sources it
// is built from, without the summary lines, which must show 0 errors for the
// five categories and all of them together. The findings of
// the tells (the longest answer, one-way give-aways, the echo) are kept apart
// in `tells`.
struct ShippedFindings {
  // `others` takes every line that is not recognised, so a new kind of finding fails the clean
  // check until it is sorted in here.
  std::vector<std::string> others, tells;
};

ShippedFindings CheckShipped(const TempGameDir& dir, const std::string& where) {
  ShippedFindings found;
  ToolRun check = RunTool(dir, {"check", where});
  EXPECT_EQ(check.exit_code, 0) << where << "\n" << check.err;
  size_t clean_summaries = 0;
  // Takes one line at a time; `at` moves past each newline, and text after the last newline would
  // be ignored.
  for (size_t at = 0, end; (end = check.out.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = check.out.substr(at, end - at);
    const bool tell = line.find("warning: longest answer right too") != std::string::npos ||
                      line.find("warning: names another question's answer") != std::string::npos ||
                      line.find("warning: only the right answer") != std::string::npos;
    // "warning" is accepted too because the tool may write "1 warning". A summary that shows
    // errors is not counted as clean and ends up in `others`.
    const bool summary = line.find(" questions, ") != std::string::npos &&
                         (line.ends_with(" warnings") || line.ends_with(" warning"));
    if (tell)
      found.tells.push_back(line);
    else if (summary && line.find(", 0 errors, ") != std::string::npos)
      ++clean_summaries;  // every warning has a line of its own
    else
      found.others.push_back(line);
  }
  // Without this count, an empty output would look the same as one with no findings.
  EXPECT_EQ(clean_summaries, 6u) << where << ": the five categories and all of them together";
  return found;
}

// No error, no fact asked twice, no skew, no long run of one topic.
TEST_F(QuestionToolBinaryTest, ShippedQuestionFilesPassTheCheckClean) {
  // Covers the built files and their text sources. Comparing with an empty list, not just its
  // size, makes a failure print the offending lines.
  for (const std::string where : {KNOWLOFT_DATA_DIR, KNOWLOFT_SOURCE_DIR "/data/questions"})
    EXPECT_EQ(CheckShipped(dir, where).others, std::vector<std::string>{}) << where;
}

// No tell either: the longest answer right about a quarter of the time, no
// text naming another question's answer, no right answer alone echoing its
// question.
TEST_F(QuestionToolBinaryTest, ShippedQuestionFilesHoldNoTells) {
  for (const std::string where : {KNOWLOFT_DATA_DIR, KNOWLOFT_SOURCE_DIR "/data/questions"})
    EXPECT_EQ(CheckShipped(dir, where).tells, std::vector<std::string>{}) << where;
}

}  // namespace
}  // namespace knowloft
