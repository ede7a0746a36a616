// A door on the test platform in a fresh game directory, for the tests of
// the text drop files: put a file as a BBS left it (CR LF or bare LF ends,
// any letter case on disk), read it, write it back, and look at the lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/door.h"
#include "platform/failure.h"
#include "support/door_sys_fixture.h"
#include "support/test_platform.h"

namespace knowloft::testing {

class DropFileTest : public ::testing::Test {
 protected:
  // Stores `lines` as `stored` (the name on disk) and names the file
  // `named` in DropFilePath, as the configuration file gives it.
  void Put(const std::string& stored, const std::string& named,
           const std::vector<std::string>& lines, bool lf_ends = false) {
    dir.Put(stored, lf_ends ? JoinLinesLf(lines) : JoinLines(lines));
    stored_ = stored;
    door.caller.DropFilePath = named;
  }
  // The file as written back, line by line (a line without CR LF shows).
  std::vector<std::string> Written() const { return SplitCrLf(dir.Get(stored_)); }

  TempGameDir dir;
  TestPlatform tp;
  Door door{tp.platform};

 private:
  std::string stored_;
};

}  // namespace knowloft::testing
