/*
 * Checks that a file is found under another letter case and read piece by piece, and that a
 * missing one raises a failure with the location number passed in.
 */
#include "platform/file_reader.h"

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "support/test_platform.h"

namespace knowloft {
namespace {

using testing::TempGameDir;

TEST(FileReader, ReadsInPiecesUnderAnyCaseAndStartsAgainOnRewind) {
  TempGameDir dir;
  dir.Put("SCREEN.DAT", "0123456789");
  FileReader reader("screen.dat");
  EXPECT_EQ(reader.length(), 10u);
  char buffer[4];
  // A read returns at most the buffer's four bytes, so ten bytes come as 4, 4 and 2, then as empty
  // text.
  EXPECT_EQ(reader.Read(buffer), "0123");
  EXPECT_EQ(reader.Read(buffer), "4567");
  EXPECT_EQ(reader.Read(buffer), "89");  // short only at the end
  EXPECT_EQ(reader.Read(buffer), "");
  reader.Rewind();
  EXPECT_EQ(reader.Read(buffer), "0123");
}

TEST(FileReader, MissingFileIsFileNotFound) {
  TempGameDir dir;
  try {
    FileReader reader("NOPE.DAT", 7);
    FAIL() << "opened a missing file";
  } catch (const RunTimeFailure& failure) {
    EXPECT_EQ(failure.code(), kFileNotFound);
    EXPECT_EQ(failure.location(), 7);
  }
}

}  // namespace
}  // namespace knowloft
