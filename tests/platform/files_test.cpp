/*
 * Runs the file helpers on real files in a temporary game directory: finding names, reading lines,
 * replacing, overwriting and copying files, and fixed-length records. Most names are relative, so
 * the directory object has to come first in each test. Two ways of writing are kept apart:
 * ReplaceFile leaves the old content whole when it fails, while WriteWholeFile writes into the
 * existing inode. A file size limit and a child process under another user set up the harder
 * cases.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/failure.h"
#include "support/test_platform.h"

namespace knowloft {
namespace {

namespace fs = std::filesystem;
using testing::TempGameDir;

TEST(Files, NamesAreFoundUnderAnyLetterCaseAndEitherSeparator) {
  TempGameDir dir;
  fs::create_directories("Bbs/Node1");
  dir.Put("Bbs/Node1/Door.Sys", "x");
  struct Case {
    const char* name;
    const char* resolved;
  } cases[] = {
      {"BBS\\NODE1\\DOOR.SYS", "Bbs/Node1/Door.Sys"},
      {"bbs/node1/door.sys", "Bbs/Node1/Door.Sys"},
      {"Bbs/Node1/Door.Sys", "Bbs/Node1/Door.Sys"},
      {"BBS/NODE1/NEW.TXT", "Bbs/Node1/NEW.TXT"},  // created as written, in the found directory
      {"NOWHERE/FILE", "NOWHERE/FILE"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolvePath(c.name), c.resolved) << c.name;
  EXPECT_EQ(ResolvePath(dir.path() + "/BBS/node1/DOOR.sys"), dir.path() + "/Bbs/Node1/Door.Sys");
  EXPECT_TRUE(FileExists("bbs\\node1\\door.sys"));
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists("BBS"));  // a directory is not a file to read
}

TEST(Files, TextLinesAcceptCrLfAndBareLf) {
  TempGameDir dir;
  // The last line has no line end but still counts, while the empty file below gives no lines, not
  // one empty line.
  dir.Put("A.TXT", "one\r\ntwo\nthree");
  EXPECT_EQ(ReadTextLines("A.TXT"), (std::vector<std::string>{"one", "two", "three"}));
  dir.Put("B.TXT", "");
  EXPECT_TRUE(ReadTextLines("B.TXT").empty());
  try {
    ReadTextLines("MISSING.TXT", 42);
    FAIL();
  } catch (const RunTimeFailure& f) {
    EXPECT_EQ(f.code(), kFileNotFound);
    EXPECT_EQ(f.location(), 42);
  }
}

TEST(Files, ReplacingKeepsTheLinkModeAndOwnerAndLeavesNoTemporaryFile) {
  TempGameDir dir;
  fs::create_directory("bbs");
  dir.Put("bbs/DOOR.SYS", "old");
  ::chmod("bbs/DOOR.SYS", 0640);
  fs::create_symlink("bbs/DOOR.SYS", "DOOR.SYS");
  // The name given is the link. Putting a new file in the link's place would leave bbs/DOOR.SYS
  // with the old text.
  ReplaceFile("DOOR.SYS", "new");
  EXPECT_TRUE(fs::is_symlink("DOOR.SYS"));
  EXPECT_EQ(dir.Get("bbs/DOOR.SYS"), "new");
  struct stat st;
  ASSERT_EQ(::stat("bbs/DOOR.SYS", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // A full disk: the old file stays whole and nothing is left beside it.
  struct sigaction ignore {
  }, saved{};
  // Going over the size limit raises SIGXFSZ, which by default ends the process. Once it is
  // ignored, the write returns an error that can become an exception.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &saved);
  rlimit old_limit;
  getrlimit(RLIMIT_FSIZE, &old_limit);
  rlimit small = old_limit;
  // Only the soft limit is lowered, so the old value can be put back afterwards. Writing 1000
  // bytes against a limit of 100 then fails.
  small.rlim_cur = 100;
  setrlimit(RLIMIT_FSIZE, &small);
  EXPECT_THROW(ReplaceFile("bbs/DOOR.SYS", std::string(1000, 'x')), RunTimeFailure);
  setrlimit(RLIMIT_FSIZE, &old_limit);
  sigaction(SIGXFSZ, &saved, nullptr);
  EXPECT_EQ(dir.Get("bbs/DOOR.SYS"), "new");
  // The single entry is DOOR.SYS itself; a temporary file left behind would make two.
  EXPECT_EQ(std::distance(fs::directory_iterator("bbs"), fs::directory_iterator()), 1);
}

TEST(Files, AReplacementSweepsNamesLeftByAKilledDoorOnly) {
  TempGameDir dir;
  dir.Put("KNLFT1.BUL", "old");
  // The number after ".new" is taken as a process ID. 4194999 is above the highest one Linux gives
  // out, 4194304, so no running process can have it.
  dir.Put("KNLFT1.BUL.new4194999", "left by a door killed mid-write");  // no such process
  dir.Put("KNLFT1.BUL.new1", "another node, still writing");            // init: alive
  dir.Put("OTHER.BUL.new4194999", "not this file's");
  ReplaceFile("KNLFT1.BUL", "new");
  EXPECT_EQ(dir.Get("KNLFT1.BUL"), "new");
  EXPECT_FALSE(dir.Has("KNLFT1.BUL.new4194999"));
  EXPECT_TRUE(dir.Has("KNLFT1.BUL.new1"));
  EXPECT_TRUE(dir.Has("OTHER.BUL.new4194999"));
}

// The BBS's files are written where they stand: the inode, and with it a
// hard link, a device and the directory's permissions, stay as they were.
TEST(Files, WritingInPlaceKeepsHardLinksDevicesAndNeedsNoDirectoryRights) {
  TempGameDir dir;
  dir.Put("DOOR.SYS", "old");
  // Both names share one inode, so the new text shows under the second name only if the file was
  // written where it stands.
  fs::create_hard_link("DOOR.SYS", "LINKED.SYS");
  WriteWholeFile("DOOR.SYS", "new");
  EXPECT_EQ(dir.Get("LINKED.SYS"), "new");

  dir.Put("KNLFT1.BLT", "bulletin");
  CopyFile("KNLFT1.BLT", "/dev/null");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  if (::geteuid() != 0) GTEST_SKIP() << "the directory-rights case needs root to switch users";
  fs::create_directory("bbs");
  dir.Put("bbs/DOOR.SYS", "old");
  ::chmod(dir.path().c_str(), 0755);  // the game directory may be passed through
  ::chmod("bbs", 0755);               // nobody may not create files here ...
  ::chmod("bbs/DOOR.SYS", 0666);      // ... but may write the drop file
  // Root rights given up with setuid cannot be taken back, so the switch is made in a child and
  // the test process keeps its own.
  pid_t child = ::fork();
  if (child == 0) {
    // The group goes first, because setgid would be refused once root is given up. Exit status 2
    // means the switch failed, 1 that the write did.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    try {
      WriteWholeFile("bbs/DOOR.SYS", "written by the door");
    } catch (...) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(dir.Get("bbs/DOOR.SYS"), "written by the door");
}

TEST(Files, CopyIntoADirectoryKeepsTheName) {
  TempGameDir dir;
  dir.Put("KNLFT1.BLT", "bulletin");
  fs::create_directory("Bulletins");
  // The target is found as the directory Bulletins, so the source's name as stored on disk is
  // added to it.
  CopyFile("knlft1.blt", "bulletins");
  EXPECT_EQ(dir.Get("Bulletins/KNLFT1.BLT"), "bulletin");
  CopyFile("KNLFT1.BLT", "Bulletins/OTHER.TXT");
  EXPECT_EQ(dir.Get("Bulletins/OTHER.TXT"), "bulletin");
  EXPECT_THROW(CopyFile("KNLFT1.BLT", "no/such/dir/X"), RunTimeFailure);
}

TEST(Files, RecordFilesCountWholeRecordsAndPadWrites) {
  TempGameDir dir;
  dir.Put("R.DAT",
          "abcdefghij"
          "klm");  // two records of 5 and a partial one
  RecordFile file("R.DAT", 5);
  // Thirteen bytes hold two whole records of 5; the 3 bytes left over are not counted.
  EXPECT_EQ(file.Count(), 2);
  EXPECT_EQ(file.Read(2), "fghij");
  // Records count from 1, so record 4 begins at byte 15, past the end of the file. The text is
  // padded with spaces to 5 bytes, which makes the file 20 bytes long, or 4 records.
  file.Write(4, "xy");
  EXPECT_EQ(file.Count(), 4);
  EXPECT_EQ(file.Read(4), "xy   ");
  EXPECT_THROW(file.Read(0), RunTimeFailure);
}

}  // namespace
}  // namespace knowloft
