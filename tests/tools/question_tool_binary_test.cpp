// Runs the real knowloft-questions binary, as the build and the sysop do.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>

#include "support/test_platform.h"

extern char** environ;

namespace knowloft {
namespace {

using testing::TempGameDir;

struct ToolRun {
  int exit_code = -1;
  std::string out, err;
};

std::string ToolPath() {
  return (std::filesystem::path(KNOWLOFT_BINARY).parent_path() / "tools" / "knowloft-questions")
      .string();
}

// Runs the tool in `dir` with its output streams caught in files there;
// arguments go to it as they are, never through a shell.
ToolRun RunTool(const TempGameDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), ToolPath());
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "tool.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "tool.err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ToolRun run;
  pid_t pid = 0;
  int status = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
      waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    run.exit_code = WEXITSTATUS(status);
  posix_spawn_file_actions_destroy(&actions);
  run.out = dir.Get("tool.out");
  run.err = dir.Get("tool.err");
  std::filesystem::remove(dir.path() + "/tool.out");
  std::filesystem::remove(dir.path() + "/tool.err");
  return run;
}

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
  EXPECT_EQ(dir.Get("SMALL.DAT").size(), 3u * 184);

  ToolRun check = RunTool(dir, {"check", "SMALL.DAT"});
  EXPECT_EQ(check.exit_code, 0);
  EXPECT_EQ(check.out, "SMALL.DAT: 2 questions, 0 errors, 0 warnings\n");

  ToolRun to_stdout = RunTool(dir, {"export", "SMALL.DAT"});
  EXPECT_EQ(to_stdout.exit_code, 0);
  EXPECT_EQ(to_stdout.out.rfind("Number: 1\nQ: In which city were the 1992 Summer Olympics held?\n"
                                "A: Barcelona\n",
                                0),
            0u)
      << to_stdout.out;
  ToolRun to_file = RunTool(dir, {"export", "SMALL.DAT", "SMALL-2.txt"});
  EXPECT_EQ(to_file.exit_code, 0);
  EXPECT_EQ(to_file.out, "");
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
  EXPECT_EQ(files, 3u) << "no temporary file left behind";
}

TEST_F(QuestionToolBinaryTest, BadArgumentsAndUnusableFilesAreRefused) {
  dir.Put("CUT.DAT", std::string(200, ' '));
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
      {{"--help"}, 0, "", "usage:"},
      {{"check", "MISSING.DAT"}, 1, "knowloft-questions: ", ""},
      {{"check", "CUT.DAT"}, 1, "", "CUT.DAT record 2: cut short: 16 of 184 bytes"},
  };
  for (const auto& c : cases) {
    ToolRun run = RunTool(dir, c.args);
    const std::string name = c.args.empty() ? "(no arguments)" : c.args[0];
    EXPECT_EQ(run.exit_code, c.exit_code) << name;
    EXPECT_NE(run.err.find(c.in_err), std::string::npos) << name << ": " << run.err;
    EXPECT_NE(run.out.find(c.in_out), std::string::npos) << name << ": " << run.out;
  }
}

}  // namespace
}  // namespace knowloft
