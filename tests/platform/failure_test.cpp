#include "platform/failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace knowloft {
namespace {

// Every errno the door can meet lands on the error trap's code for it;
// whatever the table has no code for is a device I/O error.
TEST(ErrorCodeFromErrno, MapsEachErrnoToItsErrorTrapCode) {
  const struct {
    int err;
    int code;
  } cases[] = {
      {ENOENT, kFileNotFound},       {ENOTDIR, kPathNotFound},
      {EACCES, kPermissionDenied},   {EPERM, kPermissionDenied},
      {EROFS, kPermissionDenied},    {ENOSPC, kDiskFull},
      {EDQUOT, kDiskFull},           {EEXIST, kFileAlreadyExists},
      {ENAMETOOLONG, kBadFileName},  {EISDIR, kPathFileAccessError},
      {EBUSY, kPathFileAccessError}, {ETXTBSY, kPathFileAccessError},
      {EMFILE, kBadFileNumber},      {ENFILE, kBadFileNumber},
      {ENOMEM, kOutOfMemory},        {ENXIO, kDeviceUnavailable},
      {ENODEV, kDeviceUnavailable},  {EIO, kDeviceIoError},
      {EINVAL, kDeviceIoError},      {ELOOP, kDeviceIoError},
      {0, kDeviceIoError},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorCodeFromErrno(c.err), c.code) << std::strerror(c.err);
}

TEST(ThrowErrno, CarriesTheCodeTheLocationAndWhatFailed) {
  try {
    ThrowErrno(ENOSPC, "PLAYERS.DAT", 12);
  } catch (const RunTimeFailure& failure) {
    EXPECT_EQ(failure.code(), kDiskFull);
    EXPECT_EQ(failure.location(), 12);
    EXPECT_EQ(std::string(failure.what()), std::string("PLAYERS.DAT: ") + std::strerror(ENOSPC));
    return;
  }
  FAIL() << "nothing was thrown";
}

}  // namespace
}  // namespace knowloft
