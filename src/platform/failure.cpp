/*
 * Turns error codes and errno values into the exceptions that carry a failure, or the program's
 * end, up the stack.
 */
#include "platform/failure.h"

#include <cerrno>
#include <cstring>

namespace knowloft {

RunTimeFailure::RunTimeFailure(int code, int location, std::string detail)
    : code_(code), location_(location), detail_(std::move(detail)) {
  // Keeps what() from being empty: code 53 without detail reads "error 53".
  if (detail_.empty()) detail_ = "error " + std::to_string(code_);
}

// ProgramEnd does not derive from std::exception, so a handler for that type lets it pass;
// destructors still run on the way up.
void EndProgram(ExitCode code) { throw ProgramEnd{code}; }

void ThrowFailure(int code, int location, std::string detail) {
  throw RunTimeFailure(code, location, std::move(detail));
}

int ErrorCodeFromErrno(int err) {
  switch (err) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
      return kDiskFull;
    case EEXIST:
      return kFileAlreadyExists;
    case ENAMETOOLONG:
      return kBadFileName;
    case EISDIR:
    case EBUSY:
    case ETXTBSY:
      return kPathFileAccessError;
    case EMFILE:
    case ENFILE:
      return kBadFileNumber;
    case ENOMEM:
      return kOutOfMemory;
    case ENXIO:
    case ENODEV:
      return kDeviceUnavailable;
    // Any errno not listed, such as EIO, becomes 57.
    default:
      return kDeviceIoError;
  }
}

// Takes errno as a value, so later calls cannot change which error is reported.
void ThrowErrno(int err, const std::string& what, int location) {
  throw RunTimeFailure(ErrorCodeFromErrno(err), location, what + ": " + std::strerror(err));
}

}  // namespace knowloft
