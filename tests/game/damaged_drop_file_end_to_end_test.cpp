// The real binary started on drop files the door cannot use, as a crash, a
// full disk, a wrong path or a BBS of another kind leaves them: the start is
// refused with the refused-start exit code, nothing is drawn for a caller
// who was never there, and every file of the node directory is afterwards
// byte for byte what it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "platform/failure.h"
#include "support/door_process.h"
#include "support/door_sys_fixture.h"
#include "support/drop_file_fixtures.h"
#include "support/pcboard_fixture.h"
#include "support/test_platform.h"

namespace knowloft::testing {
namespace {

namespace fs = std::filesystem;

struct DamagedCase {
  // Also the last part of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  // Becomes the first line of door.cfg; the test sets PCBNODE to node3, which makes this a path in
  // the node directory.
  const char* config_line;
  // Puts the files of the node directory, "node3" in the game directory
  // (the working directory).
  std::function<void(const TempGameDir& dir)> put;
};

// The bytes of an executable: what a wrong path in the configuration names.
const std::string kGarbage = std::string(
                                 "\x7f"
                                 "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0",
                                 20) +
                             std::string(200, '\xa5');

// Works on its own copy of the lines. A count above their number would add empty lines instead of
// cutting.
std::vector<std::string> FirstLines(std::vector<std::string> lines, size_t count) {
  lines.resize(count);
  return lines;
}

// The list is built while the tests are being registered, before a game directory exists, so the
// files are made inside the put functions, which run later in the test body.
std::vector<DamagedCase> Cases() {
  return {
      {"door_sys_empty", "%PCBNODE%/door.sys",
       [](const TempGameDir& dir) { dir.Put("node3/door.sys", ""); }},
      {"door_sys_garbage", "%PCBNODE%/door.sys",
       [](const TempGameDir& dir) { dir.Put("node3/door.sys", kGarbage); }},
      {"door_sys_cut_after_10_lines", "%PCBNODE%/door.sys",
       [](const TempGameDir& dir) {
         dir.Put("node3/door.sys", JoinLines(FirstLines(DoorSysLines(), 10)));
       }},
      {"door_sys_is_dev_null", "%PCBNODE%/door.sys",
       [](const TempGameDir&) { fs::create_symlink("/dev/null", "node3/door.sys"); }},
      {"door_sys_is_a_fifo", "%PCBNODE%/door.sys",
       [](const TempGameDir&) { ASSERT_EQ(mkfifo("node3/door.sys", 0644), 0); }},
      {"door_sys_is_a_directory", "%PCBNODE%/door.sys",
       [](const TempGameDir&) { fs::create_directory("node3/door.sys"); }},
      {"dorinfo1_def_nameless", "%PCBNODE%/dorinfo1.def",
       [](const TempGameDir& dir) {
         std::vector<std::string> lines = DorInfoLines();
         lines[6] = "";
         lines[7] = "";
         dir.Put("node3/dorinfo1.def", JoinLinesLf(lines));
       }},
      {"callinfo_bbs_empty", "%PCBNODE%/callinfo.bbs",
       [](const TempGameDir& dir) { dir.Put("node3/callinfo.bbs", "\r\n"); }},
      {"sfdoors_dat_garbage", "%PCBNODE%/sfdoors.dat",
       [](const TempGameDir& dir) { dir.Put("node3/sfdoors.dat", kGarbage); }},
      {"userinfo_dat_empty_beside_door_sys", "%PCBNODE%/userinfo.dat",
       [](const TempGameDir& dir) {
         // The complete door.sys beside it must not stand in for the empty file that the
         // configuration names.
         dir.Put("node3/userinfo.dat", "");
         dir.Put("node3/door.sys", JoinLinesLf(DoorSysLines()));
       }},
      {"tribbs_sys_cut_after_3_lines", "%PCBNODE%/tribbs.sys",
       [](const TempGameDir& dir) {
         dir.Put("node3/tribbs.sys", JoinLinesLf(FirstLines(TriBbsLines(), 3)));
       }},
      {"door32_sys_empty", "%PCBNODE%/door32.sys",
       [](const TempGameDir& dir) { dir.Put("node3/door32.sys", ""); }},
      {"gtuser_bbs_empty", "%PCBNODE%/gtuser.bbs",
       [](const TempGameDir& dir) { dir.Put("node3/gtuser.bbs", ""); }},
      {"pcboard_sys_empty", "%PCBNODE%/pcboard.sys",
       [](const TempGameDir& dir) {
         // The other two files are complete, which leaves the empty pcboard.sys as the cause of
         // the refusal.
         dir.Put("node3/pcboard.sys", "");
         dir.Put("node3/pcboard.dat", PcboardDat("node3/users"));
         dir.Put("node3/users", UserRecord({}) + UserRecord({}));
       }},
      {"users_sys_beside_a_cut_pcboard_sys", "%PCBNODE%/users.sys",
       [](const TempGameDir& dir) {
         dir.Put("node3/users.sys", UsersSysRecord({}, 285));
         // At 60 bytes the record still has the minutes used, at offset 54, but not the time left,
         // at offset 109. Record 2 does exist in the users file below, so the cut is the only
         // damage.
         dir.Put("node3/pcboard.sys", PcboardSysRecord({.user_record = 2}).substr(0, 60));
         dir.Put("node3/pcboard.dat", PcboardDat("node3/users"));
         dir.Put("node3/users", UserRecord({}) + UserRecord({}));
       }},
  };
}

// Every regular file under `dir` with its bytes, and every other entry by
// its kind.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
  // Keyed by path, so two snapshots compare equal whatever order the directory is listed in.
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    struct stat st;
    // lstat looks at a symbolic link itself, so the link to /dev/null is recorded as a link and
    // not as the device behind it.
    if (::lstat(entry.path().c_str(), &st) != 0) continue;
    std::string& seen = tree[entry.path().string()];
    // Only regular files are opened: reading the fifo would block until something wrote to it.
    if (S_ISREG(st.st_mode)) {
      std::ifstream in(entry.path(), std::ios::binary);
      seen.assign(std::istreambuf_iterator<char>(in), {});
    } else {
      // The mode holds the file type as well as the permissions, so a fifo or directory replaced
      // by something else shows as a difference.
      seen = "(not a regular file, mode " + std::to_string(st.st_mode) + ")";
    }
  }
  return tree;
}

