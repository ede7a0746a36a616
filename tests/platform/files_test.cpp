/*
 * Runs the platform's file functions against real files, links, devices and processes, and
 * compares what is left on disk and which RunTimeFailure comes out. A TempGameDir comes first in a
 * test, because the relative paths after it are meant to lie inside its directory. Cases that
 * depend on missing rights fork a child that gives up root and reports back through its exit
 * status. The full-disk case mounts a small tmpfs and fills it, so it is skipped without root.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/failure.h"
#include "support/test_platform.h"

namespace knowloft {
namespace {

namespace fs = std::filesystem;
using testing::TempGameDir;

TEST(Files, NamesAreFoundUnderAnyLetterCaseAndEitherSeparator) {
  // Lookup goes part by part: BBS and NODE1 are found as Bbs and Node1, while NEW.TXT, which has
  // no match there, keeps its spelling.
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
  dir.Put("A.TXT", "one\r\ntwo\nthree");
  // "three" has no line end and still counts as a line; an empty file gives no lines rather than
  // one empty line.
  EXPECT_EQ(ReadTextLines("A.TXT"), (std::vector<std::string>{"one", "two", "three"}));
  dir.Put("B.TXT", "");
  EXPECT_TRUE(ReadTextLines("B.TXT").empty());
  try {
    // The 42 is the caller's location number, which has to come back unchanged in the failure.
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
  // The new text has to land in the file the link points to. A rename over the link's own name
  // would turn DOOR.SYS into a regular file and leave bbs/DOOR.SYS old.
  ReplaceFile("DOOR.SYS", "new");
  EXPECT_TRUE(fs::is_symlink("DOOR.SYS"));
  EXPECT_EQ(dir.Get("bbs/DOOR.SYS"), "new");
  struct stat st;
  ASSERT_EQ(::stat("bbs/DOOR.SYS", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // A full disk: the old file stays whole and nothing is left beside it.
  struct sigaction ignore {
  }, saved{};
  // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With it ignored, the
  // write fails with an errno that can become a RunTimeFailure.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &saved);
  rlimit old_limit;
  getrlimit(RLIMIT_FSIZE, &old_limit);
  rlimit small = old_limit;
  // The soft limit alone is lowered, so it can be raised again without privileges. 1000 bytes
  // against a limit of 100 fails partway through the write.
  small.rlim_cur = 100;
  setrlimit(RLIMIT_FSIZE, &small);
  EXPECT_THROW(ReplaceFile("bbs/DOOR.SYS", std::string(1000, 'x')), RunTimeFailure);
  // The limit goes back up before the signal handler is restored; the other way round, a longer
  // write in between could kill the test run.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  sigaction(SIGXFSZ, &saved, nullptr);
  EXPECT_EQ(dir.Get("bbs/DOOR.SYS"), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator("bbs"), fs::directory_iterator()), 1);
}

TEST(Files, AReplacementSweepsNamesLeftByAKilledDoorOnly) {
  TempGameDir dir;
  dir.Put("KNLFT1.BUL", "old");
  // Linux process ids stay below 4194304, so 4194999 cannot belong to a running process, whereas 1
  // does on any system.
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
  fs::create_hard_link("DOOR.SYS", "LINKED.SYS");
  WriteWholeFile("DOOR.SYS", "new");
  // Both names share one inode, so the second shows the new text. A write to a new file renamed
  // into place would leave "old" here.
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
  // Dropping root cannot be undone within a process, so a child does it and the test keeps its
  // rights.
  pid_t child = ::fork();
  if (child == 0) {
    // The group goes first, since after setuid the process may no longer change it. Exit status 2
    // means the switch failed, 1 that the write threw.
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

// A stale upper-case file beside the one the BBS writes: the exact name is
// taken, and a name that matches both under another case matches neither.
TEST(Files, TheExactNameWinsAndTwoCaseBlindMatchesAreNone) {
  TempGameDir dir;
  fs::create_directory("node");
  dir.Put("node/door.sys", "the BBS's");
  dir.Put("node/DOOR.SYS", "stale");
  EXPECT_EQ(ResolvePath("node/door.sys"), "node/door.sys");
  // NODE has one case-blind match, node, and inside it DOOR.SYS matches exactly, so the second
  // file is chosen although door.sys matches too.
  EXPECT_EQ(ResolvePath("NODE/DOOR.SYS"), "node/DOOR.SYS");
  EXPECT_EQ(ResolvePath("Node/Door.Sys"), "node/Door.Sys") << "no one match: as written";
  EXPECT_FALSE(FileExists("Node/Door.Sys"));
}

TEST(Files, OnlyRegularFilesWithinTheirBoundAreReadWhole) {
  TempGameDir dir;
  fs::create_directory("DIR.SYS");
  // A plain open of a FIFO for reading blocks until a writer appears, so the refusal below must
  // come without waiting for one.
  ASSERT_EQ(::mkfifo("FIFO.SYS", 0600), 0);
  dir.Put("BIG.SYS", std::string(100, 'x'));
  struct Case {
    const char* name;
    int code;
    const char* says;
  };
  // /dev/zero has no end, so reading until end of file would not return. BIG.SYS is a regular
  // file, refused for its 100 bytes against the bound of 50.
  for (const Case& c : {Case{"/dev/zero", kBadFileMode, "a character device"},
                        Case{"/dev/null", kBadFileMode, "a character device"},
                        Case{"FIFO.SYS", kBadFileMode, "a FIFO"},
                        Case{"DIR.SYS", kPathFileAccessError, "Is a directory"},
                        Case{"BIG.SYS", kBadFileMode, "more than the 50 bytes"}}) {
    try {
      ReadWholeFile(c.name, 7, 50);
      ADD_FAILURE() << c.name << " was read";
    } catch (const RunTimeFailure& failure) {
      EXPECT_EQ(failure.code(), c.code) << c.name;
      EXPECT_EQ(failure.location(), 7) << c.name;
      EXPECT_NE(std::string(failure.what()).find(c.says), std::string::npos) << failure.what();
    }
  }
  // The bound is inclusive: 100 bytes pass with a bound of 100.
  EXPECT_EQ(ReadWholeFile("BIG.SYS", 0, 100), std::string(100, 'x'));
}

// The failure code a file operation run as an unprivileged user ends with
// (0 for none), since root may write any file.
int CodeAsNobody(const std::function<void()>& operation) {
  pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    try {
      operation();
    } catch (const RunTimeFailure& failure) {
      ::_exit(failure.code());
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // An exit status carries eight bits, so a failure code must fit in 0 to 255 to return intact.
  return WEXITSTATUS(status);
}

TEST(Files, AFileTheDoorMayOnlyReadIsAPermissionFailureWhenWritten) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the writer as another user";
  TempGameDir dir;
  ::chmod(dir.path().c_str(), 0777);
  dir.Put("USERS", std::string(800, 'u'));
  dir.Put("PCBOARD.SYS", std::string(128, 'p'));
  ::chmod("USERS", 0644);
  ::chmod("PCBOARD.SYS", 0644);
  EXPECT_EQ(CodeAsNobody([] {
              // 800 bytes make two records of 400, so record 2 is the second half. Reading it
              // needs no write permission.
              RecordFile users("USERS", 400, 0, false);
              EXPECT_EQ(users.Read(2), std::string(400, 'u'));
              users.Write(2, "changed");
            }),
            kPermissionDenied);
  EXPECT_EQ(CodeAsNobody([] { OverwriteFile("PCBOARD.SYS", "changed"); }), kPermissionDenied);
  EXPECT_EQ(dir.Get("USERS"), std::string(800, 'u'));
  EXPECT_EQ(dir.Get("PCBOARD.SYS"), std::string(128, 'p'));
}

TEST(Files, TheBbsFileIsNeverMadeAnew) {
  TempGameDir dir;
  try {
    OverwriteFile("DOOR.SYS", "lines");
    ADD_FAILURE() << "a drop file deleted during the call was made anew";
  } catch (const RunTimeFailure& failure) {
    EXPECT_EQ(failure.code(), kFileNotFound);
  }
  EXPECT_FALSE(dir.Has("DOOR.SYS"));
  // With false as the last argument, a missing file makes the constructor throw instead of being
  // created.
  EXPECT_THROW(RecordFile("USERS", 400, 0, false), RunTimeFailure);
  EXPECT_FALSE(dir.Has("USERS"));
}

// A small file system of its own, filled up: what a BBS's full disk is.
class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs for the full disk needs root";
    fs::create_directory("disk");
    if (::mount("tmpfs", "disk", "tmpfs", 0, "size=64k") != 0)
      GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    // TearDown runs even when SetUp skips, so this flag keeps it from unmounting something that
    // was not mounted.
    mounted_ = true;
  }
  void TearDown() override {
    // This runs before dir is destroyed, so the mount is gone from the directory by then.
    // MNT_DETACH lets the unmount succeed even while something still uses it.
    if (mounted_) ::umount2((dir.path() + "/disk").c_str(), MNT_DETACH);
  }
  // Takes every block that is left.
  void Fill() {
    std::string block(4096, 'f');
    for (int i = 0;; ++i) {
      try {
        AppendToFile("disk/FILLER", block);
      } catch (const RunTimeFailure& failure) {
        ASSERT_EQ(failure.code(), kDiskFull);
        return;
      }
      // 64 KiB holds at most 16 of these blocks; the bound stops the loop if the size limit does
      // not take effect.
      ASSERT_LT(i, 1000);
    }
  }

  TempGameDir dir;
  bool mounted_ = false;
};

TEST_F(FullDisk, AWriteThatDoesNotFitLeavesTheOldFileWholeAndAShorterOneGoesIn) {
  const std::string old(3000, 'o');
  // The old file must be there before Fill. Its 3000 bytes take one 4096-byte page, so growing to
  // 20000 needs four more that the full disk lacks. BULLETIN lies outside the mount and takes no
  // room on it.
  dir.Put("disk/DOOR.SYS", old);
  dir.Put("BULLETIN", std::string(9000, 'b'));
  Fill();
  for (const auto& write : std::vector<std::function<void()>>{
           [] { OverwriteFile("disk/DOOR.SYS", std::string(20000, 'n')); },
           [] { WriteWholeFile("disk/DOOR.SYS", std::string(20000, 'n')); },
           [] { CopyFile("BULLETIN", "disk/DOOR.SYS"); }}) {
    try {
      write();
      ADD_FAILURE() << "20000 bytes written to a full disk";
    } catch (const RunTimeFailure& failure) {
      EXPECT_EQ(failure.code(), kDiskFull);
    }
    EXPECT_EQ(dir.Get("disk/DOOR.SYS"), old) << "the old file stays whole";
  }
  EXPECT_THROW(CopyFile("BULLETIN", "disk/KNLFT1.BLT"), RunTimeFailure);
  EXPECT_FALSE(dir.Has("disk/KNLFT1.BLT")) << "no empty copy is left in a full directory";
  OverwriteFile("disk/DOOR.SYS", "short\r\n");
  // The exact match also shows that the rest of the 3000 old bytes was cut off.
  EXPECT_EQ(dir.Get("disk/DOOR.SYS"), "short\r\n") << "a shorter file needs no room";
}

TEST(Files, CopyIntoADirectoryKeepsTheName) {
  TempGameDir dir;
  dir.Put("KNLFT1.BLT", "bulletin");
  fs::create_directory("Bulletins");
  // Source and target are both found case-blind, and the copy takes the name found on disk,
  // KNLFT1.BLT, not the spelling passed in.
  CopyFile("knlft1.blt", "bulletins");
  EXPECT_EQ(dir.Get("Bulletins/KNLFT1.BLT"), "bulletin");
  CopyFile("KNLFT1.BLT", "Bulletins/OTHER.TXT");
  EXPECT_EQ(dir.Get("Bulletins/OTHER.TXT"), "bulletin");
  // Missing parent directories are not created; the copy fails instead.
  EXPECT_THROW(CopyFile("KNLFT1.BLT", "no/such/dir/X"), RunTimeFailure);
}

TEST(Files, RecordFilesCountWholeRecordsAndPadWrites) {
  TempGameDir dir;
  dir.Put("R.DAT",
          "abcdefghij"
          "klm");  // two records of 5 and a partial one
  RecordFile file("R.DAT", 5);
  // 13 bytes divided by 5 gives 2 whole records; the three left over are not counted.
  EXPECT_EQ(file.Count(), 2);
  EXPECT_EQ(file.Read(2), "fghij");
  // Record 4 starts at byte 15, beyond the old end at 13, so the file grows to 20 bytes and the
  // count jumps from 2 to 4. Two characters are padded with spaces to the record length.
  file.Write(4, "xy");
  EXPECT_EQ(file.Count(), 4);
  EXPECT_EQ(file.Read(4), "xy   ");
  // Record numbers start at 1, so 0 is refused.
  EXPECT_THROW(file.Read(0), RunTimeFailure);
}

}  // namespace
}  // namespace knowloft