class DamagedDropFileTest : public ::testing::TestWithParam<DamagedCase> {
 protected:
  DamagedDropFileTest() {
    PutGameFiles(KNOWLOFT_DATA_DIR, dir.path());
    // Has to exist before a case's put runs, because the cases create their files inside it.
    fs::create_directory(node_dir());
  }
  std::string node_dir() const { return dir.path() + "/node3"; }

  TempGameDir dir;
};

TEST_P(DamagedDropFileTest, TheStartIsRefusedAndTheBbsFilesStayAsTheyWere) {
  const DamagedCase& p = GetParam();
  p.put(dir);
  dir.Put("door.cfg", std::string(p.config_line) + "\r\nTest BBS\r\nSam\r\nSysop\r\n4\r\n3\r\n");
  // Taken after put and before the process starts, so it holds the damaged files as the door finds
  // them. The door.cfg lies outside the node directory and is not part of it.
  const auto before = Snapshot(node_dir());
  // Both ports lead to the socket on descriptor 3, so the caller can be reached on either and a
  // refusal is not due to a missing line.
  DoorProcess caller(KNOWLOFT_BINARY, {"door.cfg"}, dir.path(),
                     {{"PCBNODE", "node3"},
                      {"TERM", "dumb"},
                      {"KNOWLOFT_COM2", "fd:3"},
                      {"KNOWLOFT_COM4", "fd:3"}},
                     DoorProcess::Line::kSocket);
  EXPECT_EQ(caller.Wait(), kExitStartRefused) << "a refused start is told apart from a call";
  // Compared after Wait, when the process has ended and can no longer change a file. New and
  // removed files count as differences too.
  EXPECT_EQ(Snapshot(node_dir()), before);
  EXPECT_EQ(caller.received().find("Choose a category"), std::string::npos)
      << "no game for a caller the drop file does not name";
}

// The name generator puts the case's name in place of an index, so a single case can be picked
// with a test filter.
INSTANTIATE_TEST_SUITE_P(EndToEnd, DamagedDropFileTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace knowloft::testing
